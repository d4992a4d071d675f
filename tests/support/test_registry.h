#pragma once

// Test classes of one folder are linked into one program; each class registers itself here and the
// program runs the one named by its first argument, in a process of its own as before, so CTest still
// lists and reports every class by name:  net_tests tst_mac_server [QtTest options...]
//
// CORVANTA_TEST_MAIN and CORVANTA_TEST_GUILESS_MAIN take the place of QTEST_MAIN and
// QTEST_GUILESS_MAIN and set up the same application object they would.

#include <QTest>

namespace corvanta::test {

using RunFunction = int (*)(int argc, char** argv);

// Registers `run` under the base name of `sourceFile` without its extension ("tst_mac_server").
struct Registration {
    Registration(const char* sourceFile, RunFunction run);
};

}  // namespace corvanta::test

#define CORVANTA_TEST_CONCAT_INNER(a, b) a##b
#define CORVANTA_TEST_CONCAT(a, b) CORVANTA_TEST_CONCAT_INNER(a, b)

// Registers a function `int name(int argc, char** argv)` defined right after it, for tests that
// need more than one class or their own set-up.
#define CORVANTA_TEST_RUNNER(name)                                                                 \
    static int name(int argc, char** argv);                                                        \
    static const corvanta::test::Registration CORVANTA_TEST_CONCAT(corvantaTestRegistration_, name){ \
        __FILE__, &name};                                                                          \
    static int name(int argc, char** argv)

#define CORVANTA_TEST_WITH_APP(TestObject, ...)                                                    \
    CORVANTA_TEST_RUNNER(CORVANTA_TEST_CONCAT(corvantaRun_, TestObject)) {                         \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                         \
        __VA_ARGS__                                                                                \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }

#define CORVANTA_TEST_MAIN(TestObject) CORVANTA_TEST_WITH_APP(TestObject, QTEST_MAIN_SETUP())
#define CORVANTA_TEST_GUILESS_MAIN(TestObject) \
    CORVANTA_TEST_WITH_APP(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
