/*
 * Runs the built binary as child processes and gathers the exit code, output lines and error text
 * of each. All processes are started before the first is waited for, so the runs overlap, and
 * results keep the order of the setups. A single run is a list of one.
 */
#include "apprun.h"

#include <QProcess>

#include <memory>
#include <vector>

AppRun AppRun::start(const QProcessEnvironment& extra, int timeoutMs)
{
    return startAll({{extra, {}}}, timeoutMs).front();
}

QList<AppRun> AppRun::startAll(const QList<AppSetup>& setups, int timeoutMs)
{
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const AppSetup& setup : setups) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& key : setup.extra.keys())
            env.insert(key, setup.extra.value(key));
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(setup.workingDirectory);
        if (setup.through.isEmpty())
            process->start(QStringLiteral(WF_APP), {});
        else
            process->start(setup.through.first(), setup.through.mid(1) << QStringLiteral(WF_APP));
        processes.push_back(std::move(process));
    }
    QList<AppRun> runs;
    for (const auto& process : processes) {
        AppRun run;
        // The time limit begins anew for each process when its turn comes, so with three setups a
        // call may last about three limits. A run that is killed keeps status -1 and no output.
        if (!process->waitForFinished(timeoutMs)) {
            process->kill();
            process->waitForFinished();
            runs.append(run);
            continue;
        }
        // After a crash the exit code means nothing, so it reads as -1 too.
        run.status = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
        run.lines = QString::fromUtf8(process->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        run.errors = process->readAllStandardError();
        runs.append(run);
    }
    return runs;
}

QProcessEnvironment envWith(std::initializer_list<std::pair<QString, QString>> values)
{
    QProcessEnvironment env;
    for (const auto& [key, value] : values)
        env.insert(key, value);
    return env;
}
