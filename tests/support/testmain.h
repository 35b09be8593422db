#pragma once

#include <QApplication>
#include <QtTest>

// Every test runs in its own environment: offscreen windows, a throw-away
// settings directory and, as root, the web engine's sandbox switched off.
namespace TestEnv {
void prepare();

// Whether the command line names test functions and none of them is one of Test's (each class
// of an executable is handed the same command line).
template <class Test>
bool namedElsewhere(int argc, char** argv)
{
    bool named = false;
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-') {
            i += qstrcmp(argv[i], "-o") == 0 || qstrcmp(argv[i], "-maxwarnings") == 0; // takes a value
            continue;
        }
        named = true;
        const QByteArray function = QByteArray(argv[i]).split(':').first();
        if (Test::staticMetaObject.indexOfMethod(function + "()") >= 0)
            return false;
    }
    return named;
}

template <class Test>
int runOne(int argc, char** argv)
{
    if (namedElsewhere<Test>(argc, argv))
        return 0;
    Test test;
    return QTest::qExec(&test, argc, argv);
}

template <class... Tests>
int runAll(int argc, char** argv)
{
    int status = 0;
    ((status |= runOne<Tests>(argc, argv)), ...);
    return status;
}
} // namespace TestEnv

// One executable per area may hold several test classes.
#define WRENFOLD_TEST_MAIN(...)                                                                   \
    int main(int argc, char** argv)                                                              \
    {                                                                                            \
        TestEnv::prepare();                                                                      \
        QApplication app(argc, argv);                                                            \
        return TestEnv::runAll<__VA_ARGS__>(argc, argv);                                         \
    }
