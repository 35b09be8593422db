#pragma once

#include <QProcessEnvironment>
#include <QStringList>

// The real binary run to its end with extra environment variables.
struct AppRun {
    int status = -1;
    QStringList lines; // standard output
    QByteArray errors;

    static AppRun start(const QProcessEnvironment& extra, int timeoutMs = 240000);
    // Several runs side by side, each with its own extra variables.
    static QList<AppRun> startAll(const QList<QProcessEnvironment>& extras, int timeoutMs = 400000);
};

QProcessEnvironment envWith(std::initializer_list<std::pair<QString, QString>> values);
