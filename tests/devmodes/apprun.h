#pragma once

#include <QProcessEnvironment>
#include <QStringList>

// What one run adds to the test's environment, where it runs (the test's own working directory
// when none is given), and the command it runs under, if any (the binary follows its arguments).
struct AppSetup {
    QProcessEnvironment extra;
    QString workingDirectory;
    QStringList through = {};
};

// The real binary run to its end with extra environment variables.
struct AppRun {
    int status = -1;
    QStringList lines; // standard output
    QByteArray errors;

    static AppRun start(const QProcessEnvironment& extra, int timeoutMs = 240000);
    // Several runs side by side.
    static QList<AppRun> startAll(const QList<AppSetup>& setups, int timeoutMs = 400000);
};

QProcessEnvironment envWith(std::initializer_list<std::pair<QString, QString>> values);
