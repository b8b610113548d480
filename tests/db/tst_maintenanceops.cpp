#include "tst_maintenanceops.h"

#include "connection.h"
#include "dberror.h"
#include "maintenanceops.h"
#include "testdb.h"

#include <QFile>
#include <QTest>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

void TstMaintenanceOps::sqlServerStatements_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::newRow("backup replaces the file's backup set")
        << db::sqlserver::backupSql(u"vaVEVezi"_s, u"D:\\bak\\dp20240305.back"_s)
        << u"Backup DataBase [vaVEVezi] to Disk = 'D:\\bak\\dp20240305.back' with init "_s;
    QTest::newRow("backup, name with a blank and quotes")
        << db::sqlserver::backupSql(u"my db]"_s, u"D:\\o'neil\\dp.back"_s)
        << u"Backup DataBase [my db]]] to Disk = 'D:\\o''neil\\dp.back' with init "_s;
    QTest::newRow("restore")
        << db::sqlserver::restoreSql(u"vaVEVezi"_s, u"D:\\bak\\dp20240305.back"_s)
        << u"Restore DataBase [vaVEVezi] from Disk = 'D:\\bak\\dp20240305.back' with Replace"_s;
    QTest::newRow("procedure count") << db::sqlserver::killProcedureCountSql()
                                     << u"use master SELECT count(*) FROM sysobjects WHERE "
                                        "(name = 'yh_killspid')"_s;
    QTest::newRow("kill") << db::sqlserver::killSql(u"vaVEVezi"_s)
                          << u"use master exec yh_killspid 'vaVEVezi' "_s;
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
    QCOMPARE(lines.size(), 18);
    QCOMPARE(lines.first(), u"CREATE procedure yh_killspid(@dbid varchar(20))"_s);
    QCOMPARE(lines[6], u"select spid from sysprocesses where dbid=db_id('''+@dbid+''')'"_s);
    QCOMPARE(lines[12], u"exec('kill '+@spid)"_s);
    QCOMPARE(lines.last(), u"end"_s);
}

void TstMaintenanceOps::backupIsAConsistentSelfContainedCopy()
{
    if (eqtest::usingPostgres())
        QSKIP("the SQLite file format");
    QTemporaryDir dir;
    auto c = eqtest::openFreshDatabase(dir);
    c->exec(u"create table t (F_ID integer primary key, F_name text)"_s);
    c->exec(u"insert into t(F_name) values('甲'), ('乙')"_s);
    const QString file = dir.filePath(u"dp.back"_s);
    {
        QFile stale(file);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("an older file that is no database");
    }
    db::backupDatabase(*c, file);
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
    QVERIFY_THROWS_EXCEPTION(db::DbError, db::restoreDatabase(*c, file, {u"t"_s, u"missing"_s}));
    c->fetch(u"select count(*) from t"_s, {}, rows);
    QCOMPARE(rows.integer(0, 0), 0);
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
        QVERIFY2(e.message().contains(u"UTF-16le"_s), qPrintable(e.message()));
    }
    db::RowStore rows;
    EQ_NO_DB_ERROR(c->fetch(u"select F_name from t"_s, {}, rows));
    QCOMPARE(QString::fromUtf8(rows.bytes(0, 0)), u"甲"_s);
}
