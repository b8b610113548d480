#pragma once
// Backup services shared by the automatic backup at start, the backup window and the compaction
// command: the day's file name, the schedule, the backup folder and the backend operations run
// under a wait cursor with their messages.

#include <QDate>
#include <QString>
#include <QStringList>

namespace data {
class TdmData;
}

namespace maint {

/// The backup file of a day in a folder: "dp" + yyyyMMdd + ".back".
QString BackupFileName(const QString& folder, const QDate& day);

/// Whether the automatic backup runs at a start on that day: mode 1 always, 2 on Mondays, 3 on
/// the first day of a month, 0 never.
bool AutoBackupDue(int mode, const QDate& day);

/// Makes sure the backup folder exists: asks before creating a missing one, shows
/// `creationFailedText` when that fails. An empty folder is refused with one message. False when
/// the caller is to stop.
bool EnsureBackupFolder(const QString& folder, const QString& creationFailedText);

/// Backs the register up into the file (an existing file is replaced once the new copy is
/// complete), under the wait cursor. False after "备份失败，请与管理员联系！".
bool BackupInto(const QString& file);

/// Replaces the register by the backup in the file: ends the other sessions on the database,
/// restores it (a file that is no sound backup of this register is refused before anything
/// changes), and brings a backup of an earlier version up to this one. Throws db::DbError; the
/// connection may be closed afterwards, as db::restoreDatabase says.
void RestoreRegister(data::TdmData& dm, const QString& file);

/// The automatic backup at start: at most one a day, into the folder of SysInfo. Whatever goes
/// wrong shows one message and lets the program go on.
void AutoBackup();

/// Compacts the database ("压缩修复数据库") and reports the outcome.
void CompactDatabase();

/// The tables a backup of this register holds: a restore refuses a file without them.
QStringList RegisterTableNames();

/// The SysInfo backup folder.
QString StoredBackupFolder();

/// Sets the wait cursor for its lifetime.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace maint
