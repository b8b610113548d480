/*
 * Builds a register with 100k records in each of three event tables and times opening each event
 * register over last month against the bare C-API floor of its list statement. The SQLite file is
 * cached in a folder, and an optional copy is made on a PostgreSQL server. The Tables entries
 * drive both the prepared SQLite insert and the server-side PostgreSQL insert, so both backends
 * hold the same rows. openRegisters installs a local data module as the global dmData for the
 * register windows and clears it afterwards. benchRegisterOpen measures SQLite first and only goes
 * on to the server when SQLite succeeded.
 */
#include "benchregisters.h"

#include "benchserver.h"
#include "benchtiming.h"
#include "datetickedit.h"
#include "dberror.h"
#include "dmdata.h"
#include "eventsql.h"
#include "frmdbrecgl.h"
#include "frmwxrecgl.h"
#include "frmysrecgl.h"
#include "schema.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

namespace bench {

namespace {

// Records written to each event table.
constexpr int EventRecords = 100000;
// Record i is dated i % 1000 days before today, and 100000 / 1000 puts exactly 100 records on each
// day; a whole month therefore lists 2800 to 3100 records per table.
constexpr int DaysCovered = 1000; // about 100 records a day

// One event table: its columns after the equipment's code, name and the event's date, and the
// same values in every record, where ?3 stands for the date.
struct EventTable
{
    // The event table's name.
    const char* table;
    // The date column, bound as ?3 after code (?1) and name (?2).
    const char* dateColumn;
    // The table's own columns, in the order their literals appear in values.
    const char* columns;
    // One SQL literal per column, with ?3 wherever the event's date is repeated.
    const char* values;
    // Chooses both the register window and the list statement of its floor.
    events::EventKind kind;
    // Names the table in the printed figures and errors.
    const char* label;
};

// Each values list has exactly as many literals as its columns list; the maintenance entry reuses
// ?3 for F_XFdate, so that column gets the event's date too.
const EventTable Tables[] = {
    {"t_wxREC", "F_WXdate",
     "F_WXtype,F_WXfactory,F_memo1,F_XFdate,F_WXprice,F_STemp,F_PZemp,F_WXstatus",
     "'大修','机修车间','漏油，更换密封',?3,1250.5,'张三','李四','已修复'",
     events::EventKind::Maintenance, "maintenance"},
    {"t_dbREC", "F_DBdate",
     "F_DBreason,F_OldDept,F_OldAddress,F_OldEmp,F_NewDept,F_NewAddress,F_NewEmp,F_PZemp",
     "'生产调整','\\\\生产部\\\\一车间','一号厂房','张三','\\\\生产部\\\\二车间','二号厂房','王五',"
     "'李四'",
     events::EventKind::Transfer, "transfer"},
    {"t_ysREC", "F_YSdate", "F_OldStatus,F_NewStatus,F_YSemp,F_memo1",
     "'待验收','在用','赵六','外观完好，试运行正常'", events::EventKind::Acceptance, "acceptance"},
};

// Code, name and date come first and the table's own columns follow, which matches ?1, ?2, ?3 and
// then the literals in both inserts.
QString columnList(const EventTable& table)
{
    return QStringLiteral("F_SETcode,F_SETname,%1,%2")
        .arg(QLatin1String(table.dateColumn), QString::fromUtf8(table.columns));
}

// The SQLite insert of one record, its code, name and date bound as ?1, ?2 and ?3.
QByteArray sqliteInsert(const EventTable& table)
{
    // For the acceptance table this gives insert into
    // t_ysREC(F_SETcode,F_SETname,F_YSdate,F_OldStatus,...) values(?1,?2,?3,...), with the
    // literals after the three parameters.
    return QStringLiteral("insert into %1(%2) values(?1,?2,?3,%3)")
        .arg(QLatin1String(table.table), columnList(table), QString::fromUtf8(table.values))
        .toUtf8();
}

// The PostgreSQL insert of all records at once, made on the server.
QString postgresInsert(const EventTable& table)
{
    // generate_series(0, 99999) gives record i the same code, name and date as the SQLite loop
    // does. In the SQL, ?3 becomes the derived column day, and the doubled % signs become single
    // ones in the final replace, which gives SQL's modulo.
    return QStringLiteral(
               "insert into %1(%2) select code, name, day, %3 from (select 'SB-' || "
               "lpad((i %% 20000)::text, 5, '0') as code, '设备' || (i %% 20000) as name, "
               "current_date - (i %% %4) as day from generate_series(0, %5) as s(i)) as g")
        .arg(QLatin1String(table.table), columnList(table),
             QString::fromUtf8(table.values).replace(QStringLiteral("?3"), QStringLiteral("day")))
        .arg(DaysCovered)
        .arg(EventRecords - 1)
        .replace(QStringLiteral("%%"), QStringLiteral("%"));
}

// A register database with 100k records in each event table, dated over the last 1000 days.
QString eventDatabase(const QString& folder)
{
    // A finished file is reused when it exists. It is built under a .part name and renamed only at
    // the end, so an interrupted build is never taken for a finished one, and its leftover is
    // removed before the next build.
    const QString path = QDir(folder).filePath(QStringLiteral("events-100k.db"));
    if (QFile::exists(path))
        return path;
    QDir().mkpath(folder);
    const QString building = path + QStringLiteral(".part");
    QFile::remove(building);
    // sqlite3_open creates the empty file; it is closed again at once, so the schema can then be
    // made through the program's own connection.
    sqlite3* handle = nullptr;
    // The program never creates a database file itself: it is made here first.
    sqlite3_open(building.toUtf8().constData(), &handle);
    sqlite3_close(handle);
    {
        // The connection is closed at the end of this block, before the raw handle opens the file
        // to write the records.
        db::Connection connection;
        db::ConnectionSettings settings;
        settings.database = building;
        connection.open(settings);
        data::createSchema(connection);
        data::seedSchema(connection);
    }
    // Opening without SQLITE_OPEN_CREATE works because the file already exists at this point.
    sqlite3_open_v2(building.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
    // One transaction around all 300,000 inserts, so SQLite commits once instead of once per row.
    sqlite3_exec(handle, "begin", nullptr, nullptr, nullptr);
    const QDate today = QDate::currentDate();
    for (const EventTable& table : Tables) {
        sqlite3_stmt* insert = nullptr;
        const QByteArray statement = sqliteInsert(table);
        sqlite3_prepare_v2(handle, statement.constData(), -1, &insert, nullptr);
        for (int i = 0; i < EventRecords; ++i) {
            // For i = 12345 the code is SB-12345 and the date 345 days back; i = 20000 wraps to
            // SB-00000, so 20000 pieces of equipment get five records in each table.
            const QByteArray code =
                QStringLiteral("SB-%1").arg(i % 20000, 5, 10, QLatin1Char('0')).toUtf8();
            const QByteArray name = QStringLiteral("设备%1").arg(i % 20000).toUtf8();
            const QByteArray date =
                today.addDays(-(i % DaysCovered)).toString(Qt::ISODate).toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since these QByteArrays are destroyed
            // at the end of each iteration.
            sqlite3_bind_text(insert, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, date.constData(), int(date.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            // reset lets the same prepared statement run again with the next record's bindings.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
    }
    sqlite3_exec(handle, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(handle);
    // Only now does the file get the name that the existence check above looks for.
    QFile::rename(building, path);
    return path;
}

// The same records in a new register on the PostgreSQL server; nullopt after printing why.
std::optional<db::ConnectionSettings> postgresEventDatabase(const db::ConnectionSettings& server)
{
    // A count of 0 makes the register without sample equipment, so the event tables hold only the
    // records added below.
    auto settings = postgresRegister(server, QStringLiteral("eqbench_events"), 0);
    if (!settings)
        return std::nullopt;
    try {
        db::Connection connection;
        connection.open(*settings);
        // Each table is filled by one statement that runs entirely on the server, so no rows cross
        // the connection.
        for (const EventTable& table : Tables)
            connection.exec(postgresInsert(table));
        // analyze gives the planner statistics for the new rows before any timing.
        for (const EventTable& table : Tables)
            connection.exec(QStringLiteral("analyze ") + QLatin1String(table.table));
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "the event records were not made: %s\n", qUtf8Printable(e.message()));
        return std::nullopt;
    }
    return settings;
}

// Maps an event kind to its register window, created without a parent and owned by the returned
// pointer.
std::unique_ptr<events::EventRegister> makeRegister(events::EventKind kind)
{
    switch (kind) {
    case events::EventKind::Maintenance: return std::make_unique<events::TfrmWXrecGL>(nullptr);
    case events::EventKind::Transfer: return std::make_unique<events::TfrmDBrecGL>(nullptr);
    case events::EventKind::Acceptance: return std::make_unique<events::TfrmYSrecGL>(nullptr);
    }
    return nullptr;
}

} // namespace

namespace {

// Times each register on one backend. A row mismatch fails that table but the remaining tables are
// still measured, and false is returned only at the end.
bool openRegisters(const db::ConnectionSettings& settings)
{
    data::TdmData dm;
    data::dmData = &dm;
    dm.ADOcnn.open(settings);
    dm.IsConnected = true;
    const StatementFloor floor = statementFloor(settings);

    // Last month, whole.
    const QDate firstOfThisMonth = QDate::currentDate().addDays(1 - QDate::currentDate().day());
    // On the 15th of March, for example, the first of this month is 1 March, from is 1 February
    // and to is the last day of February.
    const QDate from = firstOfThisMonth.addMonths(-1);
    const QDate to = firstOfThisMonth.addDays(-1);
    bool ok = true;
    for (const EventTable& table : Tables) {
        std::unique_ptr<events::EventRegister> window = makeRegister(table.kind);
        // FormShow runs before the dates are set, so the pickers end up holding the measured
        // month.
        window->FormShow();
        window->dtpFromDate->setDate(from);
        window->dtpToDate->setDate(to);

        // The filter carries the same range as the pickers; registerListSql turns it into the
        // statement the floor runs.
        events::RegisterFilter filter;
        filter.fromDate = from;
        filter.toDate = to;
        filter.searchColumn = 0;
        filter.listType = 0;
        const QByteArray statement =
            dm.ADOcnn.dialect().translate(events::registerListSql(table.kind, filter)).toUtf8();
        FloorResult floorRows;
        const double floorMs = medianMs([&] { floorRows = floor(statement); });
        const double ours = medianMs([&] { window->RefreshRecordList(); });
        // A mismatch skips the figure for this table, since the two did not list the same rows.
        if (window->QryTable.recordCount() != floorRows.rows) {
            std::fprintf(stderr, "the %s register lists %d rows, its statement %d\n", table.label,
                         window->QryTable.recordCount(), floorRows.rows);
            ok = false;
            continue;
        }
        printLine(QStringLiteral("register open %1 100k %2 (%3 rows)")
                      .arg(QString::fromLatin1(table.label), backendLabel(settings))
                      .arg(floorRows.rows),
                  ours, "ms", floorMs);
    }
    data::dmData = nullptr;
    return ok;
}

} // namespace

// The SQLite file is built in, or reused from, folder. The PostgreSQL copy is made and measured
// only when a server is given and SQLite passed.
bool benchRegisterOpen(const QString& folder, const std::optional<db::ConnectionSettings>& server)
{
    db::ConnectionSettings sqlite;
    sqlite.database = eventDatabase(folder);
    if (!openRegisters(sqlite))
        return false;
    if (!server)
        return true;
    const auto postgres = postgresEventDatabase(*server);
    return postgres && openRegisters(*postgres);
}

} // namespace bench
