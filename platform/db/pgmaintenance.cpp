// The PostgreSQL maintenance operations: pg_dump and pg_restore do the copying; a restore goes into
// a new database that replaces the old one by renaming, so the register is never half restored.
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

// Puts `restored` in the place of `database`. The old database accepts no new sessions while the
// others are ended (they may take a moment to go), then steps aside under `replaced`.
void swapIn(Connection& admin, const QString& database, const QString& restored,
            const QString& replaced)
{
    admin.exec(QStringLiteral("drop database if exists ") + identifier(replaced));
    admin.exec(QStringLiteral("alter database ") + identifier(database)
               + QStringLiteral(" allow_connections false"));
    try {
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
    } catch (const DbError&) {
        admin.exec(QStringLiteral("alter database ") + identifier(database)
                   + QStringLiteral(" allow_connections true"));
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

void restorePostgres(Connection& connection, const QString& file, const QStringList& requiredTables)
{
    const ConnectionSettings settings = connection.settings();
    requireArchiveTables(file, requiredTables, settings);

    const QString restored = derivedName(settings.database, QStringLiteral("_restoring"));
    const QString replaced = derivedName(settings.database, QStringLiteral("_replaced"));
    createSibling(connection, restored);
    auto dropRestored = [&](Connection& on) {
        try {
            on.exec(QStringLiteral("drop database if exists ") + identifier(restored));
        } catch (const DbError& e) {
            // Only a leftover copy; the next restore drops it before it starts.
            logError(lcDb(), e, u"dropping the restored copy", QtInfoMsg);
        }
    };
    try {
        runTool(QStringLiteral("pg_restore"),
                {QStringLiteral("--clean"), QStringLiteral("--if-exists"),
                 QStringLiteral("--no-owner"), QStringLiteral("--exit-on-error"),
                 QStringLiteral("--single-transaction"), QStringLiteral("--dbname=") + restored,
                 file},
                settings);
    } catch (const DbError&) {
        dropRestored(connection);
        throw;
    }

    // The swap runs from the server's maintenance database: no session may stay on either one.
    Connection admin;
    ConnectionSettings onAdmin = settings;
    onAdmin.database = QStringLiteral("postgres");
    try {
        admin.open(onAdmin);
    } catch (const DbError&) {
        dropRestored(connection);
        throw;
    }
    connection.close();
    try {
        swapIn(admin, settings.database, restored, replaced);
    } catch (const DbError&) {
        dropRestored(admin);
        reopen(connection, settings);
        throw;
    }
    reopen(connection, settings);
}

} // namespace db
