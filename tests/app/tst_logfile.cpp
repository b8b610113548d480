/*
 * Tests the application's log file: where it is written, how each line looks, rotation at a size
 * limit, what happens when it cannot be written, and how database errors are logged.
 * RecordingBelow installs recordingHandler as the message handler before the log is set up, so the
 * log's handler passes each message down into passedOn, where tests check what still reaches the
 * earlier handler. eqtest::TemporaryLog provides a log with its own path and reads its text back.
 * cleanup removes the log file and clears both the chosen path and EQ_LOG_FILE, so that no test's
 * choice carries over to the next.
 */
#include "tst_logfile.h"

#include "dberror.h"
#include "dblog.h"
#include "logfile.h"
#include "templog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The messages that reach the handler installed before the log's.
QStringList passedOn;
// The handler active before RecordingBelow, which its destructor puts back.
QtMessageHandler testHandler = nullptr;

// Keeps only the text; message type and context are ignored.
void recordingHandler(QtMsgType, const QMessageLogContext&, const QString& message)
{
    passedOn.append(message);
}

// Installs recordingHandler below the log's handler for the length of a test.
class RecordingBelow
{
public:
    RecordingBelow()
    {
        passedOn.clear();
        testHandler = qInstallMessageHandler(recordingHandler);
    }
    // Each test declares RecordingBelow before the log, so it is destroyed after the log and the
    // original handler is restored last.
    ~RecordingBelow() { qInstallMessageHandler(testHandler); }
};

// Gives 0 for a file that does not exist, so the size check also catches a missing file.
qint64 sizeOf(const QString& path)
{
    return QFileInfo(path).size();
}

} // namespace

void TstLogFile::cleanup()
{
    // Removes the file and clears the path and environment variable, so the next test starts from
    // the default rule.
    app::RemoveLogFile();
    app::SetLogFilePath(QString());
    qunsetenv("EQ_LOG_FILE");
}

void TstLogFile::pathRule_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("expected"); // "default": eqreg.log in the user's data folder
    QTest::newRow("neither") << QString() << QString() << u"default"_s;
    QTest::newRow("environment") << QString() << u"/tmp/env/eq.log"_s << u"/tmp/env/eq.log"_s;
    QTest::newRow("chosen before environment")
        << u"/tmp/chosen/eq.log"_s << u"/tmp/env/eq.log"_s << u"/tmp/chosen/eq.log"_s;
}

void TstLogFile::pathRule()
{
    QFETCH(QString, chosen);
    QFETCH(QString, environment);
    QFETCH(QString, expected);
    // The variable is set only when the row has one; cleanup unsets it again.
    if (!environment.isEmpty())
        qputenv("EQ_LOG_FILE", environment.toUtf8());
    app::SetLogFilePath(chosen);
    // The default is eqreg.log in the writable application-data folder, computed here as the
    // expected path.
    if (expected == u"default"_s)
        expected = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                       .filePath(u"eqreg.log"_s);
    QCOMPARE(app::LogFilePath(), expected);
}

void TstLogFile::lineHoldsTimeLevelAndCategory()
{
    RecordingBelow below;
    eqtest::TemporaryLog log;
    qCWarning(app::lcApp, "first 设备");
    qCInfo(app::lcApp, "second");
    // Debug lines of our categories are off unless the logging rules turn them on.
    qCDebug(app::lcApp, "not written");

    const QStringList lines = log.text().split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    // Date, then time to the millisecond, then a blank, at the start of each line.
    static const QRegularExpression time(u"^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} "_s);
    QVERIFY2(time.match(lines[0]).hasMatch(), qPrintable(lines[0]));
    // After the time come the level word, the category and a colon, then the message, with the
    // Chinese text written unchanged.
    QVERIFY(lines[0].endsWith(u" warning eq.app: first 设备"_s));
    QVERIFY(lines[1].endsWith(u" info eq.app: second"_s));
    // Messages reach the earlier handler as bare text without time or level, and the disabled
    // debug line reaches neither the log nor that handler.
    QCOMPARE(passedOn, (QStringList{u"first 设备"_s, u"second"_s}));
}

void TstLogFile::rotatesAtSizeLimit()
{
    RecordingBelow below;
    const qint64 limit = 300;
    eqtest::TemporaryLog log({limit, 2});
    const QString path = log.path();
    // Each line is about 60 bytes, so 40 lines are several times the 300-byte limit and rotation
    // happens repeatedly; only .1 and .2 may remain afterwards.
    for (int i = 0; i < 40; ++i)
        qCInfo(app::lcApp, "message %02d ..........", i);

    QVERIFY(QFile::exists(path));
    QVERIFY(QFile::exists(path + u".1"_s));
    QVERIFY(QFile::exists(path + u".2"_s));
    QVERIFY(!QFile::exists(path + u".3"_s));
    for (const QString& file : {path, path + u".1"_s, path + u".2"_s})
        QVERIFY2(sizeOf(file) > 0 && sizeOf(file) <= limit, qPrintable(file));
    // The newest lines are in the current file, the ones before them in .1, and no line is split.
    const QString current = log.text();
    QVERIFY(current.endsWith(u"message 39 ..........\n"_s));
    QFile previous(path + u".1"_s);
    QVERIFY(previous.open(QIODevice::ReadOnly));
    const QString before = QString::fromUtf8(previous.readAll());
    QVERIFY(before.endsWith(u"..........\n"_s));
    // Takes the two-digit number after the first "message " in the current file; if that is 36,
    // then .1 must contain message 35.
    const int firstCurrent = current.section(u"message "_s, 1, 1).left(2).toInt();
    // Pads to two digits with zeros to match the %02d the lines were written with.
    QVERIFY(before.contains(u"message %1 "_s.arg(firstCurrent - 1, 2, 10, QLatin1Char('0'))));
}

void TstLogFile::unwritableFolder()
{
    RecordingBelow below;
    QTemporaryDir dir;
    // A regular file where the log's folder should be: no folder can be made there, whoever runs
    // the test.
    const QString blocker = dir.filePath(u"blocker"_s);
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    app::SetLogFilePath(blocker + u"/logs/eqreg.log"_s);
    // The log is installed with a path whose folder cannot be created.
    app::InstallLogFile();

    qCWarning(app::lcApp, "nowhere to write");
    // Although the message cannot be written to the file, it still reaches the earlier handler.
    QCOMPARE(passedOn, QStringList{u"nowhere to write"_s});
    // The blocking file is neither replaced nor removed by the attempt.
    QVERIFY(QFileInfo(blocker).isFile());

    // Once a writable file is chosen, the log is written again.
    const QString writable = dir.filePath(u"eqreg.log"_s);
    // Choosing a path after installation is enough to redirect the log, with no second
    // InstallLogFile call.
    app::SetLogFilePath(writable);
    qCWarning(app::lcApp, "written");
    QFile log(writable);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(log.readAll()).endsWith(u"eq.app: written\n"_s));
}

void TstLogFile::dbErrorLine_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("line");
    QTest::newRow("with a statement")
        << u"no such table: t_x"_s << u"select * from t_x"_s
        << u"warning eq.app: reading x: no such table: t_x | statement: select * from t_x"_s;
    QTest::newRow("no statement") << u"database file not found: a.db"_s << QString()
                                  << u"warning eq.app: reading x: database file not found: a.db"_s;
    // PostgreSQL's message points at the place on a line of its own.
    QTest::newRow("lines joined")
        << u"ERROR:  syntax error\nLINE 1: selct 1\n        ^"_s << u"selct\n 1"_s
        << u"warning eq.app: reading x: ERROR:  syntax error LINE 1: selct 1         ^ | "
           u"statement: selct  1"_s;
}

void TstLogFile::dbErrorLine()
{
    QFETCH(QString, message);
    QFETCH(QString, statement);
    QFETCH(QString, line);
    RecordingBelow below;
    eqtest::TemporaryLog log;
    db::logError(app::lcApp(), db::DbError(message, statement), u"reading x");
    const QStringList lines = log.text().split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    // section(' ', 2) drops the date and time fields, leaving the line from the level word on.
    QCOMPARE(lines[0].section(u' ', 2), line);
}
