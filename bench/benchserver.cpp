/*
 * Supplies the PostgreSQL side of the benchmarks and the floors. It reads server settings from the
 * environment, makes fresh register databases on that server, and wraps bare libpq and SQLite
 * connections as StatementFloor callables. The floor callables capture a shared connection, so it
 * is opened once and closed when the last copy of the callable is gone. listMemoryMiB and
 * runListMemoryChild work as a pair: the parent starts this same executable with --list-memory and
 * three more arguments, and the child answers on stdout.
 */
#include "benchserver.h"

#include "benchdata.h"
#include "benchlog.h"
#include "dataset.h"
#include "dberror.h"
#include "dblog.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <cstdio>
#include <libpq-fe.h>
#include <memory>
#include <sqlite3.h>

namespace bench {

namespace {

using namespace Qt::StringLiterals;

QString environment(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

// Every cell's value and length are read, so every byte of the result is touched; textBytes sums
// the lengths. A failed statement is printed and its row count is still taken from PQntuples.
FloorResult fetchWithLibpq(PGconn* conn, const QByteArray& sql)
{
    FloorResult result;
    PGresult* res = PQexec(conn, sql.constData());
    if (PQresultStatus(res) != PGRES_TUPLES_OK)
        std::fprintf(stderr, "floor statement failed: %s\n", PQresultErrorMessage(res));
    const int rows = PQntuples(res);
    const int columns = PQnfields(res);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            PQgetvalue(res, r, c);
            result.textBytes += std::size_t(PQgetlength(res, r, c));
        }
    }
    result.rows = rows;
    PQclear(res);
    return result;
}

// The conninfo of a connection, each value quoted as libpq's keyword=value syntax wants.
QByteArray connInfo(const db::ConnectionSettings& settings)
{
    // A backslash or single quote is escaped with a backslash and the value is wrapped in single
    // quotes, so pa'ss becomes 'pa\'ss'.
    auto quoted = [](const QString& v) {
        QString q = v;
        q.replace(u'\\', u"\\\\"_s).replace(u'\'', u"\\'"_s);
        return u'\'' + q + u'\'';
    };
    // server may be host:port, and the split is at the last colon: host:5433 gives port 5433. With
    // no colon, or a colon at index 0, the whole string is the host.
    const qsizetype colon = settings.server.lastIndexOf(u':');
    const QString host = colon > 0 ? settings.server.left(colon) : settings.server;
    QString info = u"host="_s + quoted(host) + u" dbname="_s + quoted(settings.database)
                   + u" user="_s + quoted(settings.user) + u" password="_s
                   + quoted(settings.password);
    if (colon > 0)
        info += u" port="_s + settings.server.mid(colon + 1);
    return info.toUtf8();
}

// The process's resident memory in bytes, from /proc.
qint64 residentBytes()
{
    QFile status(u"/proc/self/statm"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = status.readAll().split(' ');
    // The second field of statm is resident pages, multiplied here by 4096 bytes; -1 when the file
    // cannot be read or has fewer than two fields.
    return fields.size() > 1 ? fields[1].toLongLong() * 4096 : -1;
}

} // namespace

std::optional<db::ConnectionSettings> postgresServer()
{
    // Only the server variable decides; user and password may come out empty.
    if (environment("EQ_TEST_PG_SERVER").isEmpty())
        return std::nullopt;
    db::ConnectionSettings s;
    s.backend = db::Backend::Postgres;
    s.server = environment("EQ_TEST_PG_SERVER");
    s.user = environment("EQ_TEST_PG_USER");
    s.password = environment("EQ_TEST_PG_PASSWORD");
    return s;
}

std::optional<db::ConnectionSettings> postgresRegister(const db::ConnectionSettings& server,
                                                       const QString& name, int count, double* ms)
{
    // The drop runs on the postgres maintenance database because a database cannot be dropped
    // while connected to it. The name is put into the statement as it stands.
    db::ConnectionSettings settings = server;
    settings.database = name;
    try {
        db::ConnectionSettings maintenance = server;
        maintenance.database = u"postgres"_s;
        db::Connection connection;
        connection.open(maintenance);
        connection.exec(u"drop database if exists "_s + settings.database);
    } catch (const db::DbError& e) {
        db::logError(lcBench(), e, u"dropping the earlier benchmark register");
        return std::nullopt;
    }
    // A negative time from timedRegister means the register was not made.
    const double taken = timedRegister(settings, count);
    if (taken < 0)
        return std::nullopt;
    if (ms)
        *ms = taken;
    return settings;
}

std::shared_ptr<PGconn> libpqConnection(const db::ConnectionSettings& settings)
{
    // The PQfinish deleter also closes a connection that failed, when the returned null lets conn
    // go.
    std::shared_ptr<PGconn> conn(PQconnectdb(connInfo(settings).constData()), PQfinish);
    if (PQstatus(conn.get()) != CONNECTION_OK) {
        std::fprintf(stderr, "libpq connection failed: %s\n", PQerrorMessage(conn.get()));
        return nullptr;
    }
    // The result is cleared at once; only the encoding setting it leaves behind matters.
    PQclear(PQexec(conn.get(), "set client_encoding to 'UTF8'"));
    return conn;
}

StatementFloor statementFloor(const db::ConnectionSettings& settings)
{
    if (settings.backend == db::Backend::Postgres) {
        std::shared_ptr<PGconn> conn = libpqConnection(settings);
        // With no connection the floor returns a default FloorResult instead of calling libpq.
        return [conn](const QByteArray& sql) {
            return conn ? fetchWithLibpq(conn.get(), sql) : FloorResult{};
        };
    }
    sqlite3* handle = nullptr;
    // Opened read-only, so the database must already exist and the floor cannot change it.
    sqlite3_open_v2(settings.database.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    std::shared_ptr<sqlite3> shared(handle, sqlite3_close);
    return [shared](const QByteArray& sql) { return stepWithCApi(shared.get(), sql); };
}

QString backendLabel(const db::ConnectionSettings& settings)
{
    return settings.backend == db::Backend::Postgres ? u"postgres"_s : u"sqlite"_s;
}

double listMemoryMiB(const db::ConnectionSettings& settings, const QString& statement)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The four arguments become argv[1] to argv[4], matching the argc == 5 check in
    // runListMemoryChild.
    child.start(QCoreApplication::applicationFilePath(),
                {u"--list-memory"_s, backendLabel(settings), settings.database, statement});
    // 600000 ms is ten minutes; a timeout or a nonzero exit, such as an empty list, gives -1.
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return -1;
    // The child prints bytes; dividing by 2^20 gives MiB, so 52428800 becomes 50.
    return child.readAllStandardOutput().trimmed().toDouble() / (1 << 20);
}

bool runListMemoryChild(int argc, char** argv, int& exitCode)
{
    if (argc != 5 || qstrcmp(argv[1], "--list-memory") != 0)
        return false;
    db::ConnectionSettings settings;
    if (qstrcmp(argv[2], "postgres") == 0) {
        // A postgres child takes server, user and password from the same environment as the
        // parent, and only the database from argv[3].
        settings = postgresServer().value_or(db::ConnectionSettings{});
        settings.backend = db::Backend::Postgres;
    }
    settings.database = QString::fromLocal8Bit(argv[3]);
    // The exit code stays 1 unless the list opened with rows, so a DbError or an empty list makes
    // the parent report -1.
    exitCode = 1;
    try {
        db::Connection connection;
        connection.open(settings);
        db::Dataset list(&connection);
        list.setSql(QString::fromLocal8Bit(argv[4]));
        // Resident memory is read just before and after open, so only the list's own allocations
        // count.
        const qint64 before = residentBytes();
        list.open();
        const qint64 after = residentBytes();
        std::printf("%lld\n", static_cast<long long>(after - before));
        exitCode = list.recordCount() > 0 ? 0 : 1;
    } catch (const db::DbError& e) {
        db::logError(lcBench(), e, u"the list for the memory figure");
    }
    // True once argv asked for the child, whatever the outcome; the outcome is in exitCode.
    return true;
}

} // namespace bench
