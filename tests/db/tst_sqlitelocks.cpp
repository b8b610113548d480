#include "tst_sqlitelocks.h"

#include "connection.h"
#include "testdb.h"

#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QProcess>
#include <QTest>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace Qt::StringLiterals;

namespace {

enum class Disturbance { ReadWithQFile, ReadTheSharedMemoryFile, FileDialogOnTheFolder };

// The locks on the file as another process (or a user) sees them in /proc/locks: kind, mode,
// owner and range.
QStringList locksOn(const QString& path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {u"cannot stat "_s + path};
    const QString device = QString::asprintf("%02x:%02x:%llu", major(info.st_dev),
                                             minor(info.st_dev), qulonglong(info.st_ino));
    QFile proc(u"/proc/locks"_s);
    if (!proc.open(QIODevice::ReadOnly | QIODevice::Text))
        return {u"cannot read /proc/locks"_s};
    QStringList found;
    for (const QByteArray& line : proc.readAll().split('\n')) {
        const QStringList fields = QString::fromLatin1(line).simplified().split(u' ');
        if (fields.contains(device) && !line.contains("->"))
            found.append(fields.sliced(1).join(u' ')); // without the line's ordinal
    }
    return found;
}

// What the sqlite3 tool prints, run as another client on the file; its error when it fails.
QString otherClient(const QString& file, const QString& sql)
{
    QProcess tool;
    tool.start(u"sqlite3"_s, {file, sql});
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
        return u"sqlite3 failed: "_s + tool.errorString() + u' '
               + QString::fromLocal8Bit(tool.readAllStandardError());
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

void openAndClose(const QString& path)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    QVERIFY(!file.read(16).isEmpty());
}

// A file dialog on the folder, shown until it has described every file in it.
void showFileDialog(const QString& folder, const QString& file)
{
    QFileDialog dialog(nullptr, u"打开"_s, folder);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    auto* model = dialog.findChild<QFileSystemModel*>();
    QVERIFY(model);
    QTRY_VERIFY_WITH_TIMEOUT(!model->type(model->index(file)).isEmpty(), 10000);
    // The description of a file comes from its content; give the gatherer thread time to
    // finish with it.
    QTest::qWait(200);
}

} // namespace

void TstSqliteLocks::locksOutliveOtherDescriptorsOfTheFile_data()
{
    QTest::addColumn<Disturbance>("disturbance");
    QTest::newRow("the file read through QFile") << Disturbance::ReadWithQFile;
    QTest::newRow("the -shm file read") << Disturbance::ReadTheSharedMemoryFile;
    QTest::newRow("a file dialog on the folder") << Disturbance::FileDialogOnTheFolder;
}

// A register in WAL mode is open in the program while something else in the process opens and
// closes the file. Another client must still see the program's locks: else it deletes the log
// the program writes into, and what the program saves is lost.
void TstSqliteLocks::locksOutliveOtherDescriptorsOfTheFile()
{
    if (eqtest::usingPostgres())
        QSKIP("SQLite's file locks");
    QFETCH(Disturbance, disturbance);
    QTemporaryDir dir;
    auto c = eqtest::openFreshDatabase(dir);
    const QString file = c->settings().database;
    c->exec(u"create table t (F_ID integer primary key, F_name text)"_s);
    c->exec(u"insert into t(F_name) values('甲')"_s);
    const auto locks = [&file] { return locksOn(file) + locksOn(file + u"-shm"_s); };
    const QStringList held = locks();
    QVERIFY2(!locksOn(file).isEmpty(), "the open connection holds no lock on the file");

    switch (disturbance) {
    case Disturbance::ReadWithQFile: openAndClose(file); break;
    case Disturbance::ReadTheSharedMemoryFile: openAndClose(file + u"-shm"_s); break;
    case Disturbance::FileDialogOnTheFolder: showFileDialog(dir.path(), file); break;
    }
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(locks(), held);

    QCOMPARE(otherClient(file, u"select count(*) from t;"_s), u"1"_s);
    QVERIFY2(QFile::exists(file + u"-wal"_s), "the other client removed the program's log");
    c->exec(u"insert into t(F_name) values('乙')"_s);
    QCOMPARE(otherClient(file, u"select group_concat(F_name) from t;"_s), u"甲,乙"_s);
}

// Two connections of the program on one file: the write lock of one keeps other clients from
// writing, and closing it leaves the other's locks in place.
void TstSqliteLocks::connectionsOfOneProcessShareTheirLocks()
{
    if (eqtest::usingPostgres())
        QSKIP("SQLite's file locks");
    QTemporaryDir dir;
    auto first = eqtest::openFreshDatabase(dir);
    const QString file = first->settings().database;
    first->exec(u"create table t (F_ID integer primary key)"_s);
    {
        db::Connection second;
        second.open(first->settings());
        second.begin();
        second.exec(u"insert into t default values"_s);
        QVERIFY(otherClient(file, u"insert into t default values;"_s).contains(u"locked"_s));
        second.commit();
        QCOMPARE(otherClient(file, u"insert into t default values;"_s), QString());
    }
    QVERIFY(!locksOn(file).isEmpty());
    QCOMPARE(otherClient(file, u"select count(*) from t;"_s), u"2"_s);
    QVERIFY(QFile::exists(file + u"-wal"_s));
    first->exec(u"insert into t default values"_s);
    QCOMPARE(otherClient(file, u"select count(*) from t;"_s), u"3"_s);
}

// A read-only connection of the process takes the first lock on the file (a backup or a check
// reading the register); the program's own connection must still take its write locks.
void TstSqliteLocks::writesAfterAReadOnlyConnectionLockedFirst()
{
    if (eqtest::usingPostgres())
        QSKIP("SQLite's file locks");
    QTemporaryDir dir;
    db::ConnectionSettings settings;
    {
        auto c = eqtest::openFreshDatabase(dir);
        settings = c->settings();
        // A rollback journal, as a restored backup has: writing takes the file's write lock.
        c->exec(u"pragma journal_mode=delete"_s);
        c->exec(u"create table t (F_ID integer primary key)"_s);
    }
    sqlite3* reader = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(settings.database).constData(), &reader,
                             SQLITE_OPEN_READONLY, nullptr),
             SQLITE_OK);
    const auto closeReader = qScopeGuard([reader] { sqlite3_close(reader); });
    QCOMPARE(sqlite3_exec(reader, "select count(*) from t", nullptr, nullptr, nullptr), SQLITE_OK);

    db::Connection writer;
    writer.open(settings);
    writer.exec(u"insert into t default values"_s);
    QCOMPARE(otherClient(settings.database, u"select count(*) from t;"_s), u"1"_s);
}
