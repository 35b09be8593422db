#include "testmain.h"

#include <QTemporaryDir>

#include <cstdlib>
#include <unistd.h>

namespace TestEnv {

void prepare()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Texts are checked in English unless a test run asks for Russian.
    if (!qEnvironmentVariableIsSet("WRENFOLD_LANG"))
        qputenv("WRENFOLD_LANG", "en");
    // A crash fails at once instead of waiting on a debugger for its stack.
    qputenv("QTEST_DISABLE_STACK_DUMP", "1");
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Never the user's real settings or autostart entries.
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    static QTemporaryDir runtime;
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
}

} // namespace TestEnv
