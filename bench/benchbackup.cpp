#include "benchbackup.h"

#include "benchlog.h"
#include "benchtiming.h"
#include "connection.h"
#include "dberror.h"
#include "dblog.h"
#include "maintenanceops.h"

#include <QFile>
#include <QTemporaryDir>

namespace bench {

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
        const QStringList tables{QStringLiteral("SETs"), QStringLiteral("t_imageREC")};
        const double ours = medianMs(
            [&] {
                db::backupDatabase(connection, backup);
                db::restoreDatabase(connection, backup, tables);
            },
            5);
        connection.close();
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

} // namespace bench
