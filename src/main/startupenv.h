#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QProcessEnvironment;

// What the process environment needs before the application object exists:
// the web engine's sandbox as root (only where the engine runs: the
// application and the probes), a runtime directory, the X11 platform on
// Wayland, and whether any screen can be reached at all. Decided from a copy
// of the environment so the rules can be checked without touching the real one.
struct StartupEnvironment {
    // Variables to set, in order.
    QList<QPair<QByteArray, QByteArray>> variables;
    // Said once each, one line on standard error.
    QStringList notes;
    // False when the platform Qt would pick has no display to connect to.
    bool graphical = true;

    static StartupEnvironment decide(const QProcessEnvironment& env, const QStringList& arguments, bool root,
                                     bool webEngine, const QString& defaultRuntimeDir);
    // Decides for this process and applies it: sets the variables, creates the
    // runtime directory, quietens the engine's start-up chatter, prints the notes.
    static StartupEnvironment prepare(const QProcessEnvironment& env, bool webEngine, int argc, char** argv);

    // Prints why Wrenfold cannot start without a display; the exit status to return.
    static int reportNoDisplay();
};

// Logging rules applied by default; QT_LOGGING_RULES still overrides them.
extern const char* const quietLoggingRules;
