/*
 * Prepares an empty database for each test on the backend that EQ_TEST_BACKEND chooses. With
 * SQLite it is a newly numbered file in the test's temporary folder. With PostgreSQL it is the
 * database named by EQ_TEST_PG, with its public schema dropped and created again.
 * openFreshDatabase wraps freshDatabase and ends the whole run through qFatal when the server
 * setting is missing or the database cannot be opened. stopPostgres and startPostgres run shell
 * commands taken from environment variables, so a test can take the server away and bring it back.
 */
#include "testdb.h"
#include "dberror.h"
#include "sqlitelockguard.h"

#include <QProcess>
#include <QTest>
#include <sqlite3.h>

namespace eqtest {

bool usingPostgres()
{
    // Only the exact value "postgres" selects PostgreSQL; an unset variable or any other value
    // gives SQLite.
    return qgetenv("EQ_TEST_BACKEND") == "postgres";
}

db::ConnectionSettings freshDatabase(const QTemporaryDir& dir)
{
    db::ConnectionSettings s;
    if (!usingPostgres()) {
        s.backend = db::Backend::Sqlite;
        // The counter is shared by every call in the process, so two calls with the same folder
        // get test1.db and test2.db instead of reopening one file.
        static int serial = 0;
        s.database = dir.filePath(QStringLiteral("test%1.db").arg(++serial));
        // An empty SQLite file is created directly: the program itself never creates one.
        db::guardSqliteLocks();
        sqlite3* h = nullptr;
        sqlite3_open(s.database.toUtf8().constData(), &h);
        // SQLite stores WAL mode in the database file itself, so connections the program opens
        // later find it already set.
        sqlite3_exec(h, "pragma journal_mode=wal", nullptr, nullptr, nullptr);
        sqlite3_close(h);
        return s;
    }
    s.backend = db::Backend::Postgres;
    s.server = QString::fromLocal8Bit(qgetenv("EQ_TEST_PG_SERVER"));
    s.database = QString::fromLocal8Bit(qgetenv("EQ_TEST_PG"));
    s.user = QString::fromLocal8Bit(qgetenv("EQ_TEST_PG_USER"));
    s.password = QString::fromLocal8Bit(qgetenv("EQ_TEST_PG_PASSWORD"));
    db::Connection c;
    c.open(s);
    // The cascade removes every table, index and trigger an earlier test left behind. PostgreSQL's
    // case-insensitive text type citext is then installed into the new schema.
    c.exec(QStringLiteral("drop schema if exists public cascade; create schema public; "
                          "create extension if not exists citext schema public"));
    return s;
}

std::unique_ptr<db::Connection> openFreshDatabase(const QTemporaryDir& dir)
{
    // qFatal aborts the whole test program, not only the current test, so a misconfigured run
    // stops at its first database test.
    if (usingPostgres() && qEnvironmentVariableIsEmpty("EQ_TEST_PG"))
        qFatal("EQ_TEST_BACKEND=postgres needs the server of scripts/test (EQ_TEST_PG unset)");
    auto c = std::make_unique<db::Connection>();
    try {
        c->open(freshDatabase(dir));
    } catch (const db::DbError& e) {
        qFatal("cannot open the test database: %s", qPrintable(e.message()));
    }
    return c;
}

static bool runCommand(const char* variable)
{
    const QString command = QString::fromLocal8Bit(qgetenv(variable));
    if (command.isEmpty())
        return false;
    // Running through "sh -c" lets the variable hold a whole command line. The result is true only
    // for exit code 0, and an empty or unset variable gives false without running anything.
    return QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), command}) == 0;
}

bool stopPostgres()
{
    return runCommand("EQ_TEST_PG_STOP");
}

bool startPostgres()
{
    return runCommand("EQ_TEST_PG_START");
}

} // namespace eqtest
