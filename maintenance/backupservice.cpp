/*
 * Gathers the backup steps that the start-up backup and the backup window share.
 * StoredBackupFolder reads the folder from sysInfo, EnsureBackupFolder checks or creates it,
 * BackupFileName names the day's file, and BackupInto runs the backend copy under a WaitCursor.
 * Database failures arrive as db::DbError. They are logged to the maintenance category and turned
 * into one message box, so callers of BackupInto and CompactDatabase only see the outcome.
 */
#include "backupservice.h"

#include "corva.h"
#include "dberror.h"
#include "dblog.h"
#include "dmdata.h"
#include "maintenancelog.h"
#include "maintenanceops.h"
#include "schema.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace maint {

namespace {

const QString BackupFailed = u"备份失败，请与管理员联系！"_s;
const QString NoBackupFolder = u"没有设置数据备份路径，请在“数据备份恢复”中设置！"_s;

} // namespace

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

QString BackupFileName(const QString& folder, const QDate& day)
{
    // There is one file name per calendar day, so a second backup on the same day targets the same
    // file.
    return QDir(folder).filePath(u"dp"_s + day.toString(u"yyyyMMdd"_s) + u".back"_s);
}

bool AutoBackupDue(int mode, const QDate& day)
{
    switch (mode) {
    case 1: return true;
    case 2: return day.dayOfWeek() == Qt::Monday;
    case 3: return day.day() == 1;
    // Any other mode value means no automatic backup, including 0 and numbers outside 1 to 3 read
    // from the configuration.
    default: return false;
    }
}

bool EnsureBackupFolder(const QString& folder, const QString& creationFailedText)
{
    // A folder with no name cannot be created; asking about it would only puzzle the user.
    if (folder.trimmed().isEmpty()) {
        corva::ShowMess(NoBackupFolder, corva::Warning);
        return false;
    }
    // The trimmed text is checked and created, while the question below shows the folder as it was
    // passed in.
    if (QFileInfo(folder.trimmed()).isDir())
        return true;
    if (corva::ShowMess(u"当前目录"_s + folder + u" 不存在，是否创建！"_s, corva::Question)
        != corva::Yes)
        return false;
    if (!QDir().mkpath(folder.trimmed())) {
        corva::ShowMess(creationFailedText, corva::Error);
        return false;
    }
    return true;
}

bool BackupInto(const QString& file)
{
    try {
        // The cursor object is destroyed when the try block is left, so the failure message below
        // appears with the normal cursor.
        WaitCursor wait;
        db::backupDatabase(data::dmData->ADOcnn, file);
        return true;
    } catch (const db::DbError& e) {
        db::logError(lcMaintenance(), e, u"backup into "_s + file);
        corva::ShowMess(BackupFailed, corva::Error);
        return false;
    }
}

void RestoreRegister(data::TdmData& dm, const QString& file)
{
    // Nothing is caught here: a DbError from ending the sessions, the restore or the upgrade
    // reaches the caller.
    db::endOtherConnections(dm.ADOcnn);
    db::restoreDatabase(dm.ADOcnn, file, RegisterTableNames());
    // A backup of an earlier version is brought up to this one, as at a start.
    dm.upgradeRegister();
}

QString StoredBackupFolder()
{
    return data::dmData->LookupText(u"select f_BakPath from sysInfo"_s);
}

void AutoBackup()
{
    const QString folder = StoredBackupFolder();
    if (!EnsureBackupFolder(folder, u"目录"_s + folder + u" 创建失败,请检测路径是否合法!"_s))
        return;
    const QString file = BackupFileName(folder.trimmed(), QDate::currentDate());
    // An existing file for today means a backup has already run, so a later start on the same day
    // does nothing.
    if (QFileInfo::exists(file))
        return;
    BackupInto(file);
}

void CompactDatabase()
{
    try {
        db::compactDatabase(data::dmData->ADOcnn);
        corva::ShowMess(u"数据压缩成功！"_s, corva::Information);
    } catch (const db::DbError& e) {
        db::logError(lcMaintenance(), e, u"compacting the database");
        corva::ShowMess(u"数据压缩失败！"_s, corva::Error);
    }
}

QStringList RegisterTableNames()
{
    QStringList names;
    for (const db::TableDef& table : data::registerTables())
        names.append(table.name);
    return names;
}

} // namespace maint
