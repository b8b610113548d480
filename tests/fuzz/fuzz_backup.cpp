// A backup file offered for a restore (SQLite): the checks that decide whether it may replace
// the register, and the restore itself when it passes. A file that passes must leave a register
// whose tables can be read.

#include "connection.h"
#include "dberror.h"
#include "fuzzsupport.h"
#include "maintenanceops.h"
#include "rowstore.h"

#include <QFile>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// Tables every backup of the register holds.
const QStringList RequiredTables{u"SETs"_s, u"t_code"_s};

db::Connection& registerConnection()
{
    static db::Connection* connection = [] {
        const QString path = fuzz::scratchPath(u"register.db"_s);
        sqlite3* handle = nullptr;
        if (sqlite3_open(QFile::encodeName(path).constData(), &handle) != SQLITE_OK
            || sqlite3_exec(handle,
                            "create table SETs(F_ID integer primary key, F_code text);"
                            "create table t_code(F_ID integer primary key, F_name text);",
                            nullptr, nullptr, nullptr)
                   != SQLITE_OK)
            fuzz::fail(u"cannot make the register database: "_s
                       + QString::fromUtf8(sqlite3_errmsg(handle)));
        sqlite3_close(handle);
        auto* opened = new db::Connection; // lives for the whole run
        db::ConnectionSettings settings;
        settings.backend = db::Backend::Sqlite;
        settings.database = path;
        opened->open(settings);
        return opened;
    }();
    return *connection;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ensureApplication();
    db::Connection& connection = registerConnection();
    const QString file = fuzz::writeScratchFile(
        u"dp20261213.back"_s,
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    try {
        db::restoreDatabase(connection, file, RequiredTables);
    } catch (const db::DbError& e) {
        if (e.message().isEmpty())
            fuzz::fail(u"a backup was refused without a reason"_s);
        return 0;
    }
    try {
        for (const QString& table : RequiredTables) {
            db::RowStore rows;
            connection.fetch(u"select * from "_s + table, {}, rows);
        }
    } catch (const db::DbError& e) {
        fuzz::fail(u"a restored backup cannot be read: "_s + e.message());
    }
    return 0;
}
