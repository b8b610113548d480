/*
 * Tests the statistics window TfrmCltStatCx and reports::statisticsSql over a five-piece register.
 * init inserts that register into a fresh database before every test, and cleanup tears it down.
 * Helpers set the window's controls as a user would and read its result as sorted "name:count"
 * lines. Modal dialogs are answered through ScopedModalHandler, so previews can be counted and
 * read. The tests check the statement for every combination of criteria, the groups counted, which
 * control changes run the statement, footers, titles, pie slices and legend layout, and printing
 * through the grid printer, the chart and a template.
 */
#include "tst_statistics.h"

#include "catalogue.h"
#include "chartlegend.h"
#include "datetickedit.h"
#include "dberror.h"
#include "dbgrideh.h"
#include "dmdata.h"
#include "frmcltstatcx.h"
#include "gridprint.h"
#include "gridprinter.h"
#include "modalrunner.h"
#include "previewdialog.h"
#include "schema.h"
#include "scriptedmessages.h"
#include "testdb.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;
using reports::StatCriteria;
using reports::TfrmCltStatCx;

namespace {

// The date range most criteria use. The register's dates of 2024-05-10, 05-15 and 05-20 fall
// inside it; 2024-04-30 and 1900-08-14 fall outside.
const QDate MayFirst(2024, 5, 1);
const QDate MayLast(2024, 5, 31);

// One row of SETs. dept and user are QVariants so that a row can store NULL as well as an empty
// string.
struct Equipment
{
    QString type;
    QVariant dept; // a null QVariant stores NULL
    QString status;
    QVariant user;
    double originValue;
    double otherCosts;
    // The total is the sum of the two costs in every row, for example 1000 + 50 = 1050.
    double total;
    QString beginDate;
    // 0 enables the piece. The statements without disabled pieces keep rows where
    // isNull(F_useFlag,0) = 0, so the last row, with 1, counts only when disabled pieces are
    // included.
    int useFlag;
};

// Two categories with a sub-category, departments with a sub-department, an empty and a missing
// department, a piece without a start-of-use date and a disabled piece.
const Equipment Register[] = {
    {u"\\机械\\泵类"_s, u"\\生产部"_s, u"在用"_s, u"张三"_s, 1000, 50, 1050, u"2024-05-10"_s, 0},
    {u"\\机械\\泵类"_s, u"\\生产部\\一车间"_s, u"在用"_s, u"李四"_s, 500, 0, 500, u"2024-05-20"_s,
     0},
    {u"\\机械"_s, u""_s, u"维修"_s, u"张三"_s, 250.5, 10, 260.5, u"2024-04-30"_s, 0},
    {u"\\机床"_s, QVariant(), u"在用"_s, QVariant(), 2000, 100, 2100, u"1900-08-14"_s, 0},
    {u"\\机床"_s, u"\\生产部"_s, u"报废"_s, u"李四"_s, 300, 0, 300, u"2024-05-15"_s, 1},
};

// Every piece gets the same code 'SB'; the tests group and count by other columns, so the code
// does not matter. Values are bound by name, and a null QVariant binds NULL.
void insertRegister()
{
    for (const Equipment& e : Register) {
        db::Params p;
        p.set(u"type"_s, e.type);
        p.set(u"dept"_s, e.dept);
        p.set(u"status"_s, e.status);
        p.set(u"user"_s, e.user);
        p.set(u"origin"_s, e.originValue);
        p.set(u"sz1"_s, e.otherCosts);
        p.set(u"total"_s, e.total);
        // The ISO text becomes a QDate before binding.
        p.set(u"begin"_s, QDate::fromString(e.beginDate, Qt::ISODate));
        p.set(u"flag"_s, e.useFlag);
        data::dmData->ADOcnn.exec(
            u"insert into SETs(F_code,F_type,F_useDept,F_useStatus,F_useEmp,F_OriginValue,"
            "F_SZ1,F_totalPrice,F_beginDate,F_useFlag) values('SB',:type,:dept,:status,:user,"
            ":origin,:sz1,:total,:begin,:flag)"_s,
            p);
    }
}

// A std::nullopt only clears the tick and leaves the picker's date as it was.
void setPicker(widgets::DateTickEdit* picker, std::optional<QDate> date)
{
    if (date)
        picker->setDate(*date);
    picker->setTicked(date.has_value());
}

// Sets the controls (each change of a date picker runs the statement, as a user's would).
void setCriteria(TfrmCltStatCx& w, int grouping, std::optional<QDate> from, std::optional<QDate> to,
                 bool includeDisabled)
{
    // The box goes first because changing it runs nothing by itself (see runTriggers). The pickers
    // and the list, whose changes do run the statement, then run it with the box already set.
    w.CheckBox1->setChecked(includeDisabled);
    setPicker(w.dtpfromDate, from);
    setPicker(w.dtptoDate, to);
    w.ListBox1->setCurrentRow(grouping);
}

// The result as "name:count", sorted, so the groups compare whatever order the database chose.
QStringList groupsShown(const TfrmCltStatCx& w)
{
    // Empty until the window has run its statement, thanks to the isOpen() guard. A group with an
    // empty or NULL name shows as ":1".
    QStringList out;
    const db::Dataset& q = *w.QryTable;
    for (int row = 0; q.isOpen() && row < q.recordCount(); ++row)
        out.append(q.cell(row, q.fieldIndex(u"F_name"_s)).asString() + u':'
                   + q.cell(row, q.fieldIndex(u"F_num"_s)).asString());
    out.sort();
    return out;
}

QStringList sliceLabels(const TfrmCltStatCx& w)
{
    QStringList out;
    // Each slice as "label=value", where the value is the group's count, for example "生产部
    // 25.0%=1".
    for (const QPieSlice* slice : w.Series1()->slices())
        out.append(slice->label() + u'=' + QString::number(slice->value()));
    out.sort();
    return out;
}

// Calls FormShow without showing the window. As opening shows, nothing is run until the user asks.
std::unique_ptr<TfrmCltStatCx> openWindow()
{
    auto w = std::make_unique<TfrmCltStatCx>();
    w->FormShow();
    return w;
}

// A statistics template: the two memos in the title, one line per group from "frxDM".
void writeTemplate(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The report title carries Memo1 and Memo2. The master band repeats over "frxDM" with the
    // group's F_name and F_num, so a preview reads title, grouping, then a name and a count per
    // group.
    file.write(R"(<?xml version="1.0"?>
<report version="1">
  <page paperWidth="210" paperHeight="297" orientation="portrait"/>
  <reportTitle name="ReportTitle1" height="20">
    <memo name="Memo1" x="0" y="0" width="150" height="8" text="标题"/>
    <memo name="Memo2" x="0" y="10" width="60" height="8" text="方式"/>
  </reportTitle>
  <masterData name="MasterData1" height="6" dataset="frxDM">
    <memo name="Name" x="0" y="0" width="60" height="6" text="[frxDM.&quot;F_name&quot;]"/>
    <memo name="Num" x="60" y="0" width="20" height="6" text="[frxDM.&quot;F_num&quot;]"/>
  </masterData>
</report>
)");
}

// Collects the text items of every page in page and item order, dropping items of any other kind.
QStringList pageTexts(const report::PreparedReport& prepared)
{
    QStringList out;
    for (const report::PreparedPage& page : prepared.pages)
        for (const report::DisplayItem& item : page.items)
            if (item.kind == report::DisplayItem::Text)
                out.append(item.text);
    return out;
}

} // namespace

TstStatistics::TstStatistics() = default;
TstStatistics::~TstStatistics() = default;

// Runs before every test, so each test starts from the same five pieces in a new database. A
// database error during setup fails the test with its message.
void TstStatistics::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_dm = std::make_unique<data::TdmData>();
    // Set before insertRegister, which inserts through data::dmData.
    data::dmData = m_dm.get();
    try {
        m_dm->ADOcnn.open(eqtest::freshDatabase(*m_dir));
        data::createSchema(m_dm->ADOcnn);
        insertRegister();
    } catch (const db::DbError& e) {
        QFAIL(qPrintable(e.message()));
    }
    m_dm->IsConnected = true;
}

// Resets the template folder that templatePrint and templateMissing change. The module goes before
// the folder that holds its database.
void TstStatistics::cleanup()
{
    reports::setTemplateFolder({});
    m_dm.reset();
    m_dir.reset();
}

// Sixteen rows: four groupings times four date combinations, where bit 0 of dates adds the
// from-date and bit 1 the to-date. For example g = 1 and dates = 0 gives disabled = true, so the
// expected text is the department select followed directly by "group by F_useDept".
void TstStatistics::statements_data()
{
    QTest::addColumn<int>("grouping");
    QTest::addColumn<bool>("from");
    QTest::addColumn<bool>("to");
    QTest::addColumn<bool>("includeDisabled");
    QTest::addColumn<QString>("expected");

    // Each clause ends in a space, so plain concatenation keeps the words apart.
    const QString selects[] = {
        u"select F_type as F_name,count(*) as F_num,sum(F_OriginValue) as F_OriginValue, "
        "sum(F_SZ1) as F_SZ1,sum(F_totalPrice) as F_totalPrice from SETs where (1=1) "_s,
        u"select F_useDept as F_name,count(*) as F_num,sum(F_OriginValue) as F_OriginValue, "
        "sum(F_SZ1) as F_SZ1,sum(F_totalPrice) as F_totalPrice from SETs where (1=1) "_s,
        u"select F_useStatus as F_name,count(*) as F_num,sum(F_OriginValue) as F_OriginValue, "
        "sum(F_SZ1) as F_SZ1,sum(F_totalPrice) as F_totalPrice from SETs where (1=1) "_s,
        u"select F_useEmp as F_name,count(*) as F_num,sum(F_OriginValue) as F_OriginValue, "
        "sum(F_SZ1) as F_SZ1,sum(F_totalPrice) as F_totalPrice from SETs where (1=1) "_s,
    };
    const QString groupBys[] = {u"group by F_type"_s, u"group by F_useDept"_s,
                                u"group by F_useStatus"_s, u"group by F_useEmp"_s};
    const QString fromText = u"and f_begindate >= '2024-05-01' "_s;
    const QString toText = u"and f_begindate <= '2024-05-31' "_s;
    const QString enabledOnly = u"and isNull(F_useFlag,0) = 0 "_s;
    const char* const names[] = {"type", "dept", "status", "user"};
    for (int g = 0; g < 4; ++g) {
        for (int dates = 0; dates < 4; ++dates) {
            const bool from = dates & 1;
            const bool to = dates & 2;
            // The include-disabled box alternates, so each grouping meets both of its states.
            const bool disabled = (g + dates) % 2 == 1;
            QTest::addRow("%s from=%d to=%d disabled=%d", names[g], from, to, disabled)
                << g << from << to << disabled
                << selects[g] + (from ? fromText : QString()) + (to ? toText : QString())
                       + (disabled ? QString() : enabledOnly) + groupBys[g];
        }
    }
}

// The criteria are given twice: built by hand for reports::statisticsSql, and through the window's
// controls and its Criteria(). Both must give the same text.
void TstStatistics::statements()
{
    QFETCH(int, grouping);
    QFETCH(bool, from);
    QFETCH(bool, to);
    QFETCH(bool, includeDisabled);
    QFETCH(QString, expected);

    StatCriteria criteria;
    criteria.grouping = grouping;
    if (from)
        criteria.from = MayFirst;
    if (to)
        criteria.to = MayLast;
    criteria.includeDisabled = includeDisabled;
    QCOMPARE(reports::statisticsSql(criteria), expected);

    // The window builds the same statement from its controls.
    auto w = openWindow();
    setCriteria(*w, grouping, from ? std::optional(MayFirst) : std::nullopt,
                to ? std::optional(MayLast) : std::nullopt, includeDisabled);
    QCOMPARE(reports::statisticsSql(w->Criteria()), expected);
}

// Traced over the register: with no dates and disabled pieces left out, the departments are 生产部,
// 一车间, an empty string and NULL. The last two are separate groups that both print an empty name.
// Including the disabled piece adds it to 生产部, giving 2.
void TstStatistics::groups_data()
{
    QTest::addColumn<int>("grouping");
    QTest::addColumn<std::optional<QDate>>("from");
    QTest::addColumn<std::optional<QDate>>("to");
    QTest::addColumn<bool>("includeDisabled");
    QTest::addColumn<QStringList>("expected");

    const std::optional<QDate> none;
    // Equipment without a start-of-use date falls outside a range with a from-date only.
    QTest::newRow("category, both dates") << 0 << std::optional(MayFirst) << std::optional(MayLast)
                                          << false << QStringList{u"\\机械\\泵类:2"_s};
    QTest::newRow("category, no dates: a sub-category is a group of its own")
        << 0 << none << none << false
        << QStringList{u"\\机床:1"_s, u"\\机械:1"_s, u"\\机械\\泵类:2"_s};
    // A to-date of 05-15 with no from-date keeps 05-10, 04-30 and 1900-08-14 and drops 05-20, so
    // each category counts one.
    QTest::newRow("category, to-date only counts the undated")
        << 0 << none << std::optional(QDate(2024, 5, 15)) << false
        << QStringList{u"\\机床:1"_s, u"\\机械:1"_s, u"\\机械\\泵类:1"_s};
    QTest::newRow("category, from-date only")
        << 0 << std::optional(MayFirst) << none << false << QStringList{u"\\机械\\泵类:2"_s};
    QTest::newRow("department, empty and missing ones have empty names")
        << 1 << none << none << false
        << QStringList{u":1"_s, u":1"_s, u"\\生产部:1"_s, u"\\生产部\\一车间:1"_s};
    QTest::newRow("department, disabled included")
        << 1 << none << none << true
        << QStringList{u":1"_s, u":1"_s, u"\\生产部:2"_s, u"\\生产部\\一车间:1"_s};
    QTest::newRow("status, both dates, disabled included")
        << 2 << std::optional(MayFirst) << std::optional(MayLast) << true
        << QStringList{u"在用:2"_s, u"报废:1"_s};
    QTest::newRow("user, no dates")
        << 3 << none << none << false << QStringList{u":1"_s, u"张三:2"_s, u"李四:1"_s};
}

// RefreshStatistics runs the statement explicitly, because setCriteria changes nothing when a
// control already holds its value. The chart then has one slice per group.
void TstStatistics::groups()
{
    QFETCH(int, grouping);
    QFETCH(std::optional<QDate>, from);
    QFETCH(std::optional<QDate>, to);
    QFETCH(bool, includeDisabled);
    QFETCH(QStringList, expected);

    auto w = openWindow();
    setCriteria(*w, grouping, from, to, includeDisabled);
    w->RefreshStatistics();
    QCOMPARE(groupsShown(*w), expected);
    QCOMPARE(w->Series1()->count(), expected.size());
}

// Follows the opening defaults, which tick the from-date at the first of the current month,
// through each control that runs the statement. With the status grouping and only the to-date of
// May 31: 在用 gets rows 1, 2 and 4, 维修 gets row 3, and the box then lets in the disabled 报废 piece.
void TstStatistics::runTriggers()
{
    auto w = openWindow();
    QVERIFY(!w->QryTable->isOpen()); // nothing runs before the user asks

    // "查询" with no grouping chosen takes the first one; nothing began this month.
    w->btnCX->click();
    QCOMPARE(w->ListBox1->currentRow(), 0);
    // btnCX chose the first grouping, and the grid's first column took its caption.
    QCOMPARE(w->DBGridEh1->column(0).caption, u"设备类型"_s);
    QVERIFY(w->QryTable->isOpen());
    QCOMPARE(groupsShown(*w), QStringList());

    // Every change of a date runs it.
    w->dtpfromDate->setDate(MayFirst);
    QCOMPARE(groupsShown(*w), QStringList{u"\\机械\\泵类:2"_s});
    w->dtptoDate->setDate(QDate(2024, 5, 15));
    QCOMPARE(groupsShown(*w), QStringList{u"\\机械\\泵类:1"_s});
    w->dtptoDate->setDate(MayLast);

    // A click on a grouping runs it.
    w->ListBox1->setCurrentRow(2);
    QCOMPARE(groupsShown(*w), QStringList{u"在用:2"_s});

    // Clearing a date box runs it again (and lets in the piece without a start-of-use date).
    w->dtpfromDate->setTicked(false);
    QCOMPARE(groupsShown(*w), (QStringList{u"在用:3"_s, u"维修:1"_s}));

    // The include-disabled box waits for the next run.
    w->CheckBox1->setChecked(true);
    QCOMPARE(groupsShown(*w), (QStringList{u"在用:3"_s, u"维修:1"_s}));
    w->btnCX->click();
    QCOMPARE(groupsShown(*w), (QStringList{u"在用:3"_s, u"报废:1"_s, u"维修:1"_s}));
}

// By status, with no dates and disabled pieces included, all five pieces fall into three groups.
// The footers add them up: 1000 + 500 + 250.5 + 2000 + 300 = 4050.5 shows as "4,050.50", and the
// other costs 50 + 10 + 100 = 160.
void TstStatistics::footerTotals()
{
    auto w = openWindow();
    setCriteria(*w, 2, std::nullopt, std::nullopt, true);
    w->RefreshStatistics();
    QCOMPARE(w->QryTable->recordCount(), 3);

    const QStringList footers{w->DBGridEh1->footerText(0), w->DBGridEh1->footerText(1),
                              w->DBGridEh1->footerText(2), w->DBGridEh1->footerText(3),
                              w->DBGridEh1->footerText(4)};
    QCOMPARE(footers,
             (QStringList{u"合  计"_s, u"5"_s, u"4,050.50"_s, u"160.00"_s, u"4,210.50"_s}));
    // Each total is the sum of the groups as the grid shows them.
    for (int column = 1; column < 5; ++column) {
        double sum = 0;
        for (int row = 0; row < w->QryTable->recordCount(); ++row)
            sum += w->QryTable
                       ->cell(row, w->QryTable->fieldIndex(w->DBGridEh1->column(column).fieldName))
                       .asFloat();
        QCOMPARE(footers.at(column),
                 grid::formatValue(sum, w->DBGridEh1->column(column).displayFormat));
    }
}

// Before any grouping the first column and the chart carry their defaults. Choosing a grouping
// renames both. By department, the four groups each hold one of four pieces, so each slice reads
// 25.0%. The slice shows the text after the last backslash, and an empty or NULL name shows as the
// unfilled label.
void TstStatistics::regroupingRetitles()
{
    auto w = openWindow();
    QCOMPARE(w->DBGridEh1->column(0).caption, u"行业类别"_s);
    QCOMPARE(w->chart()->title(), u"设备数据分析图"_s);
    setCriteria(*w, 0, std::nullopt, std::nullopt, false);
    QCOMPARE(w->DBGridEh1->column(0).caption, u"设备类型"_s);
    QCOMPARE(w->chart()->title(), u"设备类型/设备数据分析图"_s);

    w->ListBox1->setCurrentRow(1);
    QCOMPARE(w->DBGridEh1->column(0).caption, u"使用部门"_s);
    QCOMPARE(w->chart()->title(), u"使用部门/设备数据分析图"_s);
    // One slice per group, valued by its count, marked with its name and share: the last part
    // of the path beside the slice, the whole path in the legend.
    QCOMPARE(sliceLabels(*w), (QStringList{u"一车间  25.0%=1"_s, u"生产部  25.0%=1"_s,
                                           u"（未填）  25.0%=1"_s, u"（未填）  25.0%=1"_s}));
    QStringList legend = w->legend()->texts();
    legend.sort();
    QCOMPARE(legend, (QStringList{u"\\生产部  25.0%"_s, u"\\生产部\\一车间  25.0%"_s,
                                  u"（未填）  25.0%"_s, u"（未填）  25.0%"_s}));
}

// Category, with no dates and without disabled pieces, gives three slices. By status from 2030 the
// query is open but empty, so the slices go and the title gets its no-match suffix. Clearing the
// date brings back 在用 and 维修.
void TstStatistics::emptyResultEmptiesChart()
{
    auto w = openWindow();
    setCriteria(*w, 0, std::nullopt, std::nullopt, false);
    QCOMPARE(w->Series1()->count(), 3);

    // A range that holds nothing: the chart no longer shows the groups the grid has dropped.
    w->ListBox1->setCurrentRow(2);
    setPicker(w->dtpfromDate, QDate(2030, 1, 1));
    QVERIFY(w->QryTable->isOpen());
    QCOMPARE(w->QryTable->recordCount(), 0);
    QCOMPARE(w->Series1()->count(), 0);
    QCOMPARE(w->chart()->title(), u"设备状态/设备数据分析图（没有符合条件的设备）"_s);

    setPicker(w->dtpfromDate, std::nullopt);
    QCOMPARE(w->Series1()->count(), 2);
    QCOMPARE(w->chart()->title(), u"设备状态/设备数据分析图"_s);
}

// Replaces the register with 22 categories that only set a type and the flag. arg(i, 2, 10, '0')
// pads to two digits, so 7 becomes "07" and the sorted names follow the numbers. Each expected
// label is built by reports::legendLabel with a share of 1/22.
void TstStatistics::legendNamesEveryGroup()
{
    // Twenty-two categories, more than the chart's own legend has room for.
    data::dmData->ADOcnn.exec(u"delete from SETs"_s);
    QStringList expected;
    for (int i = 1; i <= 22; ++i) {
        const QString type = u"\\设备类别%1"_s.arg(i, 2, 10, QChar(u'0'));
        db::Params p;
        p.set(u"type"_s, type);
        data::dmData->ADOcnn.exec(
            u"insert into SETs(F_code,F_type,F_useFlag) values('SB',:type,0)"_s, p);
        expected.append(reports::legendLabel(type, 1.0 / 22));
    }
    auto w = openWindow();
    QVERIFY(w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // Shows the chart page so the legend is laid out and can be measured.
    w->PageControl1->setCurrentIndex(0);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    setCriteria(*w, 0, std::nullopt, std::nullopt, false);
    // Handles the pending layout requests, so the geometry measured below is the final one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    QStringList legend = w->legend()->texts();
    legend.sort();
    QCOMPARE(legend, expected);
    // Each entry stands in full inside the legend, in columns beside the pie, its text whole.
    const QRect shown = w->legend()->viewport()->rect();
    for (int row = 0; row < w->legend()->count(); ++row) {
        const QString text = w->legend()->item(row)->text();
        const QRect entry = w->legend()->visualItemRect(w->legend()->item(row));
        QVERIFY2(shown.contains(entry), qPrintable(text));
        QVERIFY2(entry.width() > w->legend()->fontMetrics().horizontalAdvance(text),
                 qPrintable(text));
    }
    // The legend starts at or right of the chart's right edge.
    QVERIFY(w->legend()->geometry().left() >= w->DBChart1->geometry().right());
    // Every slice has a colour of its own.
    QSet<QRgb> colours;
    for (QPieSlice* slice : w->Series1()->slices())
        colours.insert(slice->color().rgb());
    QCOMPARE(colours.size(), 22);

    // A larger window gives the chart the room.
    const QSize before = w->DBChart1->size();
    w->resize(w->width() + 400, w->height() + 300);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // QTRY_VERIFY polls until both dimensions of the chart have grown after the resize.
    QTRY_VERIFY(w->DBChart1->width() > before.width() && w->DBChart1->height() > before.height());
}

// btnDY prints what the current tab shows. The handler records each dialog by class name, with a
// print preview as "preview". On the chart tab it draws the preview and counts its pages.
void TstStatistics::printsThePageShown()
{
    auto w = openWindow();
    setCriteria(*w, 2, std::nullopt, std::nullopt, false);

    QStringList dialogs;
    int chartPages = 0;
    widgets::ScopedModalHandler handler([&](QDialog& dialog) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog);
        dialogs.append(preview ? u"preview"_s
                               : QString::fromLatin1(dialog.metaObject()->className()));
        if (preview && w->PageControl1->currentIndex() == 0) {
            auto* pages = preview->findChild<QPrintPreviewWidget*>();
            pages->updatePreview(); // draws the chart onto the printer's pages
            chartPages = pages->pageCount();
        }
        return int(QDialog::Rejected);
    });

    // The list page: the grid printer with the title and the print date, columns by width.
    grid::GridPrinter& printer = data::pDBGgrid();
    printer.titleLines.clear();
    w->PageControl1->setCurrentIndex(1);
    w->btnDY->click();
    QCOMPARE(dialogs, QStringList{u"preview"_s});
    QCOMPARE(printer.titleLines, (QStringList{QString(), u"设备查询分析图表"_s, QString()}));
    // The footer carries today's date in the format given here, so the expected text is built from
    // the current date.
    QCOMPARE(printer.pageFooterRight,
             u"打印日期："_s + QDate::currentDate().toString(u"yyyy年MM月dd日"_s));
    QCOMPARE(printer.sizing, grid::GridPrinter::ColumnSizing::GridWidths);

    // The chart page: a preview of the chart itself; the grid printer is not used.
    printer.titleLines.clear();
    w->PageControl1->setCurrentIndex(0);
    w->btnDY->click();
    QCOMPARE(dialogs, (QStringList{u"preview"_s, u"preview"_s}));
    // The chart prints on one page, and the grid printer's titles stay empty.
    QCOMPARE(chartPages, 1);
    QVERIFY(printer.titleLines.isEmpty());
}

// Writes a template into the temporary folder and prints through it with Button1. With no run yet,
// and after a run from 2030 that found nothing, no preview opens. The May range by category then
// prints the two memos and the pump group with its count of 2.
void TstStatistics::templatePrint()
{
    auto w = openWindow();
    reports::setTemplateFolder(m_dir->path());
    writeTemplate(m_dir->filePath(u"frStatFx.fr3"_s));

    int previews = 0;
    QStringList texts;
    widgets::ScopedModalHandler handler([&](QDialog& dialog) {
        if (auto* preview = qobject_cast<reportui::PreviewDialog*>(&dialog)) {
            ++previews;
            texts = pageTexts(preview->preparedReport());
        }
        return int(QDialog::Rejected);
    });

    // Nothing to print before a run, nor after one that found nothing.
    w->Button1->click();
    setCriteria(*w, 0, QDate(2030, 1, 1), std::nullopt, false);
    w->Button1->click();
    QCOMPARE(previews, 0);

    setCriteria(*w, 0, MayFirst, MayLast, false);
    w->Button1->click();
    QCOMPARE(previews, 1);
    QCOMPARE(texts,
             (QStringList{u"设备类型/设备数据分析图"_s, u"设备类型"_s, u"\\机械\\泵类"_s, u"2"_s}));
}

// Points the template folder at a subfolder that is never created, so no template is found. The
// preview still opens, with no text and no message. texts starts non-empty so that its emptiness
// proves the handler ran.
void TstStatistics::templateMissing()
{
    auto w = openWindow();
    reports::setTemplateFolder(m_dir->filePath(u"Qr"_s));
    setCriteria(*w, 2, std::nullopt, std::nullopt, false);

    corva::ScriptedMessages messages;
    int previews = 0;
    QStringList texts{u"not run"_s};
    widgets::ScopedModalHandler handler([&](QDialog& dialog) {
        if (auto* preview = qobject_cast<reportui::PreviewDialog*>(&dialog)) {
            ++previews;
            texts = pageTexts(preview->preparedReport());
        }
        return int(QDialog::Rejected);
    });
    w->Button1->click();
    QCOMPARE(previews, 1);
    QVERIFY(texts.isEmpty());
    QVERIFY(messages.log().isEmpty());
}

// ShowStatistics opens the window modally. The handler shows it so its start-up settings take
// effect, records them, then hides and rejects it. The expected state is the list tab, no grouping
// selected out of four, a ticked from-date on the first of this month, a to-date of today,
// disabled pieces left out, and nothing run.
void TstStatistics::opening()
{
    QString caption;
    QStringList state;
    widgets::ScopedModalHandler handler([&](QDialog& dialog) {
        dialog.show();
        auto* w = qobject_cast<TfrmCltStatCx*>(&dialog);
        if (w) {
            caption = w->windowTitle();
            const QDate today = QDate::currentDate();
            state << QString::number(w->PageControl1->currentIndex())
                  << QString::number(w->ListBox1->selectedItems().size())
                  << QString::number(w->ListBox1->count())
                  << (w->dtpfromDate->isTicked() ? u"ticked"_s : u"clear"_s)
                  << w->dtpfromDate->date().toString(Qt::ISODate)
                  << (w->dtptoDate->date() == today ? u"today"_s : u"other"_s)
                  << (w->CheckBox1->isChecked() ? u"with disabled"_s : u"enabled only"_s)
                  << (w->QryTable->isOpen() ? u"ran"_s : u"not run"_s);
        }
        dialog.hide();
        return int(QDialog::Rejected);
    });
    reports::ShowStatistics(nullptr);
    QCOMPARE(caption, u"设备查询统计分析"_s);
    const QDate today = QDate::currentDate();
    QCOMPARE(state, (QStringList{u"1"_s, u"0"_s, u"4"_s, u"ticked"_s,
                                 QDate(today.year(), today.month(), 1).toString(Qt::ISODate),
                                 u"today"_s, u"enabled only"_s, u"not run"_s}));
}
