/*
 * Checks the exact statement text that events::registerListSql builds from a RegisterFilter for a
 * register page, and that events::statisticsListSql builds from a map of control names to texts.
 * Each _data method lays out a table of kind, input and expected SQL. The matching test fetches
 * one row and compares the built string with it, so any change of spacing, case or clause order in
 * either builder fails a row. The filter helper and the two dates only shorten the rows.
 */
#include "tst_eventsql.h"

#include "eventsql.h"

#include <QTest>

using namespace Qt::StringLiterals;
using events::EventKind;
using events::RegisterFilter;

// QTest columns of these types are stored in QVariant, so both types must be declared as metatypes
// for addColumn and QFETCH to compile.
Q_DECLARE_METATYPE(events::EventKind)
Q_DECLARE_METATYPE(events::RegisterFilter)

namespace {

// Column and list type default to -1, which leaves that part out. With column -1, search text adds
// nothing, as the second row shows.
RegisterFilter filter(std::optional<QDate> from, std::optional<QDate> to, int column = -1,
                      const QString& text = {}, int listType = -1,
                      std::optional<QString> value = std::nullopt)
{
    RegisterFilter f;
    f.fromDate = from;
    f.toDate = to;
    f.searchColumn = column;
    f.searchText = text;
    f.listType = listType;
    f.listValue = value;
    return f;
}

// Bounds of the default range; the expected SQL writes them as quoted ISO dates.
const QDate May1(2024, 5, 1);
const QDate May31(2024, 5, 31);

} // namespace

void TstEventSql::registerSql_data()
{
    QTest::addColumn<EventKind>("kind");
    QTest::addColumn<RegisterFilter>("filter");
    QTest::addColumn<QString>("sql");

    // Every register statement starts with where (1=1), so each criterion can be appended as "and
    // ...", and it ends with order by F_ID.
    QTest::newRow("maintenance, the default range")
        << EventKind::Maintenance << filter(May1, May31)
        << u"select * from T_wxREC where (1=1) and F_WXdate >= '2024-05-01' "
           "and F_WXdate <= '2024-05-31' order by F_ID"_s;
    QTest::newRow("no dates, no column: the text filters nothing")
        << EventKind::Maintenance << filter({}, {}, -1, u"泵"_s)
        << u"select * from T_wxREC where (1=1) order by F_ID"_s;
    // Choosing a column appends its piece even with empty text, giving like '%%'. Through isNull,
    // that matches every row, nulls included.
    QTest::newRow("a column with empty text still appends its piece")
        << EventKind::Maintenance << filter({}, May31, 4)
        << u"select * from T_wxREC where (1=1) and F_WXdate <= '2024-05-31' "
           "and isNull(F_memo3,'') like '%%' order by F_ID"_s;
    // The text is trimmed and only the single quote is escaped, by doubling. "  O'Brien_5% "
    // becomes '%O''Brien_5%%', and the user's % and _ keep their wildcard meaning.
    QTest::newRow("quotes are doubled, % and _ stay patterns, text trimmed")
        << EventKind::Maintenance << filter({}, {}, 1, u"  O'Brien_5% "_s)
        << u"select * from T_wxREC where (1=1) and isNull(F_SETname,'') like "
           "'%O''Brien_5%%' order by F_ID"_s;
    // A list type with a value adds an equality test. The run of spaces before = differs per list
    // type and is part of the expected text, so the builder's spacing must stay exactly as it is.
    QTest::newRow("maintenance list page: status")
        << EventKind::Maintenance << filter(May1, {}, -1, {}, 4, u"待修"_s)
        << u"select * from T_wxREC where (1=1) and F_WXdate >= '2024-05-01' "
           "and isNull(F_WXstatus,'')  = '待修' order by F_ID"_s;
    QTest::newRow("maintenance list page: a value with a quote")
        << EventKind::Maintenance << filter({}, {}, -1, {}, 0, u"大'修"_s)
        << u"select * from T_wxREC where (1=1) and isNull(F_wxtype,'')    = '大''修' "
           "order by F_ID"_s;
    // The C++ literal holds two backslashes and the SQL keeps both unchanged. The search piece
    // comes after the dates and before the list-page piece.
    QTest::newRow("transfer: search and list page together")
        << EventKind::Transfer << filter(May1, May31, 5, u"\\\\三车间"_s, 0, u"李四"_s)
        << u"select * from T_dbREC where (1=1) and F_DBdate >= '2024-05-01' "
           "and F_DBdate <= '2024-05-31' and isNull(F_NewDept,'') like '%\\\\三车间%' "
           "and isNull(F_PZemp,'')  = '李四' order by F_ID"_s;
    QTest::newRow("transfer: new place and remarks columns")
        << EventKind::Transfer << filter({}, {}, 6, u"库"_s, 2, u"王五"_s)
        << u"select * from T_dbREC where (1=1) and isNull(F_NewAddress,'') like '%库%' "
           "and isNull(F_NewEmp,'') = '王五' order by F_ID"_s;
    QTest::newRow("transfer: remarks column")
        << EventKind::Transfer << filter({}, {}, 7, u"急"_s)
        << u"select * from T_dbREC where (1=1) and isNull(F_memo2,'') like '%急%' "
           "order by F_ID"_s;
    // For acceptance, search column 2 is F_memo1 and list type 2 is F_YSemp.
    QTest::newRow("acceptance: acceptor")
        << EventKind::Acceptance << filter(May1, May31, 2, u"合格"_s, 2, u"赵六"_s)
        << u"select * from T_ysREC where (1=1) and F_YSdate >= '2024-05-01' "
           "and F_YSdate <= '2024-05-31' and isNull(F_memo1,'') like '%合格%' "
           "and isNull(F_YSemp,'')     = '赵六' order by F_ID"_s;
}

void TstEventSql::registerSql()
{
    QFETCH(EventKind, kind);
    QFETCH(RegisterFilter, filter);
    QFETCH(QString, sql);
    QCOMPARE(events::registerListSql(kind, filter), sql);
}

// Keys are names of form controls. The expected text fixes the table case, "Where", "Order By" and
// the trailing space.
void TstEventSql::statisticsSql_data()
{
    QTest::addColumn<EventKind>("kind");
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<QString>("sql");

    QTest::newRow("maintenance, nothing given")
        << EventKind::Maintenance << QVariantMap{}
        << u"select * from t_WXrec Where (1=1) Order By F_WXdate,F_XFdate "_s;
    // QVariantMap sorts by key whatever order the rows are written in, so the clause order proves
    // the builder follows its own fixed sequence. Dates use >= and <=. Type, status, people and
    // factory match as prefixes (Like 'x%'), while name and remarks match anywhere (Like '%x%').
    QTest::newRow("maintenance, every criterion, in statement order")
        << EventKind::Maintenance
        << QVariantMap{{u"edtMemo2"_s, u"换"_s},           {u"edtMemo1"_s, u"漏"_s},
                       {u"cbbPZemp"_s, u"李"_s},           {u"cbbWXfactory"_s, u"沪"_s},
                       {u"cbbSTemp"_s, u"张"_s},           {u"edtSETname"_s, u"泵"_s},
                       {u"cbbWXstatus"_s, u"已"_s},        {u"cbbWXtype"_s, u"大"_s},
                       {u"dtpToDate1"_s, u"2024-06-30"_s}, {u"dtpFromDate1"_s, u"2024-06-01"_s},
                       {u"dtpToDate"_s, u"2024-05-31"_s},  {u"dtpFromDate"_s, u"2024-05-01"_s}}
        << u"select * from t_WXrec Where (1=1) and F_WXdate >= '2024-05-01' "
           "and F_WXdate <= '2024-05-31' and F_XFdate >= '2024-06-01' "
           "and F_XFdate <= '2024-06-30' And isNull(F_WXtype,'') Like '大%' "
           "And isNull(F_WXstatus,'') Like '已%' and isNull(F_SETname,'') Like '%泵%' "
           "And isNull(F_STemp,'') Like '张%' and isNull(F_WXfactory,'') Like '沪%' "
           "And isNull(F_PZemp,'') Like '李%' and isNull(F_memo1,'') Like '%漏%' "
           "and isNull(F_memo2,'') Like '%换%' Order By F_WXdate,F_XFdate "_s;
    // Three spaces trim to empty and add no criterion. " a'b%_ " trims to a'b%_, and its quote is
    // doubled, giving '%a''b%_%'.
    QTest::newRow("blank text is no criterion; quotes doubled; text trimmed")
        << EventKind::Maintenance
        << QVariantMap{{u"cbbWXtype"_s, u"   "_s}, {u"edtSETname"_s, u" a'b%_ "_s}}
        << u"select * from t_WXrec Where (1=1) and isNull(F_SETname,'') Like '%a''b%_%' "
           "Order By F_WXdate,F_XFdate "_s;
    // Departments match by prefix with both backslashes kept, the new place matches anywhere, and
    // transfers sort only by F_DBdate.
    QTest::newRow("transfer, departments by prefix, places anywhere")
        << EventKind::Transfer
        << QVariantMap{{u"edtOLDdept"_s, u"\\\\一车间"_s},
                       {u"edtNewAddress"_s, u"库"_s},
                       {u"cbbNewEmp"_s, u"王"_s},
                       {u"dtpFromDate"_s, u"2024-05-01"_s}}
        << u"select * from t_DBrec Where (1=1) and F_DBdate >= '2024-05-01' "
           "And isNull(F_OLDdept,'') Like '\\\\一车间%' And isNull(F_NewEmp,'') Like '王%' "
           "And isNull(F_NewAddress,'') Like '%库%' Order By F_DBdate "_s;
    QTest::newRow("acceptance, statuses and remarks")
        << EventKind::Acceptance
        << QVariantMap{{u"edtMemo1"_s, u"好"_s},
                       {u"cbbNewStatus"_s, u"合格"_s},
                       {u"cbbOLDstatus"_s, u"待"_s},
                       {u"dtpToDate"_s, u"2024-05-31"_s}}
        << u"select * from t_YSrec Where (1=1) and F_YSdate <= '2024-05-31' "
           "And isNull(F_OLDstatus,'') Like '待%' And isNull(F_NewStatus,'') Like '合格%' "
           "and isNull(F_memo1,'') Like '%好%' Order By F_YSdate "_s;
}

void TstEventSql::statisticsSql()
{
    QFETCH(EventKind, kind);
    QFETCH(QVariantMap, values);
    QFETCH(QString, sql);
    // statisticsListSql takes QString values, while the table column holds a QVariantMap so the
    // rows can be written inline. Each value is converted with toString before the call.
    QMap<QString, QString> texts;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        texts.insert(it.key(), it.value().toString());
    QCOMPARE(events::statisticsListSql(kind, texts), sql);
}
