#pragma once
// The database maintenance operations, one per task and backend: a backup into a file, a restore
// from one, ending the other sessions and compaction. No messages here: failures throw DbError
// and the window that asked shows its own text.

#include <QString>
#include <QStringList>

namespace db {

class Connection;

/// The path of a PostgreSQL client program (pg_dump, pg_restore, ...): on the PATH, or else of
/// the newest server version installed under /usr/lib/postgresql; empty when there is none.
QString postgresTool(const QString& name);

/// Writes a consistent copy of the whole database into `file` while the program keeps working,
/// replacing a file of that name only once the new copy is complete. SQLite: the online-backup
/// API; PostgreSQL: pg_dump in its custom format; SQL Server: BACKUP DATABASE with INIT.
void backupDatabase(Connection& connection, const QString& file);

/// Replaces the database by the backup in `file`. A file that is no backup holding every table of
/// `requiredTables` is refused before anything changes. The database is afterwards either the old
/// one or the restored one, never a mixture. PostgreSQL restores into a new database and swaps it
/// in by renaming, ending the sessions still connected to the old one; SQL Server restores through
/// a session on master. Where the restore had to close `connection`, it is opened again; if that
/// fails, connection.isOpen() is false afterwards (whether or not the restore itself succeeded).
void restoreDatabase(Connection& connection, const QString& file,
                     const QStringList& requiredTables);

/// Ends every other session on the connection's database. SQLite has no sessions to end. On SQL
/// Server the procedure yh_killspid of master does it, ending `connection` too.
void endOtherConnections(Connection& connection);

/// Gives unused space back to the file system: VACUUM, VACUUM FULL, DBCC SHRINKDATABASE.
void compactDatabase(Connection& connection);

/// The database's own check of its files: what it reports wrong, empty when all is sound. SQLite:
/// integrity_check; PostgreSQL: amcheck's verify_heapam and bt_index_check on the tables when
/// the extension is installed, otherwise a full read of every table; SQL Server: DBCC CHECKDB.
/// A check that cannot run throws DbError.
QStringList checkIntegrity(Connection& connection, const QStringList& tables);

/// The statements the SQL Server backend runs (the others use their own tools).
namespace sqlserver {
QString backupSql(const QString& database, const QString& file);
QString restoreSql(const QString& database, const QString& file);
QString killProcedureCountSql();
QString killProcedureSql();
QString killSql(const QString& database);
QString shrinkSql();
} // namespace sqlserver

/// A PostgreSQL client program (pg_dump, pg_restore): from PATH, else the newest one under
/// /usr/lib/postgresql/<version>/bin; empty when there is none.
QString postgresTool(const QString& name);

} // namespace db
