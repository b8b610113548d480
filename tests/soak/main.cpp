#include "testmain.h"
#include "tst_soak.h"

int main(int argc, char** argv)
{
    // Qt Test ends a test function after five minutes; a long soak run needs its own time and
    // the check after it.
    const int seconds = qEnvironmentVariableIntValue("EQ_SOAK_SECONDS");
    if (seconds > 0 && qEnvironmentVariableIsEmpty("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number((qint64(seconds) + 300) * 1000));
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    return eqtest::runAll<TstSoak>(argc, argv);
}
