/*
 * Runs several Qt Test classes from one executable and turns their results into a single exit
 * code. runAll constructs each listed class in turn, hands it to QTest::qExec with the program's
 * arguments, and adds up the failure counts. EQ_TEST_MAIN defines main, uses the offscreen
 * platform unless QT_QPA_PLATFORM is already set, and creates the QApplication that widget tests
 * need before any test object exists.
 */
#pragma once
// Runs several Qt Test classes from one executable: each folder's tests are one program.
// Usage in main.cpp:  EQ_TEST_MAIN(TstIniFile, TstStartup)
#include <QApplication>
#include <QTest>

namespace eqtest {

template <typename... Tests> int runAll(int argc, char** argv)
{
    int failures = 0;
    // Tests{} is a temporary bound to the rvalue reference, so each test object lives only for its
    // own qExec call.
    auto runOne = [&](QObject&& test) { failures += QTest::qExec(&test, argc, argv); };
    (runOne(Tests{}), ...);
    // The summed counts are folded into 0 or 1, so 3 failures spread over two classes still exit
    // with 1.
    return failures == 0 ? 0 : 1;
}

} // namespace eqtest

#define EQ_TEST_MAIN(...)                                                                          \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty()                            \
                                       ? QByteArray("offscreen")                                   \
                                       : qgetenv("QT_QPA_PLATFORM"));                              \
        QApplication app(argc, argv);                                                              \
        return eqtest::runAll<__VA_ARGS__>(argc, argv);                                            \
    }
