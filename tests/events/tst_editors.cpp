/*
 * Drives the event registers and their editor dialogs for maintenance, transfer and acceptance
 * records by calling their slots directly. Modal dialogs are answered by scripted handlers, and
 * ScriptedMessages records message boxes instead of showing them. Each test gets a fresh fixture
 * and checks records by reading the stored columns back. The cases cover saving and editing each
 * kind, the required name, how the repair date and price load and save, and continuous adding with
 * the navigator. They also cover picking equipment and transfers moving equipment rows. The
 * failure cases are a refused update rolling back, a concurrent transfer from another client, and
 * a list refresh failing after the commit.
 */
#include "tst_editors.h"

#include "codetreeview.h"
#include "connection.h"
#include "corva.h"
#include "datetickedit.h"
#include "dberror.h"
#include "dlgsetxz.h"
#include "dmdata.h"
#include "frmdbrecedit.h"
#include "frmdbrecgl.h"
#include "frmmain.h"
#include "frmwxrecedit.h"
#include "frmwxrecgl.h"
#include "frmysrecedit.h"
#include "frmysrecgl.h"
#include "modalrunner.h"
#include "numberedit.h"
#include "pickedit.h"
#include "scriptedmessages.h"
#include "testdb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;
using corva::ScriptedMessages;
using corva::ShownMessage;
using events::TfrmDBrecEdit;
using events::TfrmWXrecEdit;
using events::TfrmYSrecEdit;
using eventtest::answer;

namespace {

// The exact texts shown for a failed save and a failed reopen; the tests compare them together
// with the number they are shown with.
const QString SaveFailed = u"保存失败，请检测数据库连接！"_s;
const QString OpenFailed = u"打开操作失败，请检查数据连接... "_s;

// Every date of the tests lies in the register's default range.
QDate today()
{
    return QDate::currentDate();
}

QString todayText()
{
    return today().toString(u"yyyy-MM-dd"_s);
}

// A repair record of today with one field set as another client may have stored it
// (`assignment`, e.g. "F_WXprice = 10").
void addRepairStoring(eventtest::Fixture& fx, const QString& assignment)
{
    // Adds the record through the fixture, then overwrites one column by raw SQL, so the editor
    // must load a value it did not write itself.
    const qint64 id = fx.addRepair(u"P-1"_s, u"离心泵"_s, todayText());
    fx.dm().ADOcnn.exec(u"update t_wxREC set "_s + assignment + u" where F_ID = "_s
                        + QString::number(id));
}

// Makes every later update of SETs fail, as a server would that refuses the statement.
void refuseEquipmentUpdates(db::Connection& cnn)
{
    // A PostgreSQL trigger calls a function, so one that raises is created first; the SQLite
    // trigger body raises directly with raise(abort).
    if (eqtest::usingPostgres()) {
        cnn.exec(u"create or replace function eq_refuse() returns trigger as $$ begin "
                 "raise exception 'refused'; end $$ language plpgsql"_s);
        cnn.exec(u"create trigger eq_refuse before update on SETs for each row "
                 "execute function eq_refuse()"_s);
    } else {
        cnn.exec(u"create trigger eq_refuse before update on SETs begin "
                 "select raise(abort, 'refused'); end"_s);
    }
}

} // namespace

void TstEditors::init()
{
    // setUp reports failure as false, so QVERIFY fails init and the test body does not run.
    QVERIFY(m_fx.setUp());
}

void TstEditors::cleanup()
{
    m_fx.tearDown();
}

void TstEditors::saveEachKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("maintenance") << 0;
    QTest::newRow("transfer") << 1;
    QTest::newRow("acceptance") << 2;
}

void TstEditors::saveEachKind()
{
    QFETCH(int, kind);
    ScriptedMessages messages;
    int calls = 0;
    // The blanks around the name, and around the code P-1 below, must be trimmed before storing:
    // the check expects P-1|离心泵.
    const QString name = u"  离心泵 "_s;
    std::unique_ptr<events::EventRegister> reg;
    QString table;
    QString check; // the kind's own columns, as stored
    QString expected;
    widgets::ModalHandler fill;
    // Each kind sets its register, table, concatenated check columns and a scripted editor. The
    // editor fills every field and saves with CheckBox1 cleared, unlike continuousAddAndNavigator
    // where the editor stays open after each save.
    switch (kind) {
    case 0:
        reg = std::make_unique<events::TfrmWXrecGL>(nullptr);
        table = u"t_wxREC"_s;
        check = u"F_WXtype || '|' || F_WXfactory || '|' || F_memo1 || '|' || F_STemp || '|' || "
                "F_PZemp || '|' || F_memo3 || '|' || F_WXstatus || '|' || F_memo2"_s;
        // Blanks around 大修 are trimmed, the quote in 沪'厂 is stored as typed, and the trailing
        // newline of 漏油 is dropped.
        expected = u"大修|沪'厂|漏油|张三|李四|备注|已修|换泵"_s;
        fill = answer<TfrmWXrecEdit>(calls, [&](TfrmWXrecEdit& e) {
            e.cbbWXtype->setEditText(u" 大修 "_s);
            e.cbbWXfactory->setEditText(u"沪'厂"_s);
            e.memo1->setPlainText(u"漏油\n"_s);
            e.memo2->setPlainText(u"换泵"_s);
            // All four decimals survive the save: 12.3456 is read back as text below.
            e.ceWXprice->setValue(12.3456);
            e.cbbSTemp->setEditText(u"张三"_s);
            e.cbbPZemp->setEditText(u"李四"_s);
            e.Memo3->setPlainText(u"备注"_s);
            e.cbbWXstatus->setEditText(u"已修"_s);
            e.cbeSETcode->setText(u"P-1 "_s);
            e.edtSETname->setText(name);
            e.CheckBox1->setChecked(false);
            e.Button1Click();
        });
        break;
    case 1:
        reg = std::make_unique<events::TfrmDBrecGL>(nullptr);
        table = u"t_dbREC"_s;
        check = u"F_PZemp || '|' || F_memo1 || '|' || F_OldDept || '|' || F_OldAddress || '|' || "
                "F_OldEmp || '|' || F_NewDept || '|' || F_NewAddress || '|' || F_NewEmp || '|' || "
                "F_memo2"_s;
        // The department text is stored exactly as entered, backslashes included.
        expected = u"李四|搬迁|\\\\一车间|一号楼|张三|\\\\二车间|二号楼|王五|备注"_s;
        fill = answer<TfrmDBrecEdit>(calls, [&](TfrmDBrecEdit& e) {
            e.cbbPZemp->setEditText(u"李四"_s);
            e.memo1->setPlainText(u"搬迁"_s);
            e.cbeOLDdept->setText(u"\\\\一车间"_s);
            e.edtOLDaddress->setText(u"一号楼"_s);
            e.cbbOLDemp->setEditText(u"张三"_s);
            e.cbeNewDept->setText(u"\\\\二车间"_s);
            e.edtNewAddress->setText(u"二号楼"_s);
            e.cbbNewEmp->setEditText(u"王五"_s);
            e.Memo2->setPlainText(u"备注"_s);
            e.cbeSETcode->setText(u"P-1 "_s);
            e.edtSETname->setText(name);
            e.CheckBox1->setChecked(false);
            e.Button1Click();
        });
        break;
    default:
        reg = std::make_unique<events::TfrmYSrecGL>(nullptr);
        table = u"t_ysREC"_s;
        check = u"F_OldStatus || '|' || F_NewStatus || '|' || F_YSemp || '|' || F_memo1"_s;
        expected = u"待验|合格|赵六|验收"_s;
        fill = answer<TfrmYSrecEdit>(calls, [&](TfrmYSrecEdit& e) {
            e.cbbOLDstatus->setEditText(u"待验"_s);
            e.cbbNewStatus->setEditText(u"合格"_s);
            e.cbbYSemp->setEditText(u"赵六"_s);
            e.Memo1->setPlainText(u"验收"_s);
            e.cbeSETcode->setText(u"P-1 "_s);
            e.edtSETname->setText(name);
            e.CheckBox1->setChecked(false);
            e.Button1Click();
        });
        break;
    }
    reg->FormShow();
    {
        // The handler answers the one modal editor tbNewClick opens; leaving the block removes it
        // before the edit step installs its own.
        widgets::ScopedModalHandler modal(fill);
        reg->tbNewClick();
    }
    QCOMPARE(calls, 1);
    QVERIFY(messages.log().isEmpty());
    QCOMPARE(m_fx.count(table), 1);
    QCOMPARE(m_fx.text(u"select F_SETcode || '|' || F_SETname from "_s + table), u"P-1|离心泵"_s);
    QCOMPARE(m_fx.text(u"select "_s + check + u" from "_s + table), expected);
    // A record added from the register has no F_mainID.
    QCOMPARE(m_fx.dm().LookupInt(u"select count(*) from "_s + table + u" where F_mainID is null"_s),
             1);
    if (kind == 0) {
        QCOMPARE(m_fx.text(u"select F_WXprice from t_wxREC"_s), u"12.3456"_s);
        // The repair date left untouched is stored as the value the repairDate test calls never
        // given.
        QCOMPARE(m_fx.text(u"select F_XFdate from t_wxREC"_s), u"1900-08-14"_s);
    }
    QCOMPARE(reg->QryTable.recordCount(), 1);
    // The register's list and its record-count panel both show the one row.
    QCOMPARE(reg->StatusPanel(2)->text(), u"记录数：1"_s);

    // Editing the register's row: the same row changes and the window closes.
    const qint64 id = reg->QryTable.field(u"F_ID"_s).asInteger();
    int edits = 0;
    widgets::ScopedModalHandler modal([&](QDialog& d) {
        ++edits;
        // The editor is reached through its base class, so one handler serves all three kinds. The
        // QCOMPARE sits in a void lambda because it returns on failure, which an int-returning
        // handler cannot do.
        auto& e = static_cast<events::EventEditor&>(d);
        [&] { QCOMPARE(e.EditMode, true); }();
        // Only the name changes; the kind's own columns must come back unchanged.
        d.findChild<QLineEdit*>(u"edtSETname"_s)->setText(u"新泵"_s);
        e.Button1Click();
        return d.result();
    });
    reg->tbEditClick();
    QCOMPARE(edits, 1);
    QCOMPARE(m_fx.count(table), 1);
    QCOMPARE(m_fx.text(u"select F_SETname from "_s + table), u"新泵"_s);
    QCOMPARE(m_fx.text(u"select "_s + check + u" from "_s + table), expected);
    // Still the same row: the edit updated it in place and inserted nothing.
    QCOMPARE(reg->QryTable.field(u"F_ID"_s).asInteger(), id);
}

void TstEditors::nameRequired()
{
    ScriptedMessages messages;
    events::TfrmWXrecGL reg(nullptr);
    reg.FormShow();
    TfrmWXrecEdit e(reg.QryTable, nullptr);
    // The editor is driven without being shown: SetEditMode(false) and LoadRecord(false) prepare
    // it for a new record.
    e.SetEditMode(false);
    e.LoadRecord(false);
    e.cbeSETcode->setText(u"P-1"_s);
    // A name of blanks counts as empty after trimming: the warning is shown, nothing is stored and
    // the dialog is not accepted.
    e.edtSETname->setText(u"   "_s);
    e.Button1Click();
    QCOMPARE(messages.log(), (QList<ShownMessage>{{u"当前顾客名称不能为空！"_s, 0}}));
    QCOMPARE(m_fx.count(u"t_wxREC"_s), 0);
    QCOMPARE(e.result(), int(QDialog::Rejected));
    // A record with a name and no code is saved with an empty code.
    e.cbeSETcode->clear();
    e.edtSETname->setText(u"无编号"_s);
    e.CheckBox1->setChecked(false);
    e.Button1Click();
    QCOMPARE(m_fx.text(u"select F_SETcode from t_wxREC"_s), QString());
}

void TstEditors::repairDate_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("ticked");
    // This value and the next row's both load unticked and show today; only a real date loads
    // ticked with that date.
    QTest::newRow("never given") << u"1900-08-14"_s << false;
    QTest::newRow("the day before the first given date") << u"1901-08-13"_s << false;
    QTest::newRow("given") << u"2024-03-02"_s << true;
}

void TstEditors::repairDate()
{
    QFETCH(QString, stored);
    QFETCH(bool, ticked);
    addRepairStoring(m_fx, u"F_XFdate = '"_s + stored + u'\'');
    events::TfrmWXrecGL reg(nullptr);
    reg.FormShow();
    TfrmWXrecEdit e(reg.QryTable, nullptr);
    e.SetEditMode(true);
    e.LoadRecord(true);
    QCOMPARE(e.dtpXFdate->isTicked(), ticked);
    QCOMPARE(e.dtpXFdate->date(), ticked ? QDate::fromString(stored, u"yyyy-MM-dd"_s) : today());
    // Saving writes back what the box says.
    ScriptedMessages messages;
    e.Button1Click();
    QVERIFY(messages.log().isEmpty());
    // Only the first 10 characters, yyyy-MM-dd, are compared. An unticked box saves the
    // never-given value whatever date it shows, and a ticked one saves its date.
    QCOMPARE(m_fx.text(u"select F_XFdate from t_wxREC"_s).left(10),
             ticked ? stored : u"1900-08-14"_s);
}

void TstEditors::repairPrice_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown"); // "￥,0.00##;-￥,0.00##"
    // Whole values get two decimals, and up to four show when present. There is a thousands
    // separator, and the minus goes before the currency sign.
    QTest::newRow("whole yuan") << u"10"_s << u"￥10.00"_s;
    QTest::newRow("four decimals, thousands") << u"1234.5678"_s << u"￥1,234.5678"_s;
    QTest::newRow("three decimals") << u"0.125"_s << u"￥0.125"_s;
    QTest::newRow("negative") << u"-50"_s << u"-￥50.00"_s;
}

void TstEditors::repairPrice()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    addRepairStoring(m_fx, u"F_WXprice = "_s + stored);
    events::TfrmWXrecGL reg(nullptr);
    reg.FormShow();
    TfrmWXrecEdit e(reg.QryTable, nullptr);
    e.SetEditMode(true);
    e.LoadRecord(true);
    QCOMPARE(e.ceWXprice->text(), shown);
    // Saving stores the value, not the text shown.
    ScriptedMessages messages;
    e.Button1Click();
    QVERIFY(messages.log().isEmpty());
    // Compared as numbers instead of text, so only the value counts.
    QCOMPARE(m_fx.dm().LookupText(u"select F_WXprice from t_wxREC"_s).toDouble(),
             stored.toDouble());
}

void TstEditors::continuousAddAndNavigator()
{
    ScriptedMessages messages;
    events::TfrmYSrecGL reg(nullptr);
    reg.FormShow();
    int calls = 0;
    {
        widgets::ScopedModalHandler modal(answer<TfrmYSrecEdit>(calls, [&](TfrmYSrecEdit& e) {
            // CheckBox1 is left as it is, so each save keeps the editor open. It clears the
            // fields, resets the date to today and moves the register to the new row.
            for (const QString& name : {u"甲"_s, u"乙"_s, u"丙"_s}) {
                e.edtSETname->setText(name);
                e.cbbYSemp->setEditText(u"赵六"_s);
                e.dtpYSdate->setDate(today().addDays(-1));
                e.Button1Click();
                QCOMPARE(e.result(), int(QDialog::Rejected)); // stays open
                QCOMPARE(e.edtSETname->text(), QString());
                QCOMPARE(e.cbbYSemp->currentText(), QString());
                QCOMPARE(e.dtpYSdate->date(), today());
                QCOMPARE(e.windowTitle(), u"设备验收记录 - 新增"_s);
                QCOMPARE(reg.QryTable.field(u"F_SETname"_s).asString(), name);
            }
        }));
        reg.tbNewClick();
    }
    QCOMPARE(m_fx.count(u"t_ysREC"_s), 3);
    QCOMPARE(reg.StatusPanel(2)->text(), u"记录数：3"_s);

    // The navigator moves the register's row; the save changes the row shown then.
    reg.QryTable.first();
    // In edit mode the continuous-add box is hidden and the navigator shown.
    widgets::ScopedModalHandler modal(answer<TfrmYSrecEdit>(calls, [&](TfrmYSrecEdit& e) {
        QCOMPARE(e.windowTitle(), u"设备验收记录 - 修改"_s);
        QVERIFY(e.CheckBox1->isHidden());
        QVERIFY(!e.DBNavigator1->isHidden());
        // This change is dropped: the navigator reloads the fields from the next row, and the
        // first row keeps 甲.
        e.edtSETname->setText(u"丢弃"_s);
        e.DBNavigator1Click(2); // next
        QCOMPARE(e.edtSETname->text(), u"乙"_s);
        e.edtSETname->setText(u"乙改"_s);
        e.Button1Click();
        QCOMPARE(e.result(), int(QDialog::Accepted));
    }));
    reg.tbEditClick();
    QCOMPARE(m_fx.text(u"select F_SETname from t_ysREC order by F_ID"_s), u"甲"_s);
    QCOMPARE(m_fx.dm().LookupInt(u"select count(*) from t_ysREC where F_SETname = '乙改'"_s), 1);
    // The register stays on the row the save changed.
    QCOMPARE(reg.QryTable.field(u"F_SETname"_s).asString(), u"乙改"_s);
    QVERIFY(messages.log().isEmpty());
}

void TstEditors::pickEquipment_data()
{
    QTest::addColumn<bool>("transfer");
    QTest::addColumn<bool>("choose");
    QTest::newRow("maintenance, chosen") << false << true;
    QTest::newRow("maintenance, cancelled over an unknown code") << false << false;
    QTest::newRow("transfer, chosen") << true << true;
    QTest::newRow("transfer, cancelled over an unknown code") << true << false;
}

void TstEditors::pickEquipment()
{
    QFETCH(bool, transfer);
    QFETCH(bool, choose);
    events::TfrmDBrecGL reg(nullptr);
    std::unique_ptr<events::EventEditor> editor;
    // The picker is opened from either editor kind, with a code no equipment has and a stale name.
    if (transfer)
        editor = std::make_unique<TfrmDBrecEdit>(reg.QryTable, nullptr);
    else
        editor = std::make_unique<TfrmWXrecEdit>(reg.QryTable, nullptr);
    auto* code = editor->findChild<widgets::PickEdit*>(u"cbeSETcode"_s);
    auto* name = editor->findChild<QLineEdit*>(u"edtSETname"_s);
    code->setText(u"X-9"_s);
    name->setText(u"旧名"_s);
    widgets::ScopedModalHandler modal([&](QDialog& d) {
        auto& picker = static_cast<reg::TDLGsetXZ&>(d);
        // The handler selects the tree's first node, filters the code by P, runs the query, then
        // accepts or cancels.
        picker.tvTree->setCurrentItem(picker.tvTree->topLevelItem(0));
        picker.tvTree->topLevelItem(0)->setSelected(true);
        picker.edtCode->setText(u"P"_s);
        picker.QueryEquipment();
        return int(choose ? QDialog::Accepted : QDialog::Rejected);
    });
    editor->cbeSETcodeButtonClick();
    // Accepting fills in P-1 and its name. Cancelling keeps the typed code but clears the name,
    // and a transfer's old-location fields stay empty. The new department stays empty either way.
    QCOMPARE(code->text(), choose ? u"P-1"_s : u"X-9"_s);
    QCOMPARE(name->text(), choose ? u"离心泵"_s : QString());
    if (transfer) {
        auto& e = static_cast<TfrmDBrecEdit&>(*editor);
        QCOMPARE(e.cbeOLDdept->text(), choose ? u"\\\\一车间"_s : QString());
        QCOMPARE(e.cbbOLDemp->currentText(), choose ? u"张三"_s : QString());
        QCOMPARE(e.edtOLDaddress->text(), choose ? u"一号楼"_s : QString());
        QCOMPARE(e.cbeNewDept->text(), QString());
    }
}

void TstEditors::transferMovesEquipment()
{
    // A second SETs row with code P-1 shows that a transfer moves every row carrying the code,
    // which is why the count below is 2.
    m_fx.addEquipment(u"P-1"_s, u"离心泵(备)"_s, u"\\\\一车间"_s); // two rows share the code
    ScriptedMessages messages;
    reg::TFrmMain main;
    main.show();
    // The main list is left on V-2, to check that it stays there after the transfer updates it.
    QVERIFY(main.QryMain.locate(u"F_code"_s, u"V-2"_s));
    // Parented to the main window; the checks below show that the main list reflects the move
    // right after the save.
    events::TfrmDBrecGL reg(&main);
    reg.FormShow();
    int calls = 0;
    widgets::ScopedModalHandler modal(answer<TfrmDBrecEdit>(calls, [&](TfrmDBrecEdit& e) {
        e.cbeSETcode->setText(u"P-1"_s);
        e.edtSETname->setText(u"离心泵"_s);
        e.cbeNewDept->setText(u"\\\\三车间"_s);
        e.cbbNewEmp->setEditText(u"王五"_s);
        e.edtNewAddress->setText(u"三号楼"_s);
        e.CheckBox1->setChecked(false);
        e.Button1Click();
    }));
    reg.tbNewClick();
    QVERIFY(messages.log().isEmpty());
    QCOMPARE(m_fx.dm().LookupInt(u"select count(*) from SETs where F_code = 'P-1' and "
                                 "F_useDept = '\\\\三车间' and F_useEmp = '王五' and "
                                 "F_address = '三号楼'"_s),
             2);
    QCOMPARE(m_fx.text(u"select F_useDept from SETs where F_code = 'V-2'"_s), u"\\\\二车间"_s);
    // The main list shows the move at once and stays on its row.
    QCOMPARE(main.QryMain.field(u"F_code"_s).asString(), u"V-2"_s);
    QVERIFY(main.QryMain.locate(u"F_code"_s, u"P-1"_s));
    QCOMPARE(main.QryMain.field(u"F_useDept"_s).asString(), u"\\\\三车间"_s);

    // Saving the record again with an empty new department empties the equipment's.
    widgets::ScopedModalHandler again(answer<TfrmDBrecEdit>(calls, [&](TfrmDBrecEdit& e) {
        e.cbeNewDept->clear();
        e.Button1Click();
    }));
    reg.tbEditClick();
    // Editing updates the one transfer record and adds no second one.
    QCOMPARE(m_fx.count(u"t_dbREC"_s), 1);
    QCOMPARE(m_fx.dm().LookupInt(u"select count(*) from SETs where F_code = 'P-1' and "
                                 "F_useDept = '' and F_useEmp = '王五'"_s),
             2);
}

void TstEditors::transferWithoutCodeMovesNothing_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << u"   "_s;
}

// Imported rows may carry no code: a transfer without one is recorded but moves none of them.
void TstEditors::transferWithoutCodeMovesNothing()
{
    QFETCH(QString, code);
    // Two rows without a code, which must keep their departments.
    m_fx.addEquipment(QString(), u"无编号一"_s, u"\\一车间"_s);
    m_fx.addEquipment(QString(), u"无编号二"_s, u"\\二车间"_s);
    ScriptedMessages messages;
    events::TfrmDBrecGL reg(nullptr);
    reg.FormShow();
    int calls = 0;
    widgets::ScopedModalHandler modal(answer<TfrmDBrecEdit>(calls, [&](TfrmDBrecEdit& e) {
        e.cbeSETcode->setText(code);
        e.edtSETname->setText(u"无编号一"_s);
        e.cbeNewDept->setText(u"\\三车间"_s);
        e.CheckBox1->setChecked(false);
        e.Button1Click();
    }));
    reg.tbNewClick();
    QCOMPARE(calls, 1);
    QVERIFY(messages.log().isEmpty());
    QCOMPARE(m_fx.text(u"select F_NewDept from t_dbREC"_s), u"\\三车间"_s);
    // No equipment row reached the new department, and the second codeless row keeps its own.
    QCOMPARE(m_fx.dm().LookupInt(u"select count(*) from SETs where F_useDept = '\\三车间'"_s), 0);
    QCOMPARE(m_fx.text(u"select F_useDept from SETs where F_name = '无编号二'"_s), u"\\二车间"_s);
}

void TstEditors::transferFailureChangesNothing_data()
{
    QTest::addColumn<bool>("editing");
    QTest::newRow("adding") << false;
    QTest::newRow("editing") << true;
}

void TstEditors::transferFailureChangesNothing()
{
    QFETCH(bool, editing);
    // An existing transfer gives the editing case a row to open; in the adding case it must stay
    // the only record.
    m_fx.dm().ADOcnn.exec(u"insert into t_dbREC(F_SETcode,F_SETname,F_DBdate,F_NewDept) "
                          "values('P-1','离心泵','"_s
                          + todayText() + u"','\\\\一车间')"_s);
    // From here every SETs update fails, so the transfer's move of the equipment fails.
    refuseEquipmentUpdates(m_fx.dm().ADOcnn);
    ScriptedMessages messages;
    events::TfrmDBrecGL reg(nullptr);
    reg.FormShow();
    int calls = 0;
    widgets::ScopedModalHandler modal(answer<TfrmDBrecEdit>(calls, [&](TfrmDBrecEdit& e) {
        e.cbeSETcode->setText(u"P-1"_s);
        e.edtSETname->setText(u"离心泵"_s);
        e.cbeNewDept->setText(u"\\\\三车间"_s);
        e.CheckBox1->setChecked(false);
        e.Button1Click();
        // One failure message is shown. The editor stays open with the typed department and its
        // mode, and no transaction is left open. The checks after the command show the record
        // write was undone along with the failed move.
        QCOMPARE(messages.log(), (QList<ShownMessage>{{SaveFailed, 3}}));
        QCOMPARE(e.result(), int(QDialog::Rejected));
        QCOMPARE(e.cbeNewDept->text(), u"\\\\三车间"_s);
        QCOMPARE(e.EditMode, editing);
        QVERIFY(!data::dmData->ADOcnn.inTransaction());
    }));
    if (editing)
        reg.tbEditClick();
    else
        reg.tbNewClick();
    QCOMPARE(calls, 1);
    QCOMPARE(m_fx.count(u"t_dbREC"_s), 1);
    QCOMPARE(m_fx.text(u"select F_NewDept from t_dbREC"_s), u"\\\\一车间"_s);
    QCOMPARE(m_fx.text(u"select F_useDept from SETs where F_code = 'P-1'"_s), u"\\\\一车间"_s);
}

void TstEditors::concurrentTransfers()
{
    // Another client saves a transfer of P-1 and holds its transaction a moment; this client's
    // save waits for it, then commits last.
    const db::ConnectionSettings settings = m_fx.dm().ADOcnn.settings();
    // stage is 0 until the other thread holds its uncommitted writes, 1 while it keeps the
    // transaction open for 400 ms, and 2 once it committed or failed.
    std::atomic<int> stage{0};
    QString otherError;
    std::thread other([&] {
        try {
            db::Connection cnn;
            cnn.open(settings);
            cnn.begin();
            cnn.exec(u"insert into t_dbREC(F_SETcode,F_SETname,F_DBdate,F_NewDept) "
                     "values('P-1','离心泵','"_s
                     + todayText() + u"','\\\\他处')"_s);
            cnn.exec(u"update SETs set F_useDept = '\\\\他处', F_useEmp = '他人' "
                     "where F_code = 'P-1'"_s);
            stage = 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            cnn.commit();
            stage = 2;
        } catch (const db::DbError& e) {
            otherError = e.message();
            stage = 2;
        }
    });
    // This client starts its save only once the other transaction holds its uncommitted changes.
    while (stage == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    ScriptedMessages messages;
    events::TfrmDBrecGL reg(nullptr);
    TfrmDBrecEdit e(reg.QryTable, nullptr);
    e.SetEditMode(false);
    e.LoadRecord(false);
    e.CheckBox1->setChecked(false);
    e.cbeSETcode->setText(u"P-1"_s);
    e.edtSETname->setText(u"离心泵"_s);
    e.cbeNewDept->setText(u"\\\\此处"_s);
    e.cbbNewEmp->setEditText(u"本人"_s);
    // Checked after the join: both records are stored, and the equipment ends at this client's
    // department and user, so the last commit wins.
    e.Button1Click();
    other.join();
    QVERIFY2(otherError.isEmpty(), qPrintable(otherError));
    QVERIFY(messages.log().isEmpty());
    QCOMPARE(m_fx.count(u"t_dbREC"_s), 2);
    QCOMPARE(m_fx.text(u"select F_useDept || '|' || F_useEmp from SETs where F_code = 'P-1'"_s),
             u"\\\\此处|本人"_s);
}

void TstEditors::refreshFailsAfterCommit_data()
{
    QTest::addColumn<bool>("mainList");
    QTest::newRow("the register's list") << false;
    QTest::newRow("the main window's list") << true;
}

void TstEditors::refreshFailsAfterCommit()
{
    QFETCH(bool, mainList);
    ScriptedMessages messages;
    reg::TFrmMain main;
    main.show();
    events::TfrmDBrecGL reg(&main);
    reg.FormShow();
    // The list is open on a statement that stops working once its helper table is gone.
    db::Dataset& failing = mainList ? main.QryMain : reg.QryTable;
    m_fx.dm().ADOcnn.exec(u"create table eq_gone (x integer)"_s);
    QVERIFY(
        m_fx.dm().OpenQuery((mainList ? u"select * from SETs"_s : u"select * from T_dbREC"_s)
                                + u" where F_ID > (select count(*) from eq_gone) order by F_ID"_s,
                            failing));
    // Dropped after the list opened, so the list's reopen after the save fails.
    m_fx.dm().ADOcnn.exec(u"drop table eq_gone"_s);
    int calls = 0;
    widgets::ScopedModalHandler modal(answer<TfrmDBrecEdit>(calls, [&](TfrmDBrecEdit& e) {
        e.cbeSETcode->setText(u"V-2"_s);
        e.edtSETname->setText(u"闸阀"_s);
        e.cbeNewDept->setText(u"\\\\三车间"_s);
        e.Button1Click();
        // Saved: the window goes on to the next record, and says only what failed.
        QCOMPARE(e.edtSETname->text(), QString());
        QCOMPARE(e.result(), int(QDialog::Rejected));
    }));
    // The refresh failure must be caught inside the command and shown as a message, not thrown out
    // of tbNewClick.
    try {
        reg.tbNewClick();
    } catch (const db::DbError&) {
        QFAIL("a database error crossed the command");
    }
    // One open-failed message only; the transfer itself is committed, as the record count and
    // V-2's new department show.
    QCOMPARE(messages.log(), (QList<ShownMessage>{{OpenFailed, 3}}));
    QCOMPARE(m_fx.count(u"t_dbREC"_s), 1);
    QCOMPARE(m_fx.text(u"select F_useDept from SETs where F_code = 'V-2'"_s), u"\\\\三车间"_s);
}
