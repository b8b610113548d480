/*
 * Drives the main register window against a temporary database that init seeds with a category
 * tree, two use-status codes and five equipment rows carrying quotes, a percent sign, an
 * underscore and backslashes. Each test shows a fresh window, acts through its widgets, actions
 * and signals, then checks the list query, labels, trees and action visibility. ScriptedMessages
 * records every message box and answers questions from a queue, so most tests end by asserting
 * nothing was shown; ScopedModalHandler answers dialogs that commands open, and RecordingLauncher
 * captures the files and programs the window would open. cleanup resets the globals the window
 * reads so one test cannot leak into the next.
 */
#include "tst_mainwindow.h"

#include "appvalues.h"
#include "codetreeview.h"
#include "corva.h"
#include "datamodule.h"
#include "dberror.h"
#include "dbgrideh.h"
#include "dmdata.h"
#include "endrequest.h"
#include "frmmain.h"
#include "launcher.h"
#include "modalrunner.h"
#include "rights.h"
#include "scriptedmessages.h"
#include "valuelisteditor.h"
#include "workbookreader.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;
using corva::ScriptedMessages;
using corva::ShownMessage;

namespace {

// The exact error text failingList expects when the list cannot be opened.
const QString OpenFailed = u"打开操作失败，请检查数据连接... "_s;

// Paths as they are stored: two backslashes before the first level, one between levels.
const QString Pumps = u"\\\\机械\\泵类"_s;
const QString Valves = u"\\\\机械\\阀门"_s;
// First-level nodes carry the two backslashes and no separator; init gives the node 机 the path
// \\机, a text prefix of both \\机械 and \\机床.
const QString Lathes = u"\\\\机床"_s;
const QString Workshop1 = u"\\\\一车间"_s;
const QString Workshop2 = u"\\\\二车间"_s;

// Searches every level for an exact text, so 机 does not match 机械; returns the first hit or null,
// and the seeded names are unique.
QTreeWidgetItem* findNode(QTreeWidget* tree, const QString& name)
{
    const QList<QTreeWidgetItem*> found =
        tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Emits the signal directly rather than clicking, so no item geometry or event timing is involved;
// the current item and selection are set first so the handler sees the state a real double-click
// leaves.
void doubleClick(codes::CodeTreeView* tree, QTreeWidgetItem* node)
{
    tree->setCurrentItem(node);
    node->setSelected(true);
    Q_EMIT tree->itemDoubleClicked(node, 0);
}

// Matches the grid column's field name without regard to case and returns -1 when no column has
// it, which callers catch with QVERIFY.
int columnOf(const grid::DBGridEh* grid, const QString& field)
{
    for (int i = 0; i < grid->columnCount(); ++i) {
        if (grid->column(i).fieldName.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

TstMainWindow::TstMainWindow() = default;
TstMainWindow::~TstMainWindow() = default;

// Each test gets its own temporary directory and data module; a DbError while seeding fails the
// test with the database's message instead of escaping the slot.
void TstMainWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    try {
        m_dm = eqtest::openDataModule(*m_dir);
        const std::pair<QString, QString> tree[] = {{u"001"_s, u"机械"_s},
                                                    {u"001001"_s, u"泵类"_s},
                                                    {u"001002"_s, u"阀门"_s},
                                                    {u"002"_s, u"机床"_s},
                                                    {u"003"_s, u"机"_s}};
        for (const auto& [code, name] : tree) {
            db::Params p;
            p.set(u"code"_s, code);
            p.set(u"name"_s, name);
            // 001001 and 001002 get two-level paths; every other node, including 003 named 机, gets
            // two backslashes and its name.
            p.set(u"path"_s, code == u"001001"_s   ? Pumps
                             : code == u"001002"_s ? Valves
                                                   : u"\\\\"_s + name);
            m_dm->ADOcnn.exec(u"insert into t_treecode(F_code,F_name,F_likecode,F_flag) "
                              "values(:code,:name,:path,'type')"_s,
                              p);
        }
        // Two use-status codes, so the list page shows 全部 plus two rows, as listPage checks.
        for (const QString& status : {u"在用"_s, u"维修"_s}) {
            db::Params p;
            p.set(u"name"_s, status);
            m_dm->ADOcnn.exec(u"insert into t_code(F_type,F_name) values('usestatus',:name)"_s, p);
        }
    } catch (const db::DbError& e) {
        QFAIL(qPrintable(e.message()));
    }

    // Seeded so each quirk has a row: A-001's 1900-08-14 shows empty in the grid, A-002 has a
    // percent sign, B_01 is disabled (flag 1) with a quote and an underscore, AB-9 has a null flag
    // yet is listed because isNull(F_useFlag,0) reads it as 0, and C\1 has backslashes. The
    // default list therefore holds four rows.
    addEquipment(u"A-001"_s, u"离心泵"_s, Pumps, Workshop1, 0, u"在用"_s, u"1900-08-14"_s,
                 u"备注一"_s);
    addEquipment(u"A-002"_s, u"50%浓度计"_s, Pumps, Workshop2, 0, u"维修"_s, u"1901-08-14"_s,
                 QString());
    addEquipment(u"B_01"_s, u"O'Brien 阀"_s, Valves, Workshop1, 1, u"在用"_s, u"2020-05-01"_s,
                 QString());
    addEquipment(u"AB-9"_s, u"车床"_s, Lathes, Workshop1, QVariant(), u"在用"_s, QString(),
                 QString());
    addEquipment(u"C\\1"_s, u"back\\slash"_s, u"\\\\机"_s, Workshop2, 0, u"在用"_s, QString(),
                 QString());
}

// Undoes every global the tests touch; the shared data module pointer is cleared before the module
// itself is released.
void TstMainWindow::cleanup()
{
    reg::TFrmMain::setAdvancedSearch({});
    data::dmData = nullptr;
    m_dm.reset();
    app::CurrentOperator.clear();
    app::ClearEndRequest();
    app::SetConfigPath(QString());
}

// An empty build date binds null rather than an empty text, so the column holds no date; the
// disabled flag may be a null QVariant, as for AB-9.
void TstMainWindow::addEquipment(const QString& code, const QString& name, const QString& type,
                                 const QString& dept, const QVariant& disabled,
                                 const QString& status, const QString& buildDate,
                                 const QString& remarks)
{
    db::Params p;
    p.set(u"code"_s, code);
    p.set(u"name"_s, name);
    p.set(u"type"_s, type);
    p.set(u"dept"_s, dept);
    p.set(u"flag"_s, disabled);
    p.set(u"status"_s, status);
    p.set(u"built"_s, buildDate.isEmpty() ? QVariant() : QVariant(buildDate));
    p.set(u"memo"_s, remarks);
    m_dm->ADOcnn.exec(u"insert into SETs(F_code,F_name,F_type,F_useDept,F_useFlag,F_useStatus,"
                      "F_buildDate,F_memo2) values(:code,:name,:type,:dept,:flag,:status,:built,"
                      ":memo)"_s,
                      p);
}

// Showing is needed for the visibility, focus and active-window checks; the caller owns the
// window, so it is destroyed when the test returns.
std::unique_ptr<reg::TFrmMain> TstMainWindow::showWindow()
{
    auto window = std::make_unique<reg::TFrmMain>();
    window->show();
    return window;
}

namespace {

// A closed dataset gives an empty list, so a failed query compares as no rows; codes come in the
// dataset's own order.
QStringList codesOf(db::Dataset& query)
{
    QStringList codes;
    if (!query.isOpen())
        return codes;
    for (int i = 0; i < query.recordCount(); ++i)
        codes.append(query.cell(i, query.fieldIndex(u"F_code"_s)).asString());
    return codes;
}

} // namespace

// The time panel is only checked for its yyyy-MM-dd hh:mm:ss shape; the list leaves out the
// disabled B_01, and ListSql holds no order clause.
void TstMainWindow::showSequence()
{
    ScriptedMessages messages;
    auto w = showWindow();
    QCOMPARE(w->windowTitle(), u"澄朔设备管理软件 v2.05(网络版) "_s);
    QCOMPARE(w->StatusPanel(0)->text(), u" 当前用户"_s);
    QCOMPARE(w->StatusPanel(1)->text(), u" admin"_s);
    QVERIFY(QRegularExpression(u"^ \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"_s)
                .match(w->StatusPanel(3)->text())
                .hasMatch());
    // Trees loaded with their roots expanded; the department root reads 部门类型 at start.
    QCOMPARE(w->tvTree->topLevelItem(0)->text(0), u"设备类型"_s);
    QVERIFY(w->tvTree->topLevelItem(0)->isExpanded());
    QCOMPARE(w->tvTree1->topLevelItem(0)->text(0), u"部门类型"_s);
    QCOMPARE(w->cbbListType->currentIndex(), 0);
    QCOMPARE(w->vleList->value(0), u"全部"_s);
    QCOMPARE(codesOf(w->QryMain), (QStringList{u"A-001"_s, u"A-002"_s, u"AB-9"_s, u"C\\1"_s}));
    QCOMPARE(w->lblSETnum->text(), u"设备总数： 4 件 "_s);
    QCOMPARE(w->ListSql, u"select * from Sets where (1=1) and isNull(F_useFlag,0) = 0 "_s);
    QCOMPARE(w->DetailPage, 1);
    QCOMPARE(w->rpcList->currentIndex(), 0);
    // The remarks page shows the current equipment's remarks; the accessories follow it.
    QCOMPARE(w->DBMemo1->toPlainText(), u"备注一"_s);
    QVERIFY(w->QryDetail1.isOpen());
    QVERIFY(messages.log().isEmpty());
}

// Expected codes are in code order. Field 0 matches from the start, so "%1" becomes like '%1%':
// A-001 and C\1 contain a 1, B_01 is disabled and AB-9 has none. "A_0" takes A-001 and A-002
// because _ matches the hyphen, but not AB-9. Field 2 with an empty text gives like '%', which
// every row passes once isNull turns its empty column into ''.
void TstMainWindow::quickSearch_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("withDisabled");
    QTest::addColumn<QStringList>("codes");

    QTest::newRow("code from its start")
        << 0 << u"A"_s << false << QStringList{u"A-001"_s, u"A-002"_s, u"AB-9"_s};
    QTest::newRow("code: _ stands for one character")
        << 0 << u"A_0"_s << false << QStringList{u"A-001"_s, u"A-002"_s};
    QTest::newRow("code: % stands for any text")
        << 0 << u"%1"_s << false << QStringList{u"A-001"_s, u"C\\1"_s};
    QTest::newRow("disabled hidden") << 0 << u"B"_s << false << QStringList{};
    QTest::newRow("disabled shown when asked") << 0 << u"B"_s << true << QStringList{u"B_01"_s};
    QTest::newRow("name anywhere, with a quote")
        << 1 << u"'Brien"_s << true << QStringList{u"B_01"_s};
    QTest::newRow("name with a percent sign") << 1 << u"50%"_s << false << QStringList{u"A-002"_s};
    QTest::newRow("backslash matches itself") << 1 << u"k\\s"_s << false << QStringList{u"C\\1"_s};
    QTest::newRow("empty text lists rows with an empty column")
        << 2 << QString() << false << QStringList{u"A-001"_s, u"A-002"_s, u"AB-9"_s, u"C\\1"_s};
    QTest::newRow("quote alone stays one statement")
        << 1 << u"'"_s << true << QStringList{u"B_01"_s};
}

// The spy is made after the checkbox click, so any run that click causes is not counted. An empty
// text types nothing and starts no run, so the refresh button lists instead; QTRY_VERIFY waits
// until the pending search has run.
void TstMainWindow::quickSearch()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(bool, withDisabled);
    QFETCH(QStringList, codes);

    ScriptedMessages messages;
    auto w = showWindow();
    w->ComboBox1->setCurrentIndex(field);
    if (withDisabled)
        w->CheckBox1->click();
    // Keystrokes that come faster than the list re-runs are taken together: one run, for the
    // text as the last keystroke left it.
    QSignalSpy runs(&w->QryMain, &db::Dataset::afterOpen);
    QTest::keyClicks(w->Edit1, text);
    QVERIFY(runs.isEmpty());
    QTRY_VERIFY(!w->searchPending());
    QCOMPARE(runs.size(), text.isEmpty() ? 0 : 1);
    if (text.isEmpty())
        w->BitBtn1->click();
    QCOMPARE(codesOf(w->QryMain), codes);
    QCOMPARE(w->lblSETnum->text(), reg::equipmentCountText(int(codes.size())));
    QVERIFY(messages.log().isEmpty());
}

// A list searched for a fragment anywhere in the name is sorted, not read from the code index;
// the order stays the code's, without regard to case.
void TstMainWindow::searchKeepsCodeOrderWithoutCase()
{
    // Both a-003's and AB-9's names contain 车床. Without regard to case a-003 comes first because
    // '-' sorts before 'B'; a case-sensitive order would put AB-9 first since 'A' precedes 'a'.
    addEquipment(u"a-003"_s, u"立式车床"_s, Lathes, Workshop1, 0, u"在用"_s, QString(), QString());
    ScriptedMessages messages;
    auto w = showWindow();
    w->ComboBox1->setCurrentIndex(1);
    w->Edit1->setText(u"车床"_s);
    QTRY_VERIFY(!w->searchPending());
    QCOMPARE(codesOf(w->QryMain), (QStringList{u"a-003"_s, u"AB-9"_s}));
    QVERIFY(messages.log().isEmpty());
}

void TstMainWindow::treeFilter()
{
    ScriptedMessages messages;
    auto w = showWindow();
    QTreeWidgetItem* machines = findNode(w->tvTree, u"机械"_s);
    QVERIFY(machines);
    // Selecting alone does not refresh; a double-click does.
    w->tvTree->setCurrentItem(machines);
    QCOMPARE(w->QryMain.recordCount(), 4);
    doubleClick(w->tvTree, machines);
    // 机械 lists A-001 and A-002 only: B_01 under 阀门 matches the prefix but is disabled.
    QCOMPARE(codesOf(w->QryMain), (QStringList{u"A-001"_s, u"A-002"_s}));
    doubleClick(w->tvTree, findNode(w->tvTree, u"泵类"_s));
    QCOMPARE(codesOf(w->QryMain), (QStringList{u"A-001"_s, u"A-002"_s}));

    // A first-level node named 机 also lists 机械 and 机床: the path is a text prefix.
    doubleClick(w->tvTree, findNode(w->tvTree, u"机"_s));
    QCOMPARE(codesOf(w->QryMain), (QStringList{u"A-001"_s, u"A-002"_s, u"AB-9"_s, u"C\\1"_s}));

    // The filter stays while the other navigation page is shown; the root filters nothing.
    doubleClick(w->tvTree, findNode(w->tvTree, u"机床"_s));
    // Switching to the other navigation page and refreshing still lists by the 机床 node, giving
    // AB-9 alone.
    w->rpcSET->setCurrentWidget(w->RzTabSheet1);
    w->BitBtn1->click();
    QCOMPARE(codesOf(w->QryMain), QStringList{u"AB-9"_s});
    doubleClick(w->tvTree, w->tvTree->topLevelItem(0));
    QCOMPARE(w->QryMain.recordCount(), 4);
    QVERIFY(messages.log().isEmpty());
}

void TstMainWindow::listPage()
{
    ScriptedMessages messages;
    auto w = showWindow();
    // 全部 plus the two seeded statuses. repairs > 0 rules out the 全部 row, and each row's key is its
    // index as text.
    QCOMPARE(w->vleList->rowCount(), 3);
    int repairs = -1;
    for (int row = 0; row < w->vleList->rowCount(); ++row) {
        if (w->vleList->value(row) == u"维修"_s)
            repairs = row;
    }
    QVERIFY(repairs > 0);
    QCOMPARE(w->vleList->key(repairs), QString::number(repairs));
    w->vleList->setCurrentRow(repairs);
    Q_EMIT w->vleList->rowClicked(repairs);
    QCOMPARE(codesOf(w->QryMain), QStringList{u"A-002"_s});

    // Another list type goes back to 全部 and lists everything the other filters allow.
    w->cbbListType->setCurrentIndex(1);
    QCOMPARE(w->vleList->currentRow(), 0);
    QCOMPARE(w->vleList->value(0), u"全部"_s);
    QCOMPARE(w->vleList->rowCount(), 1); // no users in the code lists
    QCOMPARE(w->QryMain.recordCount(), 4);
    QVERIFY(messages.log().isEmpty());
}

// Rows come in code order A-001, A-002, AB-9; A-001's stored date shows empty while A-002's date a
// year later shows as text, and AB-9 has no date.
void TstMainWindow::emptyDates()
{
    ScriptedMessages messages;
    auto w = showWindow();
    const int built = columnOf(w->DBGridEh1, u"F_buildDate"_s);
    QVERIFY(built >= 0);
    QCOMPARE(w->DBGridEh1->cellText(0, built), QString()); // stored 1900-08-14
    QCOMPARE(w->DBGridEh1->cellText(1, built), u"1901-08-14"_s);
    QCOMPARE(w->DBGridEh1->cellText(2, built), QString()); // no date at all
}

// The hook captures answer by reference, so clearing it later changes what the next click gets;
// cleanup removes the hook. The answered statement has no enabled-only clause, so the disabled
// B_01 is listed, while ListSql keeps the normal statement.
void TstMainWindow::advancedSearch()
{
    QString answer = u"select * from Sets where F_code = 'B_01'"_s;
    reg::TFrmMain::setAdvancedSearch([&answer](QWidget*) { return answer; });
    ScriptedMessages messages;
    auto w = showWindow();
    QVERIFY(w->SpeedButton2->isEnabled());
    const QString listSql = w->ListSql;

    w->SpeedButton2->click();
    QVERIFY(w->SpeedButton2->isChecked());
    QCOMPARE(w->SpeedButton2->palette().color(QPalette::ButtonText), QColor(Qt::red));
    QCOMPARE(codesOf(w->QryMain), QStringList{u"B_01"_s});
    QCOMPARE(w->lblSETnum->text(), u"设备总数： 1 件 "_s);
    QCOMPARE(w->ListSql, listSql);

    // Typing replaces the advanced result while the button stays down.
    w->ComboBox1->setCurrentIndex(0);
    QTest::keyClicks(w->Edit1, u"A-"_s);
    QTRY_VERIFY(!w->searchPending());
    QVERIFY(w->SpeedButton2->isChecked());
    QCOMPARE(codesOf(w->QryMain), (QStringList{u"A-001"_s, u"A-002"_s}));

    w->SpeedButton2->click(); // up again: the normal list
    QVERIFY(!w->SpeedButton2->isChecked());
    QCOMPARE(codesOf(w->QryMain), (QStringList{u"A-001"_s, u"A-002"_s}));

    answer.clear(); // cancelled: the button comes up, the list stays
    w->SpeedButton2->click();
    QVERIFY(!w->SpeedButton2->isChecked());
    QCOMPARE(codesOf(w->QryMain), (QStringList{u"A-001"_s, u"A-002"_s}));
    QVERIFY(messages.log().isEmpty());
}

// DetailPage is the ListView1 row plus one; the lambda reads an action's visibility by its object
// name. Page 4 hides CBdetail but leaves the actions as page 2 set them.
void TstMainWindow::detailPages()
{
    ScriptedMessages messages;
    auto w = showWindow();
    auto visible = [&w](const QString& name) { return w->action(name)->isVisible(); };
    QVERIFY(visible(u"Action904"_s) && visible(u"Action31"_s) && !visible(u"Action907"_s));

    w->ListView1->setCurrentRow(1);
    QCOMPARE(w->DetailPage, 2);
    QCOMPARE(w->rpcList->currentWidget(), w->ListView2);
    QVERIFY(!visible(u"Action904"_s) && !visible(u"Action905"_s) && !visible(u"Action906"_s));
    QVERIFY(!visible(u"Action31"_s) && visible(u"Action907"_s));

    w->ListView1->setCurrentRow(3);
    QCOMPARE(w->DetailPage, 4);
    QVERIFY(w->CBdetail->isHidden());
    QVERIFY(visible(u"Action907"_s)); // the remarks page leaves the actions as they were

    w->ListView1->setCurrentRow(2);
    QCOMPARE(w->DetailPage, 3);
    QVERIFY(!w->CBdetail->isHidden());
    QVERIFY(visible(u"Action905"_s));

    // An operator without the grid rights does not get them back from the page switch.
    app::CurrentOperator = u"nobody"_s;
    operators::SetLimits(*w, u"nobody"_s);
    w->ListView1->setCurrentRow(0);
    QVERIFY(!visible(u"Action904"_s) && !visible(u"Action905"_s) && !visible(u"Action906"_s));
    QVERIFY(visible(u"Action31"_s));
    QVERIFY(messages.log().isEmpty());
}

void TstMainWindow::renameFollowsEditRight_data()
{
    QTest::addColumn<QStringList>("rights");
    QTest::addColumn<bool>("renames");
    QTest::newRow("repairs, export and statistics only")
        << QStringList{u"设备维修"_s, u"导出"_s, u"统计"_s} << false;
    QTest::newRow("may change equipment") << QStringList{u"修改"_s} << true;
}

// The picture page's rename changes equipment data: it shows only to an operator who may change
// equipment, like the other commands of the detail pages.
void TstMainWindow::renameFollowsEditRight()
{
    // The operator li gets only the rights in the row; 修改 alone decides whether Action907 shows on
    // the picture page, and page 0 hides it either way.
    QFETCH(QStringList, rights);
    QFETCH(bool, renames);
    m_dm->ADOcnn.exec(u"insert into OperList(F_Name,F_PassWord,F_Mem,F_Flag,F_xtFlag) "
                      "values('li','','',0,0)"_s);
    for (const QString& right : rights) {
        db::Params p;
        p.set(u"right"_s, right);
        m_dm->ADOcnn.exec(u"insert into OperLimit(F_OperName,F_lmtName) values('li',:right)"_s, p);
    }
    ScriptedMessages messages;
    auto w = showWindow();
    app::CurrentOperator = u"li"_s;
    operators::SetLimits(*w, u"li"_s);
    auto* button = w->findChild<QToolButton*>(u"tbEditName"_s);
    QVERIFY(button);

    w->ListView1->setCurrentRow(1);
    QCOMPARE(w->DetailPage, 2);
    QCOMPARE(w->action(u"Action907"_s)->isVisible(), renames);
    QCoreApplication::processEvents(); // the tool bar lays its buttons out again
    QCOMPARE(button->isVisibleTo(w.get()), renames);
    w->ListView1->setCurrentRow(3); // the remarks page changes nothing
    QCOMPARE(w->action(u"Action907"_s)->isVisible(), renames);
    w->ListView1->setCurrentRow(0);
    QVERIFY(!w->action(u"Action907"_s)->isVisible());

    // Another login while the picture page shows applies that operator's right at once.
    w->ListView1->setCurrentRow(1);
    // admin shows the action; logging li in again re-applies li's rights without any page change.
    app::CurrentOperator = u"admin"_s;
    operators::SetLimits(*w, u"admin"_s);
    QVERIFY(w->action(u"Action907"_s)->isVisible());
    app::CurrentOperator = u"li"_s;
    operators::SetLimits(*w, u"li"_s);
    QCOMPARE(w->action(u"Action907"_s)->isVisible(), renames);
    QVERIFY(messages.log().isEmpty());
}

// Renaming the table makes the refresh's statement fail: exactly one error is shown, and the
// window is left with a closed query, an empty grid, closed details, no stale count and empty
// remarks. Renaming back and refreshing shows the same window recovers.
void TstMainWindow::failingList()
{
    ScriptedMessages messages;
    auto w = showWindow();
    m_dm->ADOcnn.exec(u"alter table SETs rename to SETs_away"_s);
    w->BitBtn1->click();
    QCOMPARE(messages.log(), (QList<ShownMessage>{{OpenFailed, corva::Error}}));
    QVERIFY(!w->QryMain.isOpen());
    QCOMPARE(w->DBGridEh1->view()->model()->rowCount(), 0);
    QVERIFY(!w->QryDetail1.isOpen());
    QVERIFY(!w->lblSETnum->text().contains(u"4"_s));
    QVERIFY(w->DBMemo1->toPlainText().isEmpty());

    m_dm->ADOcnn.exec(u"alter table SETs_away rename to SETs"_s);
    messages.clear();
    w->BitBtn1->click();
    QCOMPARE(w->QryMain.recordCount(), 4);
    QCOMPARE(w->lblSETnum->text(), u"设备总数： 4 件 "_s);
    QVERIFY(messages.log().isEmpty());
}

void TstMainWindow::titleClick()
{
    ScriptedMessages messages;
    auto w = showWindow();
    const int name = columnOf(w->DBGridEh1, u"F_name"_s);
    const int remarks = columnOf(w->DBGridEh1, u"F_memo2"_s);
    Q_EMIT w->DBGridEh1->titleClicked(name);
    QCOMPARE(w->QryMain.sort(), u"F_name ASC"_s);
    const QStringList ascending = codesOf(w->QryMain);
    QCOMPARE(ascending.first(), u"A-002"_s); // "50%..." sorts before any letter or character
    Q_EMIT w->DBGridEh1->titleClicked(name);
    QCOMPARE(w->QryMain.sort(), u"F_name DESC"_s);
    // The names are all distinct, so the descending list must be the ascending one reversed
    // exactly.
    QStringList descending = codesOf(w->QryMain);
    std::reverse(descending.begin(), descending.end());
    QCOMPARE(descending, ascending);
    QCOMPARE(w->DBGridEh1->sortMarker(name), grid::SortMarker::Descending);
    const QStringList sorted = codesOf(w->QryMain);

    // The remarks column flips its marker but keeps the order.
    Q_EMIT w->DBGridEh1->titleClicked(remarks);
    QCOMPARE(w->DBGridEh1->sortMarker(remarks), grid::SortMarker::Ascending);
    QCOMPARE(codesOf(w->QryMain), sorted);

    // The sort dialog cancelled removes any sort.
    widgets::ScopedModalHandler cancel([](QDialog&) { return int(QDialog::Rejected); });
    w->action(u"Action204"_s)->trigger();
    QCOMPARE(codesOf(w->QryMain), (QStringList{u"A-001"_s, u"A-002"_s, u"AB-9"_s, u"C\\1"_s}));
    QCOMPARE(w->DBGridEh1->sortMarker(name), grid::SortMarker::None);

    // A refresh re-runs the statement: its own order, no markers.
    Q_EMIT w->DBGridEh1->titleClicked(name);
    w->BitBtn1->click();
    QCOMPARE(codesOf(w->QryMain), (QStringList{u"A-001"_s, u"A-002"_s, u"AB-9"_s, u"C\\1"_s}));
    QCOMPARE(w->DBGridEh1->sortMarker(name), grid::SortMarker::None);
    QVERIFY(messages.log().isEmpty());
}

// The same question comes for Escape in the search box and for N5; No keeps the window shown, Yes
// closes it. Each answer is queued before the key or action so the question takes it.
void TstMainWindow::exitQuestion()
{
    const ShownMessage question{u"真的要退出“澄朔设备管理软件 ”软件吗？"_s, corva::Question};
    ScriptedMessages messages;
    auto w = showWindow();
    messages.pushAnswer(corva::No);
    QTest::keyClick(w->Edit1, Qt::Key_Escape);
    QCOMPARE(messages.log(), QList<ShownMessage>{question});
    QVERIFY(w->isVisible());

    messages.clear();
    messages.pushAnswer(corva::Yes);
    w->action(u"N5"_s)->trigger();
    QCOMPARE(messages.log(), QList<ShownMessage>{question});
    QVERIFY(!w->isVisible());
}

void TstMainWindow::commandKeysLeaveTextEntries_data()
{
    QTest::addColumn<bool>("onGrid");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("command"); // what the key runs; empty when it edits the text
    QTest::addColumn<QString>("text");    // the search text afterwards, "泵" at first
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    // In the search box the keys edit text: Delete at position 0 removes the one character and
    // Ctrl+A selects it. On the grid the same keys run commands, recorded by dialog class name or
    // as "question".
    QTest::newRow("Delete in the search box")
        << false << int(Qt::Key_Delete) << none << QString() << QString();
    QTest::newRow("Ctrl+A in the search box")
        << false << int(Qt::Key_A) << ctrl << QString() << u"泵"_s;
    QTest::newRow("Delete on the grid")
        << true << int(Qt::Key_Delete) << none << u"question"_s << u"泵"_s;
    QTest::newRow("Ctrl+A on the grid")
        << true << int(Qt::Key_A) << ctrl << u"reg::TfrmSETedit"_s << u"泵"_s;
    QTest::newRow("Ctrl+S on the grid")
        << true << int(Qt::Key_S) << ctrl << u"question"_s << u"泵"_s;
}

void TstMainWindow::commandKeysLeaveTextEntries()
{
    QFETCH(bool, onGrid);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, command);
    QFETCH(QString, text);

    ScriptedMessages messages;
    auto w = showWindow();
    // The cursor sits before the only character, so Delete empties the box. Dialogs are rejected
    // and recorded by class name; any logged message counts as "question" and is answered No, so
    // nothing is deleted or saved. Each key may run at most one command.
    w->Edit1->setText(u"泵"_s);
    w->Edit1->setCursorPosition(0);
    QStringList ran;
    widgets::ScopedModalHandler modal([&](QDialog& d) {
        ran.append(QString::fromLatin1(d.metaObject()->className()));
        return int(QDialog::Rejected);
    });
    messages.pushAnswer(corva::No); // should a question come, it is answered no

    QWidget* target = onGrid ? static_cast<QWidget*>(w->DBGridEh1->view()) : w->Edit1;
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    if (!messages.log().isEmpty())
        ran.append(u"question"_s);
    messages.clear();
    QCOMPARE(ran, command.isEmpty() ? QStringList() : QStringList{command});
    QCOMPARE(w->Edit1->text(), text);
    if (!onGrid && key == Qt::Key_A)
        QCOMPARE(w->Edit1->selectedText(), u"泵"_s);
}

// Keys typed while the menu bar has focus must stay there: Delete would otherwise bring the delete
// question and Escape the exit question. The window must be active first or the focus checks
// cannot succeed.
void TstMainWindow::menuBarKeepsItsKeys()
{
    ScriptedMessages messages; // neither the exit nor the delete question may come
    auto w = showWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->DBGridEh1->view()->setFocus();
    // Alt alone hands the keyboard to the menu bar.
    QTest::keyClick(w->DBGridEh1->view(), Qt::Key_Alt);
    QTRY_VERIFY(w->menuBar()->hasFocus());
    QTest::keyClick(w->menuBar(), Qt::Key_Delete);
    QTest::keyClick(w->menuBar(), Qt::Key_Escape);
    QVERIFY(messages.log().isEmpty());
    QVERIFY(w->isVisible());
    QTRY_VERIFY(!w->menuBar()->hasFocus());
}

void TstMainWindow::frameCommands()
{
    ScriptedMessages messages; // "连接网络数据库" asks nothing
    app::RecordingLauncher launcher;
    auto w = showWindow();

    // Re-login cancelled: the operator stays, and the tool button refreshes the list anyway.
    widgets::ScopedModalHandler cancel([](QDialog&) { return int(QDialog::Rejected); });
    // D-1 is inserted after the window listed its four rows, so the count stays 4 until a refresh:
    // the cancelled re-login (N43) does not refresh, ToolButton1 does and finds 5.
    addEquipment(u"D-1"_s, u"新设备"_s, Lathes, Workshop1, 0, u"在用"_s, QString(), QString());
    w->action(u"N43"_s)->trigger();
    QCOMPARE(w->QryMain.recordCount(), 4);
    w->action(u"ToolButton1"_s)->trigger();
    QCOMPARE(app::CurrentOperator, u"admin"_s);
    QCOMPARE(w->QryMain.recordCount(), 5);

    // The view menu hides and shows the areas; the search bar's button toggles the trees too.
    w->action(u"nshitu2"_s)->trigger();
    QVERIFY(w->rpcSET->isHidden());
    w->SpeedButton1->click();
    QVERIFY(!w->rpcSET->isHidden());
    QVERIFY(w->action(u"nshitu2"_s)->isChecked());

    // N8 opens one file ending in help.html through the launcher; Action505 starts dblink and
    // requests the program's end, which cleanup clears.
    w->action(u"N8"_s)->trigger();
    QCOMPARE(launcher.opened().size(), 1);
    QVERIFY(launcher.opened().first().endsWith(u"help.html"_s));

    w->action(u"Action505"_s)->trigger();
    QCOMPARE(launcher.started(), QStringList{u"dblink"_s});
    QVERIFY(app::EndRequested());
    QVERIFY(messages.log().isEmpty());
}

// "导出" of the list and of the detail pages: the save question offers the title as the file
// name, the workbook's sheet carries the title, and the desktop opens the file.
void TstMainWindow::exports()
{
    // The handler rejects any dialog that is not a file dialog; for a file dialog it records the
    // file name offered and points it at a path in the test's temporary directory. sheetOf returns
    // an empty name and -1 when the file cannot be opened or read, so an export that wrote nothing
    // fails the comparison; the sheet's row count is compared with the list's record count.
    ScriptedMessages messages;
    app::RecordingLauncher launcher;
    auto w = showWindow();
    QStringList offered;
    const QString path = m_dir->filePath(u"out.xlsx"_s);
    widgets::ScopedModalHandler answer([&](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        if (!files)
            return int(QDialog::Rejected);
        offered.append(QFileInfo(files->selectedFiles().value(0)).fileName());
        files->selectFile(path);
        return int(QDialog::Accepted);
    });

    auto sheetOf = [&path] {
        sheet::WorkbookReader reader;
        sheet::Worksheet sheet;
        if (!reader.open(path) || reader.sheetNames().isEmpty()
            || !reader.readSheet(reader.sheetNames().first(), sheet))
            return std::pair{QString(), -1};
        return std::pair{sheet.name, int(sheet.rows.size())};
    };
    w->action(u"Action301"_s)->trigger();
    QCOMPARE(offered, QStringList{u"设备管理资料.xlsx"_s});
    QCOMPARE(sheetOf(), (std::pair{u"设备管理资料"_s, w->QryMain.recordCount()}));
    QCOMPARE(launcher.opened(), QStringList{path});

    // DetailPage is set directly to choose which detail page Action31 exports.
    w->DetailPage = 3;
    w->action(u"Action31"_s)->trigger();
    QCOMPARE(offered.last(), u"文档信息.xlsx"_s);
    QCOMPARE(sheetOf().first, u"文档信息"_s);
    // The pictures page has no grid: nothing is asked.
    w->DetailPage = 2;
    w->action(u"Action31"_s)->trigger();
    QCOMPARE(offered.size(), 2);
    QVERIFY(messages.log().isEmpty());
}

// Each command of the menus opens its own window, modal over the main window.
void TstMainWindow::commandsOpenTheirWindows_data()
{
    // Each row is named by its action id; the window is compared by class name without its
    // namespace.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("window");

    const std::pair<const char*, const char*> commands[] = {
        {"Action101", "TFrmUserInfo"},    {"Action102", "TfrmModPass"},
        {"Action103", "TfrmOperGl"},      {"Action104", "TFrmCodeMan"},
        {"Action302", "TFrmReportGl"},    {"Action401", "TfrmCltStatCx"},
        {"Action501", "TfrmExcelImport"}, {"Action502", "TFrmDataClear"},
        {"Action503", "TFrmDataBack"},
    };
    for (const auto& [command, window] : commands)
        QTest::newRow(command) << QString::fromLatin1(command) << QString::fromLatin1(window);
}

// Only the first dialog's parent window is kept as owner, so a dialog opened from it cannot change
// the result; every dialog is rejected so none blocks. The action must be enabled for the default
// admin operator.
void TstMainWindow::commandsOpenTheirWindows()
{
    QFETCH(QString, command);
    QFETCH(QString, window);
    ScriptedMessages messages;
    auto w = showWindow();
    QStringList opened;
    QWidget* owner = nullptr;
    widgets::ScopedModalHandler answer([&](QDialog& dialog) {
        if (opened.isEmpty() && dialog.parentWidget())
            owner = dialog.parentWidget()->window();
        opened.append(QString::fromLatin1(dialog.metaObject()->className()).section(u"::"_s, -1));
        return int(QDialog::Rejected);
    });
    QVERIFY(w->action(command)->isEnabled());
    w->action(command)->trigger();
    QCOMPARE(opened.value(0), window);
    QCOMPARE(owner, static_cast<QWidget*>(w.get()));
}
