/*
 * Times the program's backup and restore of a register against a floor of plain copies: for
 * SQLite, two copies of the database file; for PostgreSQL, pg_dump and pg_restore run as separate
 * processes into a scratch database. Each function opens a connection, takes the median of
 * repeated backup-and-restore runs, then the median of the floor, and prints the pair. A DbError
 * from the program's side is logged and turns into false. The files live in a temporary folder
 * that is removed when the function returns.
 */
#include "benchbackup.h"

#include "benchlog.h"
#include "benchtiming.h"
#include "connection.h"
#include "dberror.h"
#include "dblog.h"
#include "maintenanceops.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace bench {

namespace {

// The program's backup of the register into `file` and its restore from it, as the window runs
// them; the median time.
double backupAndRestoreMs(db::Connection& connection, const QString& file, int repeats)
{
    // The restore is given the names of the two tables it brings back.
    const QStringList tables{QStringLiteral("SETs"), QStringLiteral("t_imageREC")};
    return medianMs(
        [&] {
            db::backupDatabase(connection, file);
            db::restoreDatabase(connection, file, tables);
        },
        repeats);
}

// One of the PostgreSQL client programs run against the server of `settings`.
bool runPostgresTool(const QString& name, QStringList arguments,
                     const db::ConnectionSettings& settings)
{
    // The server text is split at its last colon, so "host:5432" gives host "host" and port
    // "5432".
    const qsizetype colon = settings.server.lastIndexOf(u':');
    arguments = QStringList{QStringLiteral("-h"), settings.server.left(colon),
                            QStringLiteral("-p"), settings.server.mid(colon + 1),
                            QStringLiteral("-U"), settings.user,
                            QStringLiteral("-w")}
                + arguments;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PGPASSWORD"), settings.password);
    process.setProcessEnvironment(environment);
    // The tool's error output goes to this program's stderr; its standard output stays in the
    // process and is never read.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(db::postgresTool(name), arguments);
    // Waits with no time limit; success needs a normal exit with exit code 0.
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

} // namespace

bool benchBackup(const QString& path, const QString& label)
{
    QTemporaryDir dir;
    const QString backup = dir.filePath(QStringLiteral("dp.back"));
    const QString copy = dir.filePath(QStringLiteral("copy.db"));
    const QString copyBack = dir.filePath(QStringLiteral("copy-back.db"));
    try {
        db::Connection connection;
        db::ConnectionSettings settings;
        settings.database = path;
        connection.open(settings);
        const double ours = backupAndRestoreMs(connection, backup, 5);
        connection.close();
        // QFile::copy does not overwrite an existing file, so both copies are removed first, and
        // every repeat does the same two full copies.
        const double floor = medianMs(
            [&] {
                QFile::remove(copy);
                QFile::remove(copyBack);
                QFile::copy(path, copy);
                QFile::copy(copy, copyBack);
            },
            5);
        printLine(
            QStringLiteral("backup %1 (backup and restore against two file copies)").arg(label),
            ours, "ms", floor);
    } catch (const db::DbError& e) {
        db::logError(lcBench(), e, u"backup");
        return false;
    }
    return true;
}

bool benchPostgresBackup(const db::ConnectionSettings& settings, const QString& label)
{
    QTemporaryDir dir;
    const QString backup = dir.filePath(QStringLiteral("dp.back"));
    const QString dump = dir.filePath(QStringLiteral("floor.dump"));
    // The scratch database for the floor is named after the register with a suffix on the same
    // server.
    const QString copy = settings.database + QStringLiteral("_floor");
    try {
        db::Connection connection;
        connection.open(settings);
        const double ours = backupAndRestoreMs(connection, backup, 3);
        bool ok = true;
        // The && chain stops a repeat at its first failing tool; ok comes last, so later repeats
        // still run the tools, yet once any repeat fails ok stays false.
        const double floor = medianMs(
            [&] {
                ok = runPostgresTool(QStringLiteral("dropdb"),
                                     {QStringLiteral("--if-exists"), copy}, settings)
                     && runPostgresTool(QStringLiteral("createdb"), {copy}, settings)
                     && runPostgresTool(QStringLiteral("pg_dump"),
                                        {QStringLiteral("--format=custom"),
                                         QStringLiteral("--file=") + dump,
                                         QStringLiteral("--dbname=") + settings.database},
                                        settings)
                     && runPostgresTool(QStringLiteral("pg_restore"),
                                        {QStringLiteral("--no-owner"),
                                         QStringLiteral("--single-transaction"),
                                         QStringLiteral("--dbname=") + copy, dump},
                                        settings)
                     && ok;
            },
            3);
        // The scratch database is dropped again whatever the outcome, so the server keeps no copy;
        // the result of this drop is ignored.
        runPostgresTool(QStringLiteral("dropdb"), {QStringLiteral("--if-exists"), copy}, settings);
        // When the floor failed, no figures are printed and the caller ends the run.
        if (!ok) {
            std::fprintf(stderr, "the pg_dump and pg_restore floor failed\n");
            return false;
        }
        printLine(QStringLiteral("backup %1 postgres (backup and restore against pg_dump and "
                                 "pg_restore)")
                      .arg(label),
                  ours, "ms", floor);
    } catch (const db::DbError& e) {
        db::logError(lcBench(), e, u"backup on PostgreSQL");
        return false;
    }
    return true;
}

} // namespace bench
