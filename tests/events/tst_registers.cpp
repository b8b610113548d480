/*
 * Drives the repair, transfer and acceptance registers and the main window's commands against a
 * fixture reseeded by init with four repair records before each test. Each test builds a register,
 * calls FormShow to load it, then sets its controls or calls its click handlers directly. It
 * compares the QryTable dataset, the count in status panel 2 and the enabled navigation buttons. A
 * ScopedModalHandler answers any dialog in place of the user and records what opened, and
 * ScriptedMessages keeps a log of the messages shown, which most tests require to stay empty.
 * cleanup tears the fixture down, so the four t_wxREC rows are all that each test starts with.
 */
#include "tst_registers.h"

#include "corva.h"
#include "datetickedit.h"
#include "dbgrideh.h"
#include "dmdata.h"
#include "eventstatistics.h"
#include "frmdbrecgl.h"
#include "frmmain.h"
#include "frmwxrecedit.h"
#include "frmwxrecgl.h"
#include "frmysrecgl.h"
#include "modalrunner.h"
#include "previewdialog.h"
#include "scriptedmessages.h"
#include "valuelisteditor.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>

using namespace Qt::StringLiterals;
using corva::ScriptedMessages;
using corva::ShownMessage;

namespace {

// Collects F_SETname row by row in the dataset's current order, so comparisons check both the rows
// and their order; a dataset that is not open gives an empty list rather than failing.
QStringList listedNames(db::Dataset& rows)
{
    QStringList names;
    if (!rows.isOpen())
        return names;
    for (int i = 0; i < rows.recordCount(); ++i)
        names.append(rows.cell(i, rows.fieldIndex(u"F_SETname"_s)).asString());
    return names;
}

// Gives today minus days as yyyy-MM-dd text; 70 days is always before the first of the current
// month, because a month is at most 31 days long, so that record falls outside the default range
// on any run date.
QString daysAgo(int days)
{
    return QDate::currentDate().addDays(-days).toString(u"yyyy-MM-dd"_s);
}

// Matches the field name without regard to case and returns -1 when no column shows the field.
int gridColumn(grid::DBGridEh* grid, const QString& field)
{
    for (int i = 0; i < grid->columnCount(); ++i) {
        if (grid->column(i).fieldName.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

// Three records are dated today and one, for the same code P-1, 70 days back; the names hold a
// quote, a percent sign and non-ASCII text, which the filter rows below search for, and the G-3
// record has no repair type.
void TstRegisters::init()
{
    QVERIFY(m_fx.setUp());
    m_fx.addRepair(u"P-1"_s, u"泵A"_s, daysAgo(0), u"大修"_s);
    m_fx.addRepair(u"V-2"_s, u"O'Brien阀"_s, daysAgo(0), u"小修"_s);
    m_fx.addRepair(u"P-1"_s, u"旧泵"_s, daysAgo(70), u"大修"_s);
    m_fx.addRepair(u"G-3"_s, u"100%管"_s, daysAgo(0));
}

void TstRegisters::cleanup()
{
    m_fx.tearDown();
}

// Column -1 leaves no search field chosen, 1 searches names and 0 searches codes. In the "_ is a
// pattern" row, "_-" matches any code whose second character is "-": P-1, V-2 and G-3 all do, and
// the old P-1 record is dropped by the default range, leaving three names.
void TstRegisters::filters_data()
{
    QTest::addColumn<bool>("fromTicked");
    QTest::addColumn<bool>("toTicked");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");

    const QStringList thisMonth{u"泵A"_s, u"O'Brien阀"_s, u"100%管"_s};
    // Records dated today are in the default range; the one of 70 days ago is not.
    QTest::newRow("default range") << true << true << -1 << QString() << thisMonth;
    QTest::newRow("no column: the text filters nothing")
        << true << true << -1 << u"泵"_s << thisMonth;
    QTest::newRow("both dates cleared")
        << false << false << -1 << QString()
        << QStringList{u"泵A"_s, u"O'Brien阀"_s, u"旧泵"_s, u"100%管"_s};
    QTest::newRow("only the to-date")
        << false << true << 1 << u"泵"_s << QStringList{u"泵A"_s, u"旧泵"_s};
    QTest::newRow("name contains") << true << true << 1 << u"泵"_s << QStringList{u"泵A"_s};
    QTest::newRow("a quote") << true << true << 1 << u"O'B"_s << QStringList{u"O'Brien阀"_s};
    QTest::newRow("% is a pattern") << true << true << 1 << u"0%管"_s << QStringList{u"100%管"_s};
    QTest::newRow("_ is a pattern")
        << true << true << 0 << u"_-"_s << QStringList{u"泵A"_s, u"O'Brien阀"_s, u"100%管"_s};
    QTest::newRow("code") << false << false << 0 << u"P-"_s << QStringList{u"泵A"_s, u"旧泵"_s};
}

// FormShow must set the default range, the first of this month up to today, before the row's
// settings are applied. The field and the ticks are set before the text, whose change triggers the
// refresh the row checks. The status panel shows "记录数：" followed by the number of listed rows.
void TstRegisters::filters()
{
    QFETCH(bool, fromTicked);
    QFETCH(bool, toTicked);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QStringList, names);

    ScriptedMessages messages;
    events::TfrmWXrecGL reg(nullptr);
    reg.FormShow();
    QCOMPARE(reg.dtpFromDate->date().day(), 1);
    QCOMPARE(reg.dtpToDate->date(), QDate::currentDate());
    reg.ComboBox1->setCurrentIndex(column);
    reg.dtpFromDate->setTicked(fromTicked);
    reg.dtpToDate->setTicked(toTicked);
    reg.Edit1->setText(text); // each keystroke refreshes
    QCOMPARE(listedNames(reg.QryTable), names);
    QCOMPARE(reg.StatusPanel(2)->text(), u"记录数："_s + QString::number(names.size()));
    QVERIFY(messages.log().isEmpty());
}

// Adds one code of each list type, so each type's list holds "全部" at row 0 and the added code at
// row 1. Clicking row 1 filters by that repair type within the default range: 泵A matches, while
// 旧泵, also 大修, is 70 days old. After RefreshRecordList with "全部" selected, all three records from
// this month are listed again.
void TstRegisters::listPage()
{
    m_fx.dm().ADOcnn.exec(u"insert into t_code(F_type,F_name) values('wxtype','大修')"_s);
    m_fx.dm().ADOcnn.exec(u"insert into t_code(F_type,F_name) values('usestatus','待修')"_s);
    events::TfrmWXrecGL reg(nullptr);
    reg.FormShow();
    QCOMPARE(reg.cbbListType->currentText(), u"维修类型"_s);
    QCOMPARE(reg.vleList->rowCount(), 2);
    QCOMPARE(reg.vleList->value(0), u"全部"_s);
    QCOMPARE(reg.vleList->horizontalHeaderItem(1)->text(), u"维修类型"_s);

    reg.vleList->setCurrentRow(1);
    Q_EMIT reg.vleList->rowClicked(1);
    QCOMPARE(listedNames(reg.QryTable), QStringList{u"泵A"_s});

    // Another list type: back on "全部", while the grid keeps the records until the next refresh.
    reg.cbbListType->setCurrentIndex(4);
    QCOMPARE(reg.vleList->currentRow(), 0);
    QCOMPARE(reg.vleList->value(1), u"待修"_s);
    QCOMPARE(reg.vleList->horizontalHeaderItem(1)->text(), u"维修状态"_s);
    QCOMPARE(listedNames(reg.QryTable), QStringList{u"泵A"_s});
    reg.RefreshRecordList();
    QCOMPARE(reg.QryTable.recordCount(), 3);
}

// The fixture seeds only repairs, so the transfer register opens empty. Editing shows exactly one
// message, with level 3, while delete and print show nothing and open no dialog, as the
// single-entry log and the zero dialog count prove.
void TstRegisters::editOnEmptyList()
{
    ScriptedMessages messages;
    events::TfrmDBrecGL reg(nullptr);
    reg.FormShow();
    int dialogs = 0;
    widgets::ScopedModalHandler modal([&dialogs](QDialog&) {
        ++dialogs;
        return int(QDialog::Rejected);
    });
    reg.tbEditClick();
    reg.tbDelClick();
    reg.PrintRecordList();
    QCOMPARE(dialogs, 0);
    QCOMPARE(messages.log(), (QList<ShownMessage>{{u"此表为空，没有记录需要修改！"_s, 3}}));
}

// Each value is returned as the message box's result from the modal handler.
void TstRegisters::deleteAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("cancel") << int(QMessageBox::Cancel);
    QTest::newRow("ok") << int(QMessageBox::Ok);
}

// Searching names for "A" narrows the list to 泵A, so the question names that record. Any answer
// other than Cancel deletes it, which takes t_wxREC from 4 rows to 3. The list is then read again
// with the same filter, leaving it empty with the count at 0.
void TstRegisters::deleteAsks()
{
    QFETCH(int, answer);
    ScriptedMessages messages;
    events::TfrmWXrecGL reg(nullptr);
    reg.FormShow();
    reg.ComboBox1->setCurrentIndex(1);
    reg.Edit1->setText(u"A"_s);
    QCOMPARE(listedNames(reg.QryTable), QStringList{u"泵A"_s});
    QString title;
    QString text;
    widgets::ScopedModalHandler modal([&](QDialog& d) {
        auto& box = static_cast<QMessageBox&>(d);
        title = box.windowTitle();
        text = box.text();
        return answer;
    });
    reg.tbDelClick();
    QCOMPARE(title, u"系统提示"_s);
    QCOMPARE(text, u"真的要删除当前设备泵A的维修记录吗？"_s);
    const bool deleted = answer != QMessageBox::Cancel;
    QCOMPARE(m_fx.count(u"t_wxREC"_s), deleted ? 3 : 4);
    // The list is read again with the filter it had.
    QCOMPARE(listedNames(reg.QryTable), deleted ? QStringList{} : QStringList{u"泵A"_s});
    QCOMPARE(reg.StatusPanel(2)->text(), deleted ? u"记录数：0"_s : u"记录数：1"_s);
    QVERIFY(messages.log().isEmpty());
}

// The default range lists three records, and recNo counts from 0, so the last record is 2. First
// and prior are disabled on the first record, next and last on the last one, and all four are
// enabled in between. Prior on the first record leaves it there.
void TstRegisters::navigation()
{
    events::TfrmWXrecGL reg(nullptr);
    reg.FormShow();
    auto enabled = [&reg] {
        return QList<bool>{reg.tbFirst->isEnabled(), reg.tbPrior->isEnabled(),
                           reg.tbNext->isEnabled(), reg.tbLast->isEnabled()};
    };
    reg.tbLastClick();
    QCOMPARE(reg.QryTable.recNo(), 2);
    QCOMPARE(enabled(), (QList<bool>{true, true, false, false}));
    reg.tbPriorClick();
    QCOMPARE(reg.QryTable.recNo(), 1);
    QCOMPARE(enabled(), (QList<bool>{true, true, true, true}));
    reg.tbFirstClick();
    QCOMPARE(enabled(), (QList<bool>{false, false, true, true}));
    reg.tbPriorClick(); // already at the beginning
    QCOMPARE(reg.QryTable.recNo(), 0);
    QCOMPARE(enabled(), (QList<bool>{false, false, true, true}));
    reg.tbNextClick();
    QCOMPARE(reg.QryTable.recNo(), 1);
    QCOMPARE(enabled(), (QList<bool>{true, true, true, true}));
}

// On the grid, End, PageUp and Home move the current record. In Edit1, End and Delete edit the
// text and leave the record at 0. The handler is installed only before the keys that open dialogs.
// On the grid, Delete asks the question, which is answered with Cancel, so no row goes, and Ctrl+E
// and Ctrl+A each open the edit window, which is rejected.
void TstRegisters::keys()
{
    ScriptedMessages messages;
    events::TfrmWXrecGL reg(nullptr);
    reg.FormShow();
    // The row keys work on the grid; in the search box the keys it edits with stay its own.
    QWidget* grid = reg.DBGridEh1->view();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_End);
    QCOMPARE(reg.QryTable.recNo(), 2);
    QTest::keyClick(grid, Qt::Key_PageUp);
    QCOMPARE(reg.QryTable.recNo(), 1);
    QTest::keyClick(grid, Qt::Key_Home);
    QCOMPARE(reg.QryTable.recNo(), 0);
    reg.Edit1->setFocus();
    reg.Edit1->setText(u"12"_s);
    reg.Edit1->setCursorPosition(0);
    QTest::keyClick(reg.Edit1, Qt::Key_End);
    QCOMPARE(reg.Edit1->cursorPosition(), 2);
    QCOMPARE(reg.QryTable.recNo(), 0);
    QStringList opened;
    widgets::ScopedModalHandler modal([&](QDialog& d) {
        opened.append(QString::fromLatin1(d.metaObject()->className()));
        return int(d.inherits("QMessageBox") ? QMessageBox::Cancel : QDialog::Rejected);
    });
    QTest::keyClick(reg.Edit1, Qt::Key_Home);
    QTest::keyClick(reg.Edit1, Qt::Key_Delete);
    QCOMPARE(reg.Edit1->text(), u"2"_s);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Delete);
    QTest::keyClick(grid, Qt::Key_E, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(opened, (QStringList{u"QMessageBox"_s, u"events::TfrmWXrecEdit"_s,
                                  u"events::TfrmWXrecEdit"_s}));
    QCOMPARE(m_fx.count(u"t_wxREC"_s), 4);
    QVERIFY(messages.log().isEmpty());
}

// Two acceptance records dated today give the list rows to sort. The first title click sorts
// ascending and the second descending, while a click on the memo column keeps the existing sort.
void TstRegisters::titleSort()
{
    m_fx.dm().ADOcnn.exec(u"insert into t_ysREC(F_SETname,F_YSdate,F_memo1) values('乙','"_s
                          + daysAgo(0) + u"','b')"_s);
    m_fx.dm().ADOcnn.exec(u"insert into t_ysREC(F_SETname,F_YSdate,F_memo1) values('甲','"_s
                          + daysAgo(0) + u"','a')"_s);
    events::TfrmYSrecGL reg(nullptr);
    reg.FormShow();
    const int name = gridColumn(reg.DBGridEh1, u"F_SETname"_s);
    reg.DBGridEh1TitleClick(name);
    QCOMPARE(reg.QryTable.sort(), u"F_SETname ASC"_s);
    reg.DBGridEh1TitleClick(name);
    QCOMPARE(reg.QryTable.sort(), u"F_SETname DESC"_s);
    reg.DBGridEh1TitleClick(gridColumn(reg.DBGridEh1, u"F_memo1"_s));
    QCOMPARE(reg.QryTable.sort(), u"F_SETname DESC"_s);
}

// The print menu previews the list with its period and the work order; an empty register
// prints nothing but still designs; the export asks where to save.
void TstRegisters::printCommands()
{
    // The three commands are enabled even before FormShow. Both popup menus offer the same two
    // reports. With the to-date unticked, the period ends in "记帐最后一天". ToolButton1 asks for a
    // file. Once the from-date is a year ahead the list is empty: printing the list or the work
    // order opens nothing, so the count stays at 3, while designing still opens the designer.
    // SpeedButton2 is shown on the repair register and hidden on the transfer register.
    ScriptedMessages messages;
    events::TfrmWXrecGL reg(nullptr);
    for (QToolButton* command : {reg.tbPrint, reg.tbset, reg.ToolButton1})
        QVERIFY(command->isEnabled());
    for (QMenu* menu : {reg.PopupMenu2, reg.PopupMenu3}) {
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions().at(0)->text(), u"维修记录列表"_s);
        QCOMPARE(menu->actions().at(1)->text(), u"维修派工单据"_s);
    }
    QStringList ran; // the dialogs, a preview by the text of its first page
    widgets::ScopedModalHandler answer([&ran](QDialog& dialog) {
        if (auto* preview = qobject_cast<reportui::PreviewDialog*>(&dialog))
            ran.append(report::describePage(preview->preparedReport().pages.value(0)));
        else
            ran.append(QString::fromLatin1(dialog.metaObject()->className()));
        return int(QDialog::Rejected);
    });
    reg.FormShow();
    reg.dtpToDate->setTicked(false);
    reg.PrintRecordList();
    QCOMPARE(ran.size(), 1);
    const QString period = u"统计日期：自 "_s
                           + reg.dtpFromDate->date().toString(u"yyyy年MM月dd日"_s)
                           + u" 至 记帐最后一天"_s;
    QVERIFY2(ran.first().contains(period), qPrintable(ran.first()));
    QVERIFY(ran.first().contains(u"O'Brien阀"_s));
    reg.PrintWorkOrder();
    QCOMPARE(ran.size(), 2);
    reg.ToolButton1->click();
    QCOMPARE(ran.size(), 3);
    QVERIFY2(ran.last().contains(u"FileDialog"_s), qPrintable(ran.last()));

    reg.dtpFromDate->setDate(QDate::currentDate().addYears(1)); // no records from then on
    QVERIFY(reg.QryTable.isEmpty());
    reg.PrintRecordList();
    reg.PrintWorkOrder();
    QCOMPARE(ran.size(), 3);
    reg.DesignRecordList();
    QCOMPARE(ran.size(), 4);
    QVERIFY2(ran.last().contains(u"Designer"_s), qPrintable(ran.last()));
    QVERIFY(messages.log().isEmpty());
    QVERIFY(!reg.SpeedButton2->isHidden());
    events::TfrmDBrecGL transfer(nullptr);
    QVERIFY(transfer.SpeedButton2->isHidden());
}

// Each row pairs a main-window action name with the class and caption of the window it opens.
void TstRegisters::mainWindowOpens_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::newRow("maintenance") << u"Action208"_s << u"events::TfrmWXrecGL"_s
                                 << u"设备维修记录管理"_s;
    QTest::newRow("transfer") << u"Action209"_s << u"events::TfrmDBrecGL"_s
                              << u"设备调拨记录管理"_s;
    QTest::newRow("acceptance") << u"Action210"_s << u"events::TfrmYSrecGL"_s
                                << u"设备验收记录管理"_s;
    QTest::newRow("maintenance statistics")
        << u"Action402"_s << u"events::TFrmWXdetailTJ"_s << u"设备维修记录统计列表"_s;
    QTest::newRow("transfer statistics")
        << u"Action403"_s << u"events::TFrmDBdetailTJ"_s << u"设备调拨记录统计列表"_s;
    QTest::newRow("acceptance statistics")
        << u"Action404"_s << u"events::TFrmYSdetailTJ"_s << u"设备验收记录统计列表"_s;
}

// rows stays -1 if the dialog is neither a register nor a statistics list, and becomes -2 if a
// statistics list is already open. Only the repair register starts with rows, the three from this
// month: the fixture has no transfer or acceptance records, and statistics lists are not open
// until queried. Exactly one dialog must open.
void TstRegisters::mainWindowOpens()
{
    QFETCH(QString, command);
    QFETCH(QString, window);
    QFETCH(QString, caption);
    reg::TFrmMain main;
    main.show();
    QStringList opened;
    int rows = -1;
    widgets::ScopedModalHandler modal([&](QDialog& d) {
        opened.append(QString::fromLatin1(d.metaObject()->className()) + u' ' + d.windowTitle());
        d.show(); // as exec() would: the register lists when it is shown
        if (auto* reg = qobject_cast<events::EventRegister*>(&d))
            rows = reg->QryTable.recordCount();
        if (auto* list = qobject_cast<events::EventStatistics*>(&d))
            rows = list->QryTable.isOpen() ? -2 : 0; // a statistics list starts empty
        return int(QDialog::Rejected);
    });
    QVERIFY(main.action(command)->isEnabled());
    main.action(command)->trigger();
    QCOMPARE(opened, QStringList{window + u' ' + caption});
    QCOMPARE(rows, command == u"Action208"_s ? 3 : 0);
}
