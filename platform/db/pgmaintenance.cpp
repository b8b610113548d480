// The PostgreSQL maintenance operations: pg_dump and pg_restore do the copying; a restore goes into
// a new database that replaces the old one by renaming, so the register is never half restored,
// and the register takes no sessions while it runs.
#include "backend_p.h"
#include "dberror.h"
#include "dblog.h"
#include "maintenance_p.h"
#include "maintenanceops.h"
#include "sqlquote.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QThread>

namespace db {

namespace {

QString identifier(const QString& name)
{
    QString escaped = name;
    return u'"' + escaped.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// A database name derived from the register's, within PostgreSQL's 63 bytes.
QString derivedName(const QString& database, const QString& suffix)
{
    QString base = database;
    while ((base + suffix).toUtf8().size() > 63)
        base.chop(1);
    return base + suffix;
}

// Runs a client program against the connection's server; its output, or DbError with its
// complaint.
QByteArray runTool(const QString& name, QStringList arguments, const ConnectionSettings& settings,
                   bool connects = true)
{
    const QString program = postgresTool(name);
    if (program.isEmpty())
        throw DbError(
            QStringLiteral("the PostgreSQL client program %1 is not installed").arg(name));
    if (connects) {
        QString host;
        int port = 0;
        splitPostgresServer(settings.server, host, port);
        QStringList target{QStringLiteral("-h"), host, QStringLiteral("-U"), settings.user,
                           QStringLiteral("-w")};
        if (port > 0)
            target << QStringLiteral("-p") << QString::number(port);
        arguments = target + arguments;
    }
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PGPASSWORD"), settings.password);
    environment.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("5"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(-1))
        throw DbError(QStringLiteral("%1 did not run: %2").arg(name, process.errorString()));
    const QByteArray output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw DbError(name + QStringLiteral(": ")
                      + QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
    return output;
}

// The archive must be a pg_dump archive that holds every table the register needs.
void requireArchiveTables(const QString& file, const QStringList& tables,
                          const ConnectionSettings& settings)
{
    if (!QFile::exists(file))
        throw DbError(QStringLiteral("backup file not found: ") + file);
    const QByteArray list =
        runTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), file}, settings, false);
    static const QRegularExpression tableLine(QStringLiteral("^\\d+; \\d+ \\d+ TABLE \\S+ (\\S+) "),
                                              QRegularExpression::MultilineOption);
    QSet<QString> found;
    for (const QRegularExpressionMatch& m : tableLine.globalMatch(QString::fromUtf8(list)))
        found.insert(m.captured(1).toLower());
    for (const QString& table : tables) {
        if (!found.contains(table.toLower()))
            throw DbError(QStringLiteral("the file is no backup of this database: table %1 is "
                                         "missing")
                              .arg(table));
    }
}

QString text(const RowStore& rows, int column)
{
    return QString::fromUtf8(rows.bytes(0, column));
}

// Creates an empty database beside the connection's, with its encoding and collation.
void createSibling(Connection& connection, const QString& name)
{
    RowStore info;
    connection.fetch(QStringLiteral("select pg_encoding_to_char(encoding), datcollate, datctype "
                                    "from pg_database where datname = current_database()"),
                     {}, info);
    if (info.rowCount() != 1)
        throw DbError(QStringLiteral("the database's settings cannot be read"));
    connection.exec(QStringLiteral("drop database if exists ") + identifier(name));
    connection.exec(QStringLiteral("create database ") + identifier(name)
                    + QStringLiteral(" template template0 encoding ") + sqlLiteral(text(info, 0))
                    + QStringLiteral(" lc_collate ") + sqlLiteral(text(info, 1))
                    + QStringLiteral(" lc_ctype ") + sqlLiteral(text(info, 2)));
}

void terminateSessions(Connection& admin, const QString& database)
{
    admin.exec(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity "
                              "where datname = ")
               + sqlLiteral(database) + QStringLiteral(" and pid <> pg_backend_pid()"));
}

void allowConnections(Connection& admin, const QString& database, bool allow)
{
    admin.exec(QStringLiteral("alter database ") + identifier(database)
               + QStringLiteral(" allow_connections ")
               + (allow ? QStringLiteral("true") : QStringLiteral("false")));
}

// Puts `restored` in the place of `database`, which takes no sessions; the old one steps aside
// under `replaced` once the sessions just ended have gone, and is dropped.
void swapIn(Connection& admin, const QString& database, const QString& restored,
            const QString& replaced)
{
    for (int attempt = 0;; ++attempt) {
        terminateSessions(admin, database);
        try {
            admin.exec(QStringLiteral("alter database ") + identifier(database)
                       + QStringLiteral(" rename to ") + identifier(replaced));
            break;
        } catch (const DbError& e) {
            if (attempt == 50)
                throw;
            // Sessions that were just ended may still hold the database for a moment.
            logError(lcDb(), e, u"renaming the database, tried again", QtDebugMsg);
            QThread::msleep(100);
        }
    }
    try {
        admin.exec(QStringLiteral("alter database ") + identifier(restored)
                   + QStringLiteral(" rename to ") + identifier(database));
    } catch (const DbError&) {
        admin.exec(QStringLiteral("alter database ") + identifier(replaced)
                   + QStringLiteral(" rename to ") + identifier(database));
        throw;
    }
    try {
        admin.exec(QStringLiteral("drop database ") + identifier(replaced));
    } catch (const DbError& e) {
        // The restore is in place; the old copy is dropped by the next restore before it starts.
        logError(lcDb(), e, u"dropping the replaced database", QtInfoMsg);
    }
}

} // namespace

QString postgresTool(const QString& name)
{
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty())
        return onPath;
    QString best;
    int bestVersion = -1;
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    for (const QString& version : versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString candidate = versions.filePath(version + QStringLiteral("/bin/") + name);
        bool numeric = false;
        const int number = version.toInt(&numeric);
        if (numeric && number > bestVersion && QFile::exists(candidate)) {
            best = candidate;
            bestVersion = number;
        }
    }
    return best;
}

void backupPostgres(Connection& connection, const QString& file)
{
    const ConnectionSettings& settings = connection.settings();
    const QString partial = partialFileName(file);
    QFile::remove(partial);
    try {
        runTool(QStringLiteral("pg_dump"),
                {QStringLiteral("--format=custom"), QStringLiteral("--file=") + partial,
                 QStringLiteral("--dbname=") + settings.database},
                settings);
    } catch (const DbError&) {
        QFile::remove(partial);
        throw;
    }
    replaceFile(partial, file);
}

void endPostgresSessions(Connection& connection)
{
    connection.exec(
        QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity "
                       "where datname = current_database() and pid <> pg_backend_pid()"));
}

// The restore is written into a new database, so a failed pg_restore leaves the register as it
// was. From before pg_restore starts until the new database has taken the register's name, the
// register takes no sessions and the ones it had are ended: another client's save in that time
// fails and says so, where it would otherwise be written into the database about to be dropped.
// Clients reconnect by name once it is over, to the restored database.
void restorePostgres(Connection& connection, const QString& file, const QStringList& requiredTables)
{
    const ConnectionSettings settings = connection.settings();
    requireArchiveTables(file, requiredTables, settings);

    const QString restored = derivedName(settings.database, QStringLiteral("_restoring"));
    const QString replaced = derivedName(settings.database, QStringLiteral("_replaced"));
    // The work runs from the server's maintenance database: no session may stay on the register.
    Connection admin;
    ConnectionSettings onAdmin = settings;
    onAdmin.database = QStringLiteral("postgres");
    admin.open(onAdmin);
    admin.exec(QStringLiteral("drop database if exists ") + identifier(replaced));
    createSibling(connection, restored);
    connection.close();

    bool closed = false;
    try {
        allowConnections(admin, settings.database, false);
        closed = true;
        terminateSessions(admin, settings.database);
        runTool(QStringLiteral("pg_restore"),
                {QStringLiteral("--clean"), QStringLiteral("--if-exists"),
                 QStringLiteral("--no-owner"), QStringLiteral("--exit-on-error"),
                 QStringLiteral("--single-transaction"), QStringLiteral("--dbname=") + restored,
                 file},
                settings);
        swapIn(admin, settings.database, restored, replaced);
    } catch (const DbError&) {
        try {
            if (closed)
                allowConnections(admin, settings.database, true);
            admin.exec(QStringLiteral("drop database if exists ") + identifier(restored));
        } catch (const DbError& e) {
            // The restore's own failure is what the caller reports; this one is logged.
            logError(lcDb(), e, u"reopening the register after a failed restore");
        }
        reopen(connection, settings);
        throw;
    }
    reopen(connection, settings);
}

} // namespace db
