#include "maintenanceops.h"
#include "backend_p.h"
#include "connection.h"
#include "dataset.h"
#include "dberror.h"
#include "dblog.h"
#include "maintenance_p.h"
#include "sqlitelockguard.h"
#include "sqlquote.h"

#include <QFile>
#include <QThread>
#include <QtEndian>
#include <cstdio>
#include <sqlite3.h>
#include <unistd.h>

namespace db {

namespace {

// An sqlite3 handle on a file of its own, closed on every way out.
class SqliteFile
{
public:
    SqliteFile(const QString& path, int flags)
    {
        guardSqliteLocks();
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK)
            fail();
    }
    ~SqliteFile() { sqlite3_close(m_db); }
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    sqlite3* handle() const { return m_db; }
    void exec(const char* sql)
    {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail();
    }
    [[noreturn]] void fail() const
    {
        throw DbError(m_db ? QString::fromUtf8(sqlite3_errmsg(m_db))
                           : QStringLiteral("cannot open the file"));
    }

private:
    sqlite3* m_db = nullptr;
};

// Copies every page of `from` into `to` in one step, so the destination changes in one
// transaction: completely or, on a failure, not at all.
void copyPages(sqlite3* to, sqlite3* from)
{
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(to)));
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK)
        throw DbError(
            QString::fromUtf8(sqlite3_errstr(stepped != SQLITE_DONE ? stepped : finished)));
}

void syncFile(const QString& path)
{
    QFile written(path);
    if (!written.open(QIODevice::ReadOnly) || ::fsync(written.handle()) != 0) {
        QFile::remove(path);
        throw DbError(QStringLiteral("cannot write the backup file ") + path);
    }
}

sqlite3* sqliteHandleOf(const Connection& connection)
{
    sqlite3* handle = connection.sqliteHandle();
    if (!handle)
        throw DbError(QStringLiteral("the database is not connected"));
    return handle;
}

void backupSqlite(Connection& connection, const QString& file)
{
    sqlite3* source = sqliteHandleOf(connection);
    const QString partial = partialFileName(file);
    QFile::remove(partial);
    try {
        SqliteFile copy(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // The new file is of no use until it is complete: it is synced once, before the rename,
        // rather than at every step of the copy.
        copy.exec("pragma synchronous=off");
        copyPages(copy.handle(), source);
        // A copy in rollback-journal mode is one self-contained file.
        copy.exec("pragma journal_mode=delete");
    } catch (const DbError&) {
        QFile::remove(partial);
        throw;
    }
    syncFile(partial);
    replaceFile(partial, file);
}

void requireSqliteTables(sqlite3* backup, const QStringList& tables)
{
    for (const QString& table : tables) {
        sqlite3_stmt* st = nullptr;
        const char* sql =
            "select count(*) from sqlite_master where type = 'table' and name = ?1 collate nocase";
        int found = 0;
        if (sqlite3_prepare_v2(backup, sql, -1, &st, nullptr) == SQLITE_OK) {
            const QByteArray name = table.toUtf8();
            sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW)
                found = sqlite3_column_int(st, 0);
        }
        const int rc = sqlite3_finalize(st);
        if (rc != SQLITE_OK || found == 0)
            throw DbError(QStringLiteral("the file is no backup of this database: ")
                          + (rc != SQLITE_OK ? QString::fromUtf8(sqlite3_errstr(rc))
                                             : QStringLiteral("table %1 is missing").arg(table)));
    }
}

// SQLite's names of its text encodings, by the number a database header states.
const char* const EncodingNames[] = {"none", "UTF-8", "UTF-16le", "UTF-16be"};

int textEncoding(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    int encoding = 0;
    if (sqlite3_prepare_v2(db, "pragma encoding", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW) {
        const char* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        for (int i = 1; i < 4 && name; ++i) {
            if (qstrcmp(name, EncodingNames[i]) == 0)
                encoding = i;
        }
    }
    sqlite3_finalize(st);
    if (encoding == 0)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
    return encoding;
}

// The restore copies pages as they are, header included. SQLite takes a text encoding it does
// not know in a file it opens alone as UTF-8, but checks the number against the register's own
// once the pages are copied in: a file stating another one (UTF-16, or a number out of range)
// would leave a register on which every statement fails.
void requireSameTextEncoding(sqlite3* target, const QString& file)
{
    QFile backup(file);
    const QByteArray header = backup.open(QIODevice::ReadOnly) ? backup.read(100) : QByteArray();
    if (header.size() < 100)
        throw DbError(QStringLiteral("the backup file has no database header: ") + file);
    const quint32 stated = qFromBigEndian<quint32>(header.constData() + 56);
    const int ours = textEncoding(target);
    if (stated != 0 && int(stated & 3) != ours)
        throw DbError(QStringLiteral("the file is no backup of this database: its text encoding "
                                     "is %1 (%2), the database's %3")
                          .arg(QString::fromLatin1(EncodingNames[stated & 3]))
                          .arg(stated)
                          .arg(QString::fromLatin1(EncodingNames[ours])));
}

// A file damaged inside (not just cut short) still opens and lists its tables; copied in, it
// leaves a register that no query can read any more.
void requireIntactSqliteFile(sqlite3* backup)
{
    sqlite3_stmt* st = nullptr;
    QStringList problems;
    int rc = sqlite3_prepare_v2(backup, "pragma integrity_check(20)", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            problems.append(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
    }
    const int finished = sqlite3_finalize(st);
    if (rc != SQLITE_DONE || finished != SQLITE_OK)
        throw DbError(QStringLiteral("the backup file is damaged: ")
                      + QString::fromUtf8(sqlite3_errmsg(backup)));
    if (problems != QStringList{QStringLiteral("ok")})
        throw DbError(QStringLiteral("the backup file is damaged: ") + problems.join(u'\n'));
}

void restoreSqlite(Connection& connection, const QString& file, const QStringList& requiredTables)
{
    sqlite3* target = sqliteHandleOf(connection);
    if (connection.inTransaction())
        throw DbError(QStringLiteral("a transaction is open"));
    if (!QFile::exists(file))
        throw DbError(QStringLiteral("backup file not found: ") + file);
    SqliteFile backup(file, SQLITE_OPEN_READONLY);
    requireSqliteTables(backup.handle(), requiredTables);
    requireSameTextEncoding(target, file);
    requireIntactSqliteFile(backup.handle());
    copyPages(target, backup.handle());
}

// The SQL Server sessions of the restore run on master, with the register's login.
void openMaster(Connection& master, const ConnectionSettings& settings)
{
    ConnectionSettings onMaster = settings;
    onMaster.database = QStringLiteral("master");
    master.open(onMaster);
}

QString bracketed(const QString& name)
{
    QString escaped = name;
    return u'[' + escaped.replace(u']', QStringLiteral("]]")) + u']';
}

void endSqlServerSessions(const ConnectionSettings& settings)
{
    Connection master;
    openMaster(master, settings);
    RowStore count;
    master.fetch(sqlserver::killProcedureCountSql(), {}, count);
    if (count.rowCount() == 0 || count.integer(0, 0) == 0)
        master.exec(sqlserver::killProcedureSql());
    master.exec(sqlserver::killSql(settings.database));
}

// The first column of every row of a query.
QStringList firstColumn(Connection& connection, const QString& sql)
{
    Dataset query(&connection);
    query.prepare(sql);
    query.open();
    QStringList values;
    for (query.first(); !query.eof(); query.next())
        values.append(query.field(0).asString());
    return values;
}

bool hasFunction(Connection& connection, const QString& name)
{
    return !firstColumn(
                connection,
                QStringLiteral("select proname from pg_proc where proname = '%1'").arg(name))
                .isEmpty();
}

// With the amcheck extension the server checks the tables' pages and their indexes' order;
// without it, reading every row and every long value makes it touch each page at least.
QStringList checkPostgres(Connection& connection, const QStringList& tables)
{
    QStringList problems;
    const bool heapCheck = hasFunction(connection, QStringLiteral("verify_heapam"));
    const bool indexCheck = hasFunction(connection, QStringLiteral("bt_index_check"));
    for (const QString& table : tables) {
        const QString name = sqlValue(table.toLower());
        if (heapCheck) {
            for (const QString& problem :
                 firstColumn(connection, QStringLiteral("select 'block ' || blkno || ': ' || msg "
                                                        "from verify_heapam('%1')")
                                             .arg(name)))
                problems.append(table + QStringLiteral(": ") + problem);
        } else {
            firstColumn(connection, QStringLiteral("select count(*) from (select * from %1 "
                                                   "offset 0) rows_read")
                                        .arg(table));
        }
        if (!indexCheck)
            continue;
        // amcheck checks B-tree indexes only (not the trigram ones).
        const QStringList indexes = firstColumn(
            connection,
            QStringLiteral("select i.indexrelid::regclass::text from pg_index i join pg_class c on "
                           "c.oid = i.indrelid join pg_class ic on ic.oid = i.indexrelid join "
                           "pg_am am on am.oid = ic.relam where am.amname = 'btree' and "
                           "c.relname = '%1' and c.relnamespace = current_schema()::regnamespace")
                .arg(name));
        for (const QString& index : indexes) {
            // The check raises an error for what it finds wrong.
            try {
                firstColumn(
                    connection,
                    QStringLiteral("select bt_index_check('%1'::regclass)").arg(sqlValue(index)));
            } catch (const DbError& e) {
                problems.append(index + QStringLiteral(": ") + e.message());
            }
        }
    }
    return problems;
}

void restoreSqlServer(Connection& connection, const QString& file)
{
    const ConnectionSettings settings = connection.settings();
    Connection master;
    openMaster(master, settings);
    // The main session was ended with the others; its handle is of no more use.
    connection.close();
    QThread::msleep(50);
    try {
        master.exec(sqlserver::restoreSql(settings.database, file));
    } catch (const DbError&) {
        reopen(connection, settings);
        throw;
    }
    reopen(connection, settings);
}

} // namespace

QString partialFileName(const QString& file)
{
    return file + QStringLiteral(".part");
}

void replaceFile(const QString& from, const QString& to)
{
    // rename() replaces an existing file in one step: a reader sees the old copy or the new one.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        QFile::remove(from);
        throw DbError(QStringLiteral("cannot write the backup file ") + to);
    }
}

void reopen(Connection& connection, const ConnectionSettings& settings)
{
    try {
        connection.open(settings);
    } catch (const DbError& e) {
        // Left closed: the caller sees isOpen() false and tells the user to start again.
        logError(lcDb(), e, u"reconnecting after a restore");
    }
}

void backupDatabase(Connection& connection, const QString& file)
{
    switch (connection.backend()) {
    case Backend::Sqlite: backupSqlite(connection, file); break;
    case Backend::Postgres: backupPostgres(connection, file); break;
    case Backend::SqlServer:
        connection.exec(sqlserver::backupSql(connection.settings().database, file));
        break;
    }
}

void restoreDatabase(Connection& connection, const QString& file, const QStringList& requiredTables)
{
    switch (connection.backend()) {
    case Backend::Sqlite: restoreSqlite(connection, file, requiredTables); break;
    case Backend::Postgres: restorePostgres(connection, file, requiredTables); break;
    // The server checks the file itself: it restores only a backup of a database.
    case Backend::SqlServer: restoreSqlServer(connection, file); break;
    }
}

void endOtherConnections(Connection& connection)
{
    switch (connection.backend()) {
    case Backend::Sqlite: break;
    case Backend::Postgres: endPostgresSessions(connection); break;
    case Backend::SqlServer: endSqlServerSessions(connection.settings()); break;
    }
}

void compactDatabase(Connection& connection)
{
    switch (connection.backend()) {
    case Backend::Sqlite: connection.exec(QStringLiteral("vacuum")); break;
    case Backend::Postgres: connection.exec(QStringLiteral("vacuum full")); break;
    case Backend::SqlServer: {
        Params params;
        params.set(QStringLiteral("DataBaseName"), connection.settings().database);
        connection.exec(sqlserver::shrinkSql(), params);
        break;
    }
    }
}

QStringList checkIntegrity(Connection& connection, const QStringList& tables)
{
    switch (connection.backend()) {
    case Backend::Sqlite: {
        QStringList problems =
            firstColumn(connection, QStringLiteral("pragma integrity_check(100)"));
        if (problems == QStringList{QStringLiteral("ok")})
            problems.clear();
        return problems;
    }
    case Backend::Postgres: return checkPostgres(connection, tables);
    case Backend::SqlServer:
        // CHECKDB raises an error for what it finds wrong.
        connection.exec(QStringLiteral("dbcc checkdb with no_infomsgs"));
        return {};
    }
    return {};
}

namespace sqlserver {

// WITH INIT makes a second backup of the day replace the file's backup set instead of adding one
// behind it, so a restore from the file brings back the latest backup.
QString backupSql(const QString& database, const QString& file)
{
    return QStringLiteral("Backup DataBase ") + bracketed(database) + QStringLiteral(" to Disk = '")
           + sqlValue(file) + QStringLiteral("' with init ");
}

QString restoreSql(const QString& database, const QString& file)
{
    return QStringLiteral("Restore DataBase ") + bracketed(database)
           + QStringLiteral(" from Disk = '") + sqlValue(file) + QStringLiteral("' with Replace");
}

QString killProcedureCountSql()
{
    return QStringLiteral(
        "use master SELECT count(*) FROM sysobjects WHERE (name = 'yh_killspid')");
}

QString killProcedureSql()
{
    static const char* const lines[] = {
        "CREATE procedure yh_killspid(@dbid varchar(20))",
        "as",
        "begin",
        "declare @sql nvarchar(500)",
        "declare @spid int",
        "set @sql='declare getspid cursor for",
        "select spid from sysprocesses where dbid=db_id('''+@dbid+''')'",
        "exec (@sql)",
        "open getspid",
        "fetch next from getspid into @spid",
        "while @@fetch_status<>-1",
        "begin",
        "exec('kill '+@spid)",
        "fetch next from getspid into @spid",
        "end",
        "close getspid",
        "deallocate getspid",
        "end",
    };
    QStringList text;
    for (const char* line : lines)
        text.append(QString::fromLatin1(line));
    return text.join(u'\n');
}

QString killSql(const QString& database)
{
    return QStringLiteral("use master exec yh_killspid '") + sqlValue(database)
           + QStringLiteral("' ");
}

QString shrinkSql()
{
    return QStringLiteral("dbcc SHRINKDATABASE(:DataBaseName)");
}

} // namespace sqlserver

} // namespace db
