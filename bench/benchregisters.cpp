#include "benchregisters.h"

#include "benchtiming.h"
#include "datetickedit.h"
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

constexpr int EventRecords = 100000;
constexpr int DaysCovered = 1000; // about 100 records a day

struct EventTable
{
    const char* insert;
    events::EventKind kind;
    const char* label;
};

const EventTable Tables[] = {
    {"insert into t_wxREC(F_SETcode,F_SETname,F_WXdate,F_WXtype,F_WXfactory,F_memo1,F_XFdate,"
     "F_WXprice,F_STemp,F_PZemp,F_WXstatus) values(?1,?2,?3,'大修','机修车间','漏油，更换密封',"
     "?3,1250.5,'张三','李四','已修复')",
     events::EventKind::Maintenance, "maintenance"},
    {"insert into t_dbREC(F_SETcode,F_SETname,F_DBdate,F_DBreason,F_OldDept,F_OldAddress,"
     "F_OldEmp,F_NewDept,F_NewAddress,F_NewEmp,F_PZemp) values(?1,?2,?3,'生产调整',"
     "'\\\\生产部\\\\一车间','一号厂房','张三','\\\\生产部\\\\二车间','二号厂房','王五','李四')",
     events::EventKind::Transfer, "transfer"},
    {"insert into t_ysREC(F_SETcode,F_SETname,F_YSdate,F_OldStatus,F_NewStatus,F_YSemp,F_memo1) "
     "values(?1,?2,?3,'待验收','在用','赵六','外观完好，试运行正常')",
     events::EventKind::Acceptance, "acceptance"},
};

// A register database with 100k records in each event table, dated over the last 1000 days.
QString eventDatabase(const QString& folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("events-100k.db"));
    if (QFile::exists(path))
        return path;
    QDir().mkpath(folder);
    const QString building = path + QStringLiteral(".part");
    QFile::remove(building);
    sqlite3* handle = nullptr;
    // The program never creates a database file itself: it is made here first.
    sqlite3_open(building.toUtf8().constData(), &handle);
    sqlite3_close(handle);
    {
        db::Connection connection;
        db::ConnectionSettings settings;
        settings.database = building;
        connection.open(settings);
        data::createSchema(connection);
        data::seedSchema(connection);
    }
    sqlite3_open_v2(building.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(handle, "begin", nullptr, nullptr, nullptr);
    const QDate today = QDate::currentDate();
    for (const EventTable& table : Tables) {
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(handle, table.insert, -1, &insert, nullptr);
        for (int i = 0; i < EventRecords; ++i) {
            const QByteArray code =
                QStringLiteral("SB-%1").arg(i % 20000, 5, 10, QLatin1Char('0')).toUtf8();
            const QByteArray name = QStringLiteral("设备%1").arg(i % 20000).toUtf8();
            const QByteArray date =
                today.addDays(-(i % DaysCovered)).toString(Qt::ISODate).toUtf8();
            sqlite3_bind_text(insert, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, date.constData(), int(date.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
    }
    sqlite3_exec(handle, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(handle);
    QFile::rename(building, path);
    return path;
}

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

bool benchRegisterOpen(const QString& folder)
{
    const QString path = eventDatabase(folder);
    data::TdmData dm;
    data::dmData = &dm;
    db::ConnectionSettings settings;
    settings.database = path;
    dm.ADOcnn.open(settings);
    dm.IsConnected = true;

    // Last month, whole.
    const QDate firstOfThisMonth = QDate::currentDate().addDays(1 - QDate::currentDate().day());
    const QDate from = firstOfThisMonth.addMonths(-1);
    const QDate to = firstOfThisMonth.addDays(-1);
    bool ok = true;
    for (const EventTable& table : Tables) {
        std::unique_ptr<events::EventRegister> window = makeRegister(table.kind);
        window->FormShow();
        window->dtpFromDate->setDate(from);
        window->dtpToDate->setDate(to);

        events::RegisterFilter filter;
        filter.fromDate = from;
        filter.toDate = to;
        filter.searchColumn = 0;
        filter.listType = 0;
        const QByteArray statement =
            dm.ADOcnn.dialect().translate(events::registerListSql(table.kind, filter)).toUtf8();
        sqlite3* handle = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
        FloorResult floorRows;
        const double floor = medianMs([&] { floorRows = stepWithCApi(handle, statement); });
        sqlite3_close(handle);

        const double ours = medianMs([&] { window->RefreshRecordList(); });
        if (window->QryTable.recordCount() != floorRows.rows) {
            std::fprintf(stderr, "the %s register lists %d rows, its statement %d\n", table.label,
                         window->QryTable.recordCount(), floorRows.rows);
            ok = false;
            continue;
        }
        printLine(QStringLiteral("register open %1 100k (%2 rows)")
                      .arg(QString::fromLatin1(table.label))
                      .arg(floorRows.rows),
                  ours, "ms", floor);
    }
    data::dmData = nullptr;
    return ok;
}

} // namespace bench
