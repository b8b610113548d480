/*
 * Tests the advanced equipment search against a fresh database for each test. init fills it with
 * two code trees, three pick lists and five register rows, and cleanup tears it down.
 * statementText compares buildSearchSql's exact text for a table of criteria, and listing runs
 * those statements against the register rows and compares the codes found. The remaining tests
 * drive the search dialog and the main window's search button. Modal dialogs are answered through
 * DialogAnswers, which passes the search dialog or a tree picker to a lambda and returns that
 * lambda's int. ScriptedMessages records message boxes, and several tests require its log to stay
 * empty.
 */
#include "tst_search.h"

#include "appvalues.h"
#include "codetreeview.h"
#include "datamodule.h"
#include "datetickedit.h"
#include "dberror.h"
#include "dlgsetcx.h"
#include "dmdata.h"
#include "frmmain.h"
#include "frmtreecodeman.h"
#include "modalrunner.h"
#include "scriptedmessages.h"
#include "searchsql.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace Qt::StringLiterals;
using corva::ScriptedMessages;

// Lets SearchCriteria be a QTest data column in statementText_data and listing_data.
Q_DECLARE_METATYPE(reg::SearchCriteria)

namespace {

// Every statement starts with this text, and each condition is appended after it as "and … " with
// a trailing space. Criteria that add nothing therefore yield Base exactly.
const QString Base = u"select * from SETs where (1=1) "_s;
// Paths as they are stored: two backslashes before the first level, one between levels.
const QString Pumps = u"\\\\机械\\泵类"_s;
const QString Valves = u"\\\\机械\\阀门"_s;
const QString Lathes = u"\\\\机床"_s;
// Shift1 lies under Workshop1, so a prefix match on Workshop1 takes in both.
const QString Workshop1 = u"\\\\一车间"_s;
const QString Shift1 = u"\\\\一车间\\甲班"_s;
const QString Workshop2 = u"\\\\二车间"_s;

// One register row as init inserts it. stopped is a QVariant so a row can store a null flag
// (AB-9), and an empty date text is written as null.
struct Equipment
{
    QString code;
    QString name;
    QString type;
    QString dept;
    QVariant stopped;
    QString status;
    QString buyDate;
    QString beginDate;
};

// Each row carries an edge case that listing_data relies on: a quote in O'Brien, the names "50%…"
// and "50x…", a 1900 purchase date, and missing purchase or start dates.
const Equipment Register[] = {
    {u"A-001"_s, u"离心泵"_s, Pumps, Workshop1, 0, u"在用"_s, u"2024-03-01"_s, u"2024-03-15"_s},
    {u"A-002"_s, u"50%浓度计"_s, Pumps, Workshop2, 0, u"维修"_s, u"2024-03-31"_s, u"2024-04-01"_s},
    {u"B_01"_s, u"O'Brien 阀"_s, Valves, Shift1, 1, u"在用"_s, u"2024-04-01"_s, QString()},
    {u"AB-9"_s, u"车床"_s, Lathes, Workshop2, QVariant(), u"待修"_s, u"1900-08-14"_s, QString()},
    {u"BX01"_s, u"50x浓度表"_s, Lathes, Workshop1, 0, u"在用"_s, QString(), u"2024-02-29"_s},
};

// Parses yyyy-MM-dd text; text in any other form gives an invalid QDate.
QDate day(const char16_t* text)
{
    return QDate::fromString(QString::fromUtf16(text), u"yyyy-MM-dd"_s);
}

// enabled is the range's check box, and a nullopt bound stands for an unticked picker, as the
// statementText_data rows show.
reg::SearchDateRange range(bool enabled, std::optional<QDate> from, std::optional<QDate> to)
{
    return reg::SearchDateRange{enabled, from, to};
}

// Reads F_code of every record in the order the query holds them. A query that is not open gives
// an empty list.
QStringList listedCodes(const db::Dataset& query)
{
    QStringList codes;
    if (!query.isOpen())
        return codes;
    const int field = query.fieldIndex(u"F_code"_s);
    for (int i = 0; i < query.recordCount(); ++i)
        codes.append(query.cell(i, field).asString());
    return codes;
}

// Works on a copy, so the caller's list is unchanged. Results are compared sorted because Base has
// no order by.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Answers the search dialog with `drive` (which returns the closing result) and any tree
// picker it opens with `pick`.
class DialogAnswers
{
public:
    // Search dialogs go to drive and tree pickers go to pick when one is given; any other dialog,
    // or a picker with no pick, is rejected. The wrapped lambdas capture test locals by reference,
    // so each test declares its answers after those locals.
    DialogAnswers(std::function<int(reg::TDLGsetCX&)> drive,
                  std::function<int(codes::TFrmTreeCodeMan&)> pick = {})
        : m_handler([drive, pick](QDialog& dialog) {
              if (auto* search = qobject_cast<reg::TDLGsetCX*>(&dialog))
                  return drive(*search);
              if (auto* tree = qobject_cast<codes::TFrmTreeCodeMan*>(&dialog); tree && pick)
                  return pick(*tree);
              return int(QDialog::Rejected);
          })
    {}

private:
    // The handler lives exactly as long as the DialogAnswers object, which is why tests put braces
    // around the one call that opens the dialog.
    widgets::ScopedModalHandler m_handler;
};

// Exact, recursive match on each item's first column; returns the first hit, or null when no item
// has that text. treeButtons uses the null result to cancel the picker.
QTreeWidgetItem* findNode(QTreeWidget* tree, const QString& name)
{
    const QList<QTreeWidgetItem*> found =
        tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

TstSearch::TstSearch() = default;
TstSearch::~TstSearch() = default;

void TstSearch::init()
{
    // A new temporary folder and database per test, so no test sees another's rows.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    try {
        m_dm = eqtest::openDataModule(*m_dir);
        // Codes repeat across the two trees (001 and 001001 appear in both). The flag, type or
        // depttype, keeps them apart, and F_likecode holds the full stored path the search matches
        // against.
        const std::tuple<QString, QString, QString, QString> nodes[] = {
            {u"001"_s, u"机械"_s, u"\\\\机械"_s, u"type"_s},
            {u"001001"_s, u"泵类"_s, Pumps, u"type"_s},
            {u"001002"_s, u"阀门"_s, Valves, u"type"_s},
            {u"002"_s, u"机床"_s, Lathes, u"type"_s},
            {u"001"_s, u"一车间"_s, Workshop1, u"depttype"_s},
            {u"001001"_s, u"甲班"_s, Shift1, u"depttype"_s},
            {u"002"_s, u"二车间"_s, Workshop2, u"depttype"_s}};
        for (const auto& [code, name, path, flag] : nodes) {
            db::Params p;
            p.set(u"code"_s, code);
            p.set(u"name"_s, name);
            p.set(u"path"_s, path);
            p.set(u"flag"_s, flag);
            m_dm->ADOcnn.exec(u"insert into t_treecode(F_code,F_name,F_likecode,F_flag) "
                              "values(:code,:name,:path,:flag)"_s,
                              p);
        }
        // pickListsOnEntry expects exactly these names in each combo, grouped by F_type.
        const std::pair<QString, QString> codeRows[] = {{u"usestatus"_s, u"在用"_s},
                                                        {u"usestatus"_s, u"维修"_s},
                                                        {u"useemp"_s, u"张三"_s},
                                                        {u"operemp"_s, u"李四"_s}};
        for (const auto& [type, name] : codeRows) {
            db::Params p;
            p.set(u"type"_s, type);
            p.set(u"name"_s, name);
            m_dm->ADOcnn.exec(u"insert into t_code(F_type,F_name) values(:type,:name)"_s, p);
        }
        for (const Equipment& e : Register) {
            db::Params p;
            p.set(u"code"_s, e.code);
            p.set(u"name"_s, e.name);
            p.set(u"type"_s, e.type);
            p.set(u"dept"_s, e.dept);
            p.set(u"flag"_s, e.stopped);
            p.set(u"status"_s, e.status);
            // Empty date texts are stored as null, so a date range never matches those rows; for
            // example, BX01 has no purchase date.
            p.set(u"buy"_s, e.buyDate.isEmpty() ? QVariant() : QVariant(e.buyDate));
            p.set(u"begin"_s, e.beginDate.isEmpty() ? QVariant() : QVariant(e.beginDate));
            m_dm->ADOcnn.exec(u"insert into SETs(F_code,F_name,F_type,F_useDept,F_useFlag,"
                              "F_useStatus,F_buyDate,F_beginDate) values(:code,:name,:type,"
                              ":dept,:flag,:status,:buy,:begin)"_s,
                              p);
        }
    } catch (const db::DbError& e) {
        // A failure in init skips the test function that would follow.
        QFAIL(qPrintable(e.message()));
    }
}

void TstSearch::cleanup()
{
    // Resets the class-wide advanced search setting so the next test starts without one.
    reg::TFrmMain::setAdvancedSearch({});
    // The global pointer is cleared before the module it points to is destroyed.
    data::dmData = nullptr;
    m_dm.reset();
    app::CurrentOperator.clear();
    app::SetConfigPath(QString());
}

void TstSearch::statementText_data()
{
    QTest::addColumn<reg::SearchCriteria>("criteria");
    QTest::addColumn<QString>("sql");

    reg::SearchCriteria c;
    // No use-state condition is added, so stopped rows are listed too.
    QTest::newRow("nothing given: every row, stopped ones too") << c << Base;

    // Texts that are blank after trimming count as not given.
    c.code = u"  "_s;
    c.memo2 = u"\t"_s;
    QTest::newRow("blank texts count as empty") << c << Base;

    // Code, JScode, department, status and both employees match from the start ('c1%'); the other
    // fields match anywhere ('%n1%'). Surrounding spaces, as in " c1 " and "m2 ", are dropped.
    c = {};
    c.code = u" c1 "_s;
    c.name = u"n1"_s;
    c.hostNumber = u"h1"_s;
    c.category = Pumps;
    c.spec = u"s1"_s;
    c.factory = u"f1"_s;
    c.address = u"a1"_s;
    c.department = Workshop1;
    c.useStatus = u"在用"_s;
    c.useEmp = u"张三"_s;
    c.operEmp = u"李四"_s;
    c.memo1 = u"m1"_s;
    c.memo2 = u"m2 "_s;
    QTest::newRow("every text, in screen order, trimmed")
        << c
        << Base
               + u"and isNull(F_code,'') Like 'c1%' and isNull(F_name,'') Like '%n1%' "
                 "and isNull(F_JScode,'') Like 'h1%' "
                 "and isNull(F_type,'') Like '%\\\\机械\\泵类%' "
                 "and isNull(F_spec,'') like '%s1%' and isNull(F_factory,'') like '%f1%' "
                 "and isNull(F_address,'') like '%a1%' "
                 "and isNull(F_useDept,'') like '\\\\一车间%' "
                 "and isNull(F_useStatus,'') like '在用%' and isNull(F_useEmp,'') like '张三%' "
                 "and isNull(F_OperEmp,'') like '李四%' and isNull(F_memo1,'') Like '%m1%' "
                 "and isNull(F_memo2,'') Like '%m2%' "_s;

    c = {};
    // Worked example: O'Brien_50% has its quote doubled to O''Brien_50%, then it is wrapped as
    // '%O''Brien_50%%'. % and _ are not escaped, so they keep their LIKE meaning.
    c.name = u"O'Brien_50%"_s;
    QTest::newRow("quote doubled, % and _ left as wildcards")
        << c << Base + u"and isNull(F_name,'') Like '%O''Brien_50%%' "_s;

    c = {};
    // A null flag is read as 0, so it counts as in use; Stopped compares with 1.
    c.useState = reg::UseState::InUse;
    QTest::newRow("in use") << c << Base + u"and isNull(F_useFlag,0) = 0 "_s;
    c.useState = reg::UseState::Stopped;
    QTest::newRow("stopped") << c << Base + u"and isNull(F_useFlag,0) = 1 "_s;

    // Dates are written as yyyy-MM-dd literals and compared with >= and <=, so both bounds are
    // inclusive.
    const QDate from = day(u"2024-03-01");
    const QDate to = day(u"2024-03-31");
    const QString buyFrom = u"and F_buyDate >= '2024-03-01' "_s;
    const QString buyTo = u"and F_buyDate <= '2024-03-31' "_s;
    c = {};
    c.purchase = range(true, from, to);
    QTest::newRow("purchase: both bounds") << c << Base + buyFrom + buyTo;
    c.purchase = range(true, from, std::nullopt);
    QTest::newRow("purchase: upper bound unticked") << c << Base + buyFrom;
    c.purchase = range(true, std::nullopt, to);
    QTest::newRow("purchase: lower bound unticked") << c << Base + buyTo;
    // A ticked range with both pickers unticked adds nothing, just as an unticked range with dates
    // adds nothing.
    c.purchase = range(true, std::nullopt, std::nullopt);
    QTest::newRow("purchase: both bounds unticked") << c << Base;
    c.purchase = range(false, from, to);
    QTest::newRow("purchase: range not ticked") << c << Base;

    const QString beginFrom = u"and F_beginDate >= '2024-03-01' "_s;
    const QString beginTo = u"and F_beginDate <= '2024-03-31' "_s;
    c = {};
    c.startOfUse = range(true, from, to);
    QTest::newRow("start of use: both bounds") << c << Base + beginFrom + beginTo;
    c.startOfUse = range(true, from, std::nullopt);
    QTest::newRow("start of use: upper bound unticked") << c << Base + beginFrom;
    c.startOfUse = range(true, std::nullopt, to);
    QTest::newRow("start of use: lower bound unticked") << c << Base + beginTo;
    c.startOfUse = range(false, from, to);
    QTest::newRow("start of use: range not ticked") << c << Base;

    // Shows the order of the parts: texts, then use flag, then purchase, then start of use.
    c = {};
    c.name = u"泵"_s;
    c.useState = reg::UseState::Stopped;
    c.purchase = range(true, std::nullopt, to);
    c.startOfUse = range(true, from, std::nullopt);
    QTest::newRow("texts, use state, purchase, start of use")
        << c
        << Base + u"and isNull(F_name,'') Like '%泵%' and isNull(F_useFlag,0) = 1 "_s + buyTo
               + beginFrom;
}

void TstSearch::statementText()
{
    QFETCH(reg::SearchCriteria, criteria);
    QFETCH(QString, sql);
    // Compares the whole text, spacing included.
    QCOMPARE(reg::buildSearchSql(criteria), sql);
}

void TstSearch::listing_data()
{
    QTest::addColumn<reg::SearchCriteria>("criteria");
    QTest::addColumn<QStringList>("codes");

    // Expected lists are written in QStringList::sort order because listing sorts before
    // comparing. That is why BX01 precedes B_01: 'X' sorts before '_'.
    const QStringList all{u"A-001"_s, u"A-002"_s, u"AB-9"_s, u"BX01"_s, u"B_01"_s};
    reg::SearchCriteria c;
    QTest::newRow("nothing given") << c << all;
    c.code = u"A"_s;
    QTest::newRow("code from its start") << c << QStringList{u"A-001"_s, u"A-002"_s, u"AB-9"_s};
    // 'B_0%': the _ matches X as well as _, so both BX01 and B_01 are found.
    c.code = u"B_0"_s;
    QTest::newRow("_ stands for one character") << c << QStringList{u"BX01"_s, u"B_01"_s};
    c = {};
    c.name = u"'Brien"_s;
    QTest::newRow("name anywhere, with a quote") << c << QStringList{u"B_01"_s};
    // '%50%浓度%' matches "50%浓度计" and "50x浓度表", because the inner % takes the character between 50
    // and 浓度.
    c.name = u"50%浓度"_s;
    QTest::newRow("% stands for any text") << c << QStringList{u"A-002"_s, u"BX01"_s};
    c = {};
    // The path is matched anywhere, and every path under 机械 contains it, so the two pumps and the
    // valve are found.
    c.category = u"\\\\机械"_s;
    QTest::newRow("category node takes in the nodes below")
        << c << QStringList{u"A-001"_s, u"A-002"_s, u"B_01"_s};
    c.category = u"泵类"_s;
    QTest::newRow("category anywhere in the path") << c << QStringList{u"A-001"_s, u"A-002"_s};
    c = {};
    c.department = Workshop1;
    QTest::newRow("department node takes in the nodes below")
        << c << QStringList{u"A-001"_s, u"BX01"_s, u"B_01"_s};
    // Departments match from the start, and stored paths begin with backslashes, so a bare name
    // finds nothing.
    c.department = u"一车间"_s;
    QTest::newRow("department only from the start") << c << QStringList{};
    c = {};
    c.useStatus = u"在"_s;
    QTest::newRow("status from its start") << c << QStringList{u"A-001"_s, u"BX01"_s, u"B_01"_s};
    c = {};
    // AB-9 has a null flag and is still listed.
    c.useState = reg::UseState::InUse;
    QTest::newRow("in use takes in an empty flag")
        << c << QStringList{u"A-001"_s, u"A-002"_s, u"AB-9"_s, u"BX01"_s};
    c.useState = reg::UseState::Stopped;
    QTest::newRow("stopped") << c << QStringList{u"B_01"_s};
    c = {};
    // Inclusive on stored text: A-001 (bought 03-01) and A-002 (bought 03-31) match. BX01's null
    // date never matches.
    c.purchase = range(true, day(u"2024-03-01"), day(u"2024-03-31"));
    QTest::newRow("both bounds hold their whole day") << c << QStringList{u"A-001"_s, u"A-002"_s};
    c.purchase = range(true, day(u"2024-03-31"), std::nullopt);
    QTest::newRow("lower bound alone") << c << QStringList{u"A-002"_s, u"B_01"_s};
    // No date can be both after 04-02 and before 03-01.
    c.purchase = range(true, day(u"2024-04-02"), day(u"2024-03-01"));
    QTest::newRow("lower bound after upper: nothing") << c << QStringList{};
    c = {};
    // A-001 (started 03-15) and A-002 (started 04-01) fall in the range; BX01's 02-29 is before
    // it.
    c.startOfUse = range(true, day(u"2024-03-01"), day(u"2024-04-01"));
    QTest::newRow("start of use") << c << QStringList{u"A-001"_s, u"A-002"_s};
    // Only A-002 meets all three criteria: BX01 is in Workshop1, and AB-9's name lacks 浓度.
    c.name = u"浓度"_s;
    c.department = Workshop2;
    QTest::newRow("every criterion must hold") << c << QStringList{u"A-002"_s};
}

void TstSearch::listing()
{
    QFETCH(reg::SearchCriteria, criteria);
    QFETCH(QStringList, codes);
    ScriptedMessages messages;
    // The statement runs on the shared QryPub; the empty log below shows that opening raised no
    // message.
    QVERIFY(m_dm->OpenQuery(reg::buildSearchSql(criteria), m_dm->QryPub));
    QCOMPARE(sorted(listedCodes(m_dm->QryPub)), codes);
    QVERIFY(messages.log().isEmpty());
}

// The controls at start: no range counts, its pickers wait disabled from the first of the
// month to today; a range's box enables its own two pickers.
void TstSearch::startState()
{
    reg::TDLGsetCX dlg;
    QCOMPARE(dlg.windowTitle(), u"设备查询对话框"_s);
    QVERIFY(dlg.rbAll->isChecked());
    QCOMPARE(dlg.rbAll->text(), u"全    部"_s);
    QCOMPARE(dlg.rbStopped->text(), u"停    用"_s);
    const QDate today = QDate::currentDate();
    for (widgets::DateTickEdit* from : {dlg.dtpfromDate, dlg.dtpfromDate1})
        QCOMPARE(from->date(), QDate(today.year(), today.month(), 1));
    for (widgets::DateTickEdit* to : {dlg.dtptoDate, dlg.dtptoDate1})
        QCOMPARE(to->date(), today);
    const QList<widgets::DateTickEdit*> pickers{dlg.dtpfromDate, dlg.dtptoDate, dlg.dtpfromDate1,
                                                dlg.dtptoDate1};
    // Although every picker starts ticked, the check below shows that the default dialog adds no
    // date condition, because neither range box is checked.
    for (const widgets::DateTickEdit* picker : pickers)
        QVERIFY2(picker->isTicked(), "every picker starts ticked");
    auto enabled = [&pickers] {
        QList<bool> states;
        for (const widgets::DateTickEdit* picker : pickers)
            states.append(picker->isEnabled());
        return states;
    };
    QVERIFY(!dlg.CheckBox1->isChecked());
    QVERIFY(!dlg.CheckBox2->isChecked());
    QCOMPARE(enabled(), (QList<bool>{false, false, false, false}));
    QCOMPARE(reg::buildSearchSql(dlg.criteria()), Base);
    dlg.CheckBox1->click();
    QCOMPARE(enabled(), (QList<bool>{true, true, false, false}));
    // Checking CheckBox2 and then unchecking CheckBox1 shows that each box enables only its own
    // pair of pickers.
    dlg.CheckBox2->click();
    dlg.CheckBox1->click();
    QCOMPARE(enabled(), (QList<bool>{false, false, true, true}));
}

void TstSearch::statementFromControls()
{
    // The purchase picker starts at the first of the current month (see startState), so its lower
    // bound is expected to be this date.
    const QString firstOfMonth = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1)
                                     .toString(u"yyyy-MM-dd"_s);
    // AskSearchSql runs the dialog modally, so the answers object must exist before that call; it
    // is destroyed when the lambda returns.
    const QString sql = [] {
        DialogAnswers answers([](reg::TDLGsetCX& dlg) {
            dlg.edtCode->setText(u" A "_s);
            dlg.edtType->setText(Pumps);
            dlg.cbbUseEmp->setEditText(u"张三"_s);
            dlg.edtMemo2->setText(u"100%"_s);
            dlg.rbStopped->setChecked(true);
            // A purchase range with its upper picker unticked: only the lower bound counts.
            dlg.CheckBox1->click();
            dlg.dtptoDate->setTicked(false);
            // The start-of-use pickers show dates, but their range is not ticked.
            dlg.Button1->click();
            // The closing code handed back is whatever Button1 set as the dialog's result.
            return dlg.result();
        });
        reg::TDLGsetCX dlg;
        return dlg.AskSearchSql();
    }();
    // Worked through: " A " becomes 'A%', "100%" becomes '%100%%', rbStopped gives = 1, and only
    // the lower purchase bound is added.
    QCOMPARE(sql, Base
                      + u"and isNull(F_code,'') Like 'A%' "
                        "and isNull(F_type,'') Like '%\\\\机械\\泵类%' "
                        "and isNull(F_useEmp,'') like '张三%' "
                        "and isNull(F_memo2,'') Like '%100%%' "
                        "and isNull(F_useFlag,0) = 1 "
                        "and F_buyDate >= '"_s
                      + firstOfMonth + u"' "_s);
}

void TstSearch::closing_data()
{
    // Row names are the control or key used; statement tells whether AskSearchSql should give the
    // statement or an empty string.
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("statement");

    QTest::newRow("查询(&P)") << u"query"_s << true;
    QTest::newRow("Ctrl+S") << u"ctrl+s"_s << true;
    QTest::newRow("关闭(&C)") << u"close"_s << false;
    QTest::newRow("Escape") << u"escape"_s << false;
    QTest::newRow("close box") << u"box"_s << false;
    QTest::newRow("Ctrl+S while 查询 is disabled") << u"disabled ctrl+s"_s << false;
}

void TstSearch::closing()
{
    QFETCH(QString, how);
    QFETCH(bool, statement);

    QString sql = u"not asked"_s;
    {
        DialogAnswers answers([&how](reg::TDLGsetCX& dlg) {
            // Showing the dialog and focusing edtName lets the key clicks reach the dialog's
            // shortcuts.
            dlg.show();
            dlg.edtName->setFocus();
            dlg.edtName->setText(u"泵"_s);
            if (how == u"query")
                dlg.Button1->click();
            else if (how == u"close")
                dlg.Button2->click();
            else if (how == u"ctrl+s")
                QTest::keyClick(dlg.edtName, Qt::Key_S, Qt::ControlModifier);
            else if (how == u"escape")
                QTest::keyClick(dlg.edtName, Qt::Key_Escape);
            else if (how == u"box")
                dlg.close();
            else if (how == u"disabled ctrl+s") {
                // With Button1 disabled, Ctrl+S is expected not to query, and the dialog stays
                // open.
                dlg.Button1->setEnabled(false);
                QTest::keyClick(dlg.edtName, Qt::Key_S, Qt::ControlModifier);
            }
            // If the dialog is still visible, the action did not close it (the disabled Ctrl+S
            // row), so the answer is Rejected; otherwise the dialog's own result separates query
            // from close. hide() ends the dialog in both cases.
            const int result = dlg.isVisible() ? int(QDialog::Rejected) : dlg.result();
            dlg.hide();
            return result;
        });
        reg::TDLGsetCX dlg;
        sql = dlg.AskSearchSql();
    }
    // A query gives Base plus the name condition; every other way of closing gives an empty
    // QString.
    QCOMPARE(sql, statement ? Base + u"and isNull(F_name,'') Like '%泵%' "_s : QString());
}

// The tree buttons put the chosen node's path into their boxes, starting from the box's text;
// cancelling the picker keeps the text.
void TstSearch::treeButtons()
{
    QStringList titles;
    QStringList startNodes;
    QString choose;
    // drive is left empty because this dialog is built directly rather than run through the
    // handler. Each picker's title and starting node are recorded, then choose is selected, or the
    // picker is rejected when no node has that name.
    DialogAnswers answers({}, [&](codes::TFrmTreeCodeMan& tree) {
        titles.append(tree.windowTitle());
        const codes::CodeNode* start = tree.tvTree->selectedNode();
        startNodes.append(start ? start->Data().Name : QString());
        QTreeWidgetItem* node = findNode(tree.tvTree, choose);
        if (!node)
            return int(QDialog::Rejected);
        tree.tvTree->setCurrentItem(node);
        node->setSelected(true);
        return int(QDialog::Accepted);
    });
    ScriptedMessages messages;
    reg::TDLGsetCX dlg;
    dlg.edtType->setText(Valves);
    // The box holds the valve path, so the picker starts at 阀门; choosing 泵类 puts the Pumps path
    // into the box.
    choose = u"泵类"_s;
    dlg.SpeedButton3->click();
    QCOMPARE(dlg.edtType->text(), Pumps);
    choose = u"甲班"_s;
    // The department box is empty, so this picker starts with no node selected.
    dlg.SpeedButton1->click();
    QCOMPARE(dlg.edtUseDept->text(), Shift1);
    // An empty name finds no node, so the picker is rejected, and the box keeps the Pumps path it
    // started from.
    choose.clear();
    dlg.SpeedButton3->click();
    QCOMPARE(dlg.edtType->text(), Pumps);
    QCOMPARE(titles, (QStringList{u"设备类型"_s, u"部门机构"_s, u"设备类型"_s}));
    QCOMPARE(startNodes, (QStringList{u"阀门"_s, QString(), u"泵类"_s}));
    QVERIFY(messages.log().isEmpty());
}

void TstSearch::pickListsOnEntry()
{
    ScriptedMessages messages;
    reg::TDLGsetCX dlg;
    const std::pair<QComboBox*, QStringList> lists[] = {{dlg.cbbUseStatus, {u"在用"_s, u"维修"_s}},
                                                        {dlg.cbbUseEmp, {u"张三"_s}},
                                                        {dlg.cbbOperEmp, {u"李四"_s}}};
    for (const auto& [list, values] : lists) {
        // Text is typed before the focus-in event, which fills the list from t_code rows of the
        // combo's type without replacing that text.
        list->setEditText(u"打字"_s);
        QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(list, &focusIn);
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items.append(list->itemText(i));
        // Both sides are sorted, since the test does not fix the order of the items.
        QCOMPARE(sorted(items), sorted(values));
        QCOMPARE(list->currentText(), u"打字"_s);
    }
    QVERIFY(messages.log().isEmpty());
}

// Tab walks the controls in screen order: the criteria row by row, the use state, the two
// ranges, the buttons. The tree buttons are pressed with the mouse, so Enter never opens one.
void TstSearch::tabOrder()
{
    reg::TDLGsetCX dlg;
    const QStringList named{u"edtCode"_s,      u"edtName"_s,     u"edtJScode"_s,  u"edtType"_s,
                            u"edtSpec"_s,      u"edtFactory"_s,  u"edtAddress"_s, u"edtUseDept"_s,
                            u"cbbUseStatus"_s, u"cbbUseEmp"_s,   u"cbbOperEmp"_s, u"edtMemo1"_s,
                            u"edtMemo2"_s,     u"rbAll"_s,       u"rbInUse"_s,    u"rbStopped"_s,
                            u"CheckBox1"_s,    u"dtpfromDate"_s, u"dtptoDate"_s,  u"CheckBox2"_s,
                            u"dtpfromDate1"_s, u"dtptoDate1"_s,  u"Button1"_s,    u"Button2"_s};
    // The stop of a control inside a named one (a picker's tick box) counts as the named one.
    auto stopName = [&named, &dlg](QWidget* widget) {
        // Climbs the parents up to the dialog, and the first named ancestor wins. A widget with no
        // named ancestor keeps its own name, which makes the final comparison fail.
        for (QWidget* w = widget; w && w != &dlg; w = w->parentWidget()) {
            if (named.contains(w->objectName()))
                return w->objectName();
        }
        return widget->objectName();
    };
    QStringList walked;
    QWidget* widget = dlg.edtCode;
    do {
        // Only widgets that take Tab focus themselves count; a proxied widget is reached through
        // its proxy.
        if ((widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy()) {
            const QString name = stopName(widget);
            // Consecutive stops inside one named control, such as a picker's parts, collapse into
            // one entry.
            if (walked.isEmpty() || walked.last() != name)
                walked.append(name);
        }
        // The walk goes around the whole chain once, back to edtCode. The speed buttons are absent
        // from named, so they must not take Tab focus.
        widget = widget->nextInFocusChain();
    } while (widget != dlg.edtCode);
    QCOMPARE(walked, named);
}

// The main window's button runs the real dialog: the list shows the statement's rows as the
// database returns them; closing the dialog otherwise brings the button up again.
void TstSearch::mainWindowButton()
{
    ScriptedMessages messages;
    reg::TFrmMain w;
    w.show();
    QVERIFY(w.SpeedButton2->isEnabled());
    // The normal statement and listing are saved to check that the button returns to them.
    const QString listSql = w.ListSql;
    const QStringList listed = listedCodes(w.QryMain);
    bool ownedByMain = false;
    {
        DialogAnswers answers([&](reg::TDLGsetCX& dlg) {
            // The dialog is expected to be owned by the main window.
            ownedByMain = dlg.parentWidget() == &w;
            dlg.edtName->setText(u"浓度"_s);
            dlg.Button1->click();
            return dlg.result();
        });
        w.SpeedButton2->click();
    }
    const QString sql = Base + u"and isNull(F_name,'') Like '%浓度%' "_s;
    QVERIFY(ownedByMain);
    // While the search is active, the button stays down and its text is red.
    QVERIFY(w.SpeedButton2->isChecked());
    QCOMPARE(w.SpeedButton2->palette().color(QPalette::ButtonText), QColor(Qt::red));
    QCOMPARE(w.QryMain.sql(), sql);
    // "50%浓度计" and "50x浓度表" both contain 浓度, so the list holds two rows and the label shows
    // equipmentCountText(2).
    QCOMPARE(sorted(listedCodes(w.QryMain)), (QStringList{u"A-002"_s, u"BX01"_s}));
    QCOMPARE(w.lblSETnum->text(), reg::equipmentCountText(2));
    // ListSql keeps the normal statement, which is what raising the button goes back to.
    QCOMPARE(w.ListSql, listSql);

    w.SpeedButton2->click(); // up: the normal list again
    QVERIFY(!w.SpeedButton2->isChecked());
    QCOMPARE(listedCodes(w.QryMain), listed);
    {
        // Cancelling the dialog leaves the button up and the normal list unchanged.
        DialogAnswers answers([](reg::TDLGsetCX& dlg) {
            dlg.edtName->setText(u"浓度"_s);
            dlg.Button2->click();
            return dlg.result();
        });
        w.SpeedButton2->click();
    }
    QVERIFY(!w.SpeedButton2->isChecked());
    QCOMPARE(listedCodes(w.QryMain), listed);
    QVERIFY(messages.log().isEmpty());
}
