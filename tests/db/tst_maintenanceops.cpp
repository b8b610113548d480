/*
 * Tests the database maintenance operations. The SQL Server statement builders are compared as
 * text. Backup and restore run against the test database. On SQLite a backup replaces a stale
 * file, leaves no side files and opens on its own. A restore fails and changes nothing when a
 * named table is missing, and it refuses a file in another text encoding. On PostgreSQL a restore
 * runs on a second thread while another connection saves. The test watches pg_stat_activity so
 * that those saves fall inside pg_restore's run.
 */
#include "tst_maintenanceops.h"

#include "connection.h"
#include "dberror.h"
#include "maintenanceops.h"
#include "testdb.h"
#include "transaction.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QThread>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

void TstMaintenanceOps::sqlServerStatements_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    // Brackets go around the database name and single quotes around the path; with init overwrites
    // any backup set already in the file.
    QTest::newRow("backup replaces the file's backup set")
        << db::sqlserver::backupSql(u"vaVEVezi"_s, u"D:\\bak\\dp20240305.back"_s)
        << u"Backup DataBase [vaVEVezi] to Disk = 'D:\\bak\\dp20240305.back' with init "_s;
    // Quoting doubles a closing bracket inside the name and a single quote inside the path: my db]
    // becomes [my db]]] and o'neil becomes o''neil.
    QTest::newRow("backup, name with a blank and quotes")
        << db::sqlserver::backupSql(u"my db]"_s, u"D:\\o'neil\\dp.back"_s)
        << u"Backup DataBase [my db]]] to Disk = 'D:\\o''neil\\dp.back' with init "_s;
    // The restore uses the same quoting with Replace, so it overwrites an existing database of
    // that name.
    QTest::newRow("restore")
        << db::sqlserver::restoreSql(u"vaVEVezi"_s, u"D:\\bak\\dp20240305.back"_s)
        << u"Restore DataBase [vaVEVezi] from Disk = 'D:\\bak\\dp20240305.back' with Replace"_s;
    // Looks the helper procedure up by name in master's sysobjects; killSql then calls that
    // procedure with the database name.
    QTest::newRow("procedure count") << db::sqlserver::killProcedureCountSql()
                                     << u"use master SELECT count(*) FROM sysobjects WHERE "
                                        "(name = 'yh_killspid')"_s;
    QTest::newRow("kill") << db::sqlserver::killSql(u"vaVEVezi"_s)
                          << u"use master exec yh_killspid 'vaVEVezi' "_s;
    // The database name stays as the :DataBaseName placeholder here instead of being inserted as
    // text like the names above.
    QTest::newRow("shrink") << db::sqlserver::shrinkSql()
                            << u"dbcc SHRINKDATABASE(:DataBaseName)"_s;
}

void TstMaintenanceOps::sqlServerStatements()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(sql, expected);
}

void TstMaintenanceOps::sqlServerKillProcedure()
{
    const QStringList lines = db::sqlserver::killProcedureSql().split(u'\n');
    // The multi-line procedure text is checked at sample lines: 18 lines split on newlines, its
    // header, the spid query, the kill call and the closing end.
    QCOMPARE(lines.size(), 18);
    QCOMPARE(lines.first(), u"CREATE procedure yh_killspid(@dbid varchar(20))"_s);
    // Three quotes on each side: inside exec's string literal a doubled quote stands for one, so
    // @dbid ends up quoted in the query the procedure builds.
    QCOMPARE(lines[6], u"select spid from sysprocesses where dbid=db_id('''+@dbid+''')'"_s);
    QCOMPARE(lines[12], u"exec('kill '+@spid)"_s);
    QCOMPARE(lines.last(), u"end"_s);
}

void TstMaintenanceOps::backupIsAConsistentSelfContainedCopy()
{
    // Skipped on PostgreSQL, where the backup is not an SQLite file a connection can open.
    if (eqtest::usingPostgres())
        QSKIP("the SQLite file format");
    QTemporaryDir dir;
    auto c = eqtest::openFreshDatabase(dir);
    c->exec(u"create table t (F_ID integer primary key, F_name text)"_s);
    c->exec(u"insert into t(F_name) values('甲'), ('乙')"_s);
    const QString file = dir.filePath(u"dp.back"_s);
    {
        // A stale non-database file at the target shows that the backup replaces it instead of
        // failing or appending.
        QFile stale(file);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("an older file that is no database");
    }
    db::backupDatabase(*c, file);
    // Neither a leftover .part file nor a -wal file may remain, so the backup file is complete on
    // its own.
    QVERIFY(!QFile::exists(file + u".part"_s));
    QVERIFY(!QFile::exists(file + u"-wal"_s));

    // The copy opens as a database of its own and restores into another one.
    db::ConnectionSettings copy;
    copy.database = file;
    db::Connection reader;
    reader.open(copy);
    db::RowStore rows;
    reader.fetch(u"select count(*) from t"_s, {}, rows);
    QCOMPARE(rows.integer(0, 0), 2);
    reader.close();
    c->exec(u"delete from t"_s);
    // A restore naming a table the backup lacks throws, and the delete above must still stand
    // afterwards, with the count at 0.
    QVERIFY_THROWS_EXCEPTION(db::DbError, db::restoreDatabase(*c, file, {u"t"_s, u"missing"_s}));
    c->fetch(u"select count(*) from t"_s, {}, rows);
    QCOMPARE(rows.integer(0, 0), 0);
    // Table names match regardless of case: T finds t.
    db::restoreDatabase(*c, file, {u"T"_s});
    c->fetch(u"select count(*) from t"_s, {}, rows);
    QCOMPARE(rows.integer(0, 0), 2);
}

// SQLite copies the pages as they are: a UTF-16 file restored into the UTF-8 register left a
// database on which every statement failed.
void TstMaintenanceOps::restoreRefusesAnotherTextEncoding()
{
    if (eqtest::usingPostgres())
        QSKIP("the SQLite file format");
    QTemporaryDir dir;
    auto c = eqtest::openFreshDatabase(dir);
    c->exec(u"create table t (F_ID integer primary key, F_name text)"_s);
    c->exec(u"insert into t(F_name) values('甲')"_s);
    const QString file = dir.filePath(u"utf16.back"_s);
    sqlite3* other = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &other), SQLITE_OK);
    const int made = sqlite3_exec(other,
                                  "pragma encoding = 'UTF-16le';"
                                  "create table t (F_ID integer primary key, F_name text);"
                                  "insert into t(F_name) values('乙');",
                                  nullptr, nullptr, nullptr);
    sqlite3_close(other);
    QCOMPARE(made, SQLITE_OK);

    try {
        db::restoreDatabase(*c, file, {u"t"_s});
        QFAIL("a backup in another text encoding was restored");
    } catch (const db::DbError& e) {
        // The refusal must name the file's encoding, and the register must still read its own row
        // afterwards.
        QVERIFY2(e.message().contains(u"UTF-16le"_s), qPrintable(e.message()));
    }
    db::RowStore rows;
    // The row is read as bytes and decoded as UTF-8, which shows the register's own encoding and
    // data survived the refused restore.
    EQ_NO_DB_ERROR(c->fetch(u"select F_name from t"_s, {}, rows));
    QCOMPARE(QString::fromUtf8(rows.bytes(0, 0)), u"甲"_s);
}

// Another client saves while a PostgreSQL restore runs: the save is refused, never written into
// the database the restore is about to replace, and afterwards the client works on the restored
// database. (SQLite restores in one step under its write lock, so a save comes before it or
// after it; restoreWhileAnotherClientWorks of test_maintenance covers the client afterwards.)
void TstMaintenanceOps::saveDuringRestoreIsRefused()
{
    if (!eqtest::usingPostgres())
        QSKIP("a PostgreSQL restore spans pg_restore's run");
    QTemporaryDir dir;
    auto c = eqtest::openFreshDatabase(dir);
    const db::ConnectionSettings settings = c->settings();
    // Rows enough to keep pg_restore at work for a moment.
    EQ_NO_DB_ERROR(c->exec(u"create table t (F_ID integer generated by default as identity "
                           "primary key, F_name text)"_s));
    EQ_NO_DB_ERROR(c->exec(u"insert into t(F_name) select 'row ' || g "
                           "from generate_series(1, 300000) g"_s));
    EQ_NO_DB_ERROR(c->exec(u"create index ix_t_name on t(F_name)"_s));
    const QString file = dir.filePath(u"dp.back"_s);
    EQ_NO_DB_ERROR(db::backupDatabase(*c, file));
    c->close();

    db::Connection other;
    EQ_NO_DB_ERROR(other.open(settings));
    // Each save runs in its own transaction on the other connection; a failure comes out of save
    // as a DbError.
    const auto save = [&other](const QString& name) {
        db::Params p;
        p.set(u"name"_s, name);
        db::runInTransaction(other,
                             [&] { other.exec(u"insert into t(F_name) values(:name)"_s, p); });
    };
    // This row is saved after the backup, so it is not in it and the restore removes it; the final
    // query finds only the later save.
    EQ_NO_DB_ERROR(save(u"after the backup"_s));

    QString restoreError;
    // The restore runs on its own thread with its own connection; a DbError is kept in
    // restoreError and checked to be empty after the wait.
    std::unique_ptr<QThread> restore(QThread::create([&] {
        try {
            db::Connection restorer;
            restorer.open(settings);
            db::restoreDatabase(restorer, file, {u"t"_s});
        } catch (const db::DbError& e) {
            restoreError = e.message();
        }
    }));
    restore->start();

    // The watcher connects to the postgres database, which the restore leaves alone.
    db::ConnectionSettings onAdmin = settings;
    onAdmin.database = u"postgres"_s;
    db::Connection watcher;
    EQ_NO_DB_ERROR(watcher.open(onAdmin));
    // pg_restore fills a database named with the _restoring suffix, so a pg_restore session on
    // that database means the restore is under way.
    const QString restoring = u"select count(*) from pg_stat_activity where application_name = "
                              "'pg_restore' and datname = '"_s
                              + settings.database + u"_restoring'"_s;
    bool seen = false;
    QElapsedTimer waited;
    waited.start();
    // Polls every 5 ms for up to 60 s, and stops early if the restore thread ends before it is
    // ever seen.
    while (!seen && !restore->isFinished() && waited.elapsed() < 60000) {
        db::RowStore rows;
        EQ_NO_DB_ERROR(watcher.fetch(restoring, {}, rows));
        seen = rows.integer(0, 0) > 0;
        if (!seen)
            QThread::msleep(5);
    }
    QVERIFY2(seen, "pg_restore was not seen at work");
    // The first save meets its ended session, the second the closed database.
    QVERIFY_THROWS_EXCEPTION(db::DbError, save(u"during the restore"_s));
    QVERIFY_THROWS_EXCEPTION(db::DbError, save(u"during the restore"_s));
    // A refused save must not leave the connection inside a transaction.
    QVERIFY(!other.inTransaction());
    // Waits up to 120 s for the restore to end; an empty restoreError means it succeeded.
    QVERIFY(restore->wait(120000));
    QCOMPARE(restoreError, QString());

    // The same connection saves again without being reopened.
    EQ_NO_DB_ERROR(save(u"after the restore"_s));
    db::RowStore rows;
    EQ_NO_DB_ERROR(other.fetch(u"select F_name from t where F_name not like 'row %' "
                               "order by F_ID"_s,
                               {}, rows));
    QCOMPARE(rows.rowCount(), 1);
    QCOMPARE(QString::fromUtf8(rows.bytes(0, 0)), u"after the restore"_s);
    EQ_NO_DB_ERROR(other.fetch(u"select count(*) from t"_s, {}, rows));
    // 300000 restored rows plus the one save made after the restore.
    QCOMPARE(rows.integer(0, 0), 300001);
}
