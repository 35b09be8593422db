#pragma once

#include <QApplication>
#include <QtTest>

// Every test runs in its own environment: offscreen windows, a throw-away
// settings directory and, as root, the web engine's sandbox switched off.
namespace TestEnv {
void prepare();

template <class Test>
int runOne(int argc, char** argv)
{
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
