/*
 * Drives the equipment editor dialog and the main window's equipment-list commands against a fresh
 * database for each test. The commands covered are adding, copying, editing with the navigator,
 * deleting with its detail rows, bulk category and department changes and blank-row removal, plus
 * failures from duplicate or too-long text, concurrent clients and a stopped server. init seeds
 * two tree-code nodes, two status codes and three records A-001 to A-003. A test opens the main
 * window, then scripts the modal editor through a ScopedModalHandler built by onEditor or drives a
 * prepared editor directly, and checks stored rows with count and text. ScriptedMessages logs each
 * message box and feeds queued answers to questions, while tests with two clients switch the
 * global data::dmData between modules so each window or editor uses its own connection.
 */
#include "tst_equipmenteditor.h"

#include "appvalues.h"
#include "codetreeview.h"
#include "corva.h"
#include "datamodule.h"
#include "datetickedit.h"
#include "dberror.h"
#include "dbgrideh.h"
#include "dlgentercaption.h"
#include "dmdata.h"
#include "emptydate.h"
#include "endrequest.h"
#include "frmmain.h"
#include "frmsetedit.h"
#include "frmtreecodeman.h"
#include "modalrunner.h"
#include "numberedit.h"
#include "pickedit.h"
#include "rowversion.h"
#include "scriptedmessages.h"
#include "shownmessages.h"
#include "templog.h"
#include "testdb.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using corva::ScriptedMessages;
using corva::ShownMessage;

namespace {

// Message the editor shows when writing a record fails, expected in tooLongText and
// serverGoneDuringSave.
const QString SaveFailed = u"保存失败，请检测数据库连接！"_s;
// Message expected when one row of a bulk change cannot be posted, as bulkChangeFailingRow forces
// with a trigger.
const QString OperationFailed = u"操作失败，请检查连接..."_s;
// Stored path of the child tree node. The C++ escapes give two leading backslashes, then the
// root's name, one backslash and the child's name, matching the path init builds for it.
const QString Pumps = u"\\\\机械\\泵类"_s;

// Runs the editor's modal part: the test fills the fields and saves; the dialog's result.
widgets::ModalHandler onEditor(std::function<void(reg::TfrmSETedit&)> fill)
{
    // fill is captured by value so the lambda outlives onEditor. A dialog that is not the
    // equipment editor, such as a tree picker, is rejected without being touched.
    return [fill](QDialog& dialog) {
        auto* editor = qobject_cast<reg::TfrmSETedit*>(&dialog);
        if (!editor)
            return int(QDialog::Rejected);
        fill(*editor);
        // Returns the result the fill left behind: Accepted only if a save closed the dialog,
        // otherwise the initial Rejected, which is how tests see a refused save.
        return dialog.result();
    };
}

// Sets only code and name, the two fields whose emptiness the validation test checks.
void fillRequired(reg::TfrmSETedit& e, const QString& code, const QString& name)
{
    e.edtCode->setText(code);
    e.edtName->setText(name);
}

// Matches the exact name at any depth and returns the first hit, or null when none. Callers reject
// the dialog on null so the test's later checks fail visibly.
QTreeWidgetItem* findNode(QTreeWidget* tree, const QString& name)
{
    const QList<QTreeWidgetItem*> found =
        tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

TstEquipmentEditor::TstEquipmentEditor() = default;
TstEquipmentEditor::~TstEquipmentEditor() = default;

void TstEquipmentEditor::init()
{
    // A new temporary directory per test holds a fresh database, so no test sees rows left by
    // another.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    try {
        m_dm = eqtest::openDataModule(*m_dir);
        // Two type nodes, where the child's code 001001 extends the parent's code 001.
        const std::pair<QString, QString> nodes[] = {{u"001"_s, u"机械"_s},
                                                     {u"001001"_s, u"泵类"_s}};
        for (const auto& [code, name] : nodes) {
            db::Params p;
            p.set(u"code"_s, code);
            p.set(u"name"_s, name);
            // The root's path is two backslashes plus its name; the child gets the two-level Pumps
            // path that pick and bulk-change tests compare against.
            p.set(u"path"_s, code == u"001001"_s ? Pumps : u"\\\\"_s + name);
            m_dm->ADOcnn.exec(u"insert into t_treecode(F_code,F_name,F_likecode,F_flag) "
                              "values(:code,:name,:path,'type')"_s,
                              p);
        }
        // Two use-status codes that the status drop-down must list after it refills on focus.
        for (const QString& status : {u"在用"_s, u"维修"_s}) {
            db::Params p;
            p.set(u"name"_s, status);
            m_dm->ADOcnn.exec(u"insert into t_code(F_type,F_name) values('usestatus',:name)"_s, p);
        }
    } catch (const db::DbError& e) {
        // QFAIL returns from init, so a failed seed skips the equipment inserts below.
        QFAIL(qPrintable(e.message()));
    }
    // Three records, each linked to its own key. Many tests rely on this order and on a total of
    // three.
    addEquipment(u"A-001"_s, u"离心泵"_s);
    addEquipment(u"A-002"_s, u"阀门"_s);
    addEquipment(u"A-003"_s, u"车床"_s);
}

void TstEquipmentEditor::cleanup()
{
    // The global pointer is cleared before the module it points to is destroyed, so it never
    // dangles into the next test.
    data::dmData = nullptr;
    m_dm.reset();
    app::CurrentOperator.clear();
    app::ClearEndRequest();
    app::SetConfigPath(QString());
}

// A record as an earlier client left it; its link key is its own F_ID unless given.
qint64 TstEquipmentEditor::addEquipment(const QString& code, const QString& name,
                                        const QVariant& link)
{
    db::Params p;
    p.set(u"code"_s, code);
    p.set(u"name"_s, name);
    // Build and buy dates are written as 1900-08-14, the value datesRoundTrip expects for an
    // unticked date, so seeded records have those two dates unset.
    m_dm->ADOcnn.exec(u"insert into SETs(F_code,F_name,F_buildDate,F_buyDate,F_beginDate) "
                      "values(:code,:name,'1900-08-14','1900-08-14','2020-01-02')"_s,
                      p);
    const qint64 id = m_dm->ADOcnn.lastInsertId();
    db::Params q;
    q.set(u"id"_s, id);
    // An invalid QVariant means no link was given, so the record links to itself. deleteCascade
    // passes 0 or another record's key to build zero or shared links.
    q.set(u"link"_s, link.isValid() ? link : QVariant(id));
    // The link is set in a second statement because the record's key is known only after the
    // insert.
    m_dm->ADOcnn.exec(u"update SETs set F_cltID = :link where F_ID = :id"_s, q);
    return id;
}

// One accessory and one document under the link key, one picture under the record's key.
void TstEquipmentEditor::addDetails(qint64 accessoryKey, qint64 pictureKey, const QString& tag)
{
    // Accessory and document rows go under accessoryKey and the picture under pictureKey. All
    // three carry tag in their name column, so tests can count each owner's rows after a delete.
    db::Params p;
    p.set(u"acc"_s, accessoryKey);
    p.set(u"pic"_s, pictureKey);
    p.set(u"tag"_s, tag);
    m_dm->ADOcnn.exec(u"insert into t_setREC(F_mainID,F_name) values(:acc,:tag)"_s, p);
    m_dm->ADOcnn.exec(u"insert into t_fileREC(F_mainID,F_FileName) values(:acc,:tag)"_s, p);
    m_dm->ADOcnn.exec(u"insert into t_imageREC(F_mainID,F_FileName) values(:pic,:tag)"_s, p);
}

qint64 TstEquipmentEditor::count(const QString& sql)
{
    // Reads the first column of the first row as an integer; used for scalar selects such as
    // counts and single keys.
    db::Dataset q(&m_dm->ADOcnn);
    q.setSql(sql);
    q.open();
    return q.field(0).asInteger();
}

QString TstEquipmentEditor::text(const QString& sql)
{
    db::Dataset q(&m_dm->ADOcnn);
    q.setSql(sql);
    q.open();
    return q.isEmpty() ? u"<none>"_s : q.field(0).asString();
}

std::unique_ptr<reg::TFrmMain> TstEquipmentEditor::showWindow()
{
    // The returned pointer owns the window, so it is destroyed when the test's local goes out of
    // scope.
    auto window = std::make_unique<reg::TFrmMain>();
    window->show();
    return window;
}

void TstEquipmentEditor::validation_data()
{
    // Each row gives the typed code and name, the one information message expected, and the object
    // name of the widget that must hold focus afterwards.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // With both fields empty the name is checked first, so its message and focus win.
    QTest::newRow("both empty: the name first")
        << u""_s << u""_s << u"当前设备名称不能为空！"_s << u"edtName"_s;
    QTest::newRow("name of blanks")
        << u"X-1"_s << u" \t\r\n"_s << u"当前设备名称不能为空！"_s << u"edtName"_s;
    QTest::newRow("code of blanks")
        << u"  \n"_s << u"泵"_s << u"当前设备编号不能为空！"_s << u"edtCode"_s;
    QTest::newRow("code taken") << u"A-002"_s << u"泵"_s << u"设备编号重复，请重新输入！"_s
                                << u"edtCode"_s;
    // The duplicate check ignores case and surrounding blanks: " a-002 " collides with the seeded
    // A-002.
    QTest::newRow("code taken, other case and blanks")
        << u" a-002 "_s << u"泵"_s << u"设备编号重复，请重新输入！"_s << u"edtCode"_s;
}

void TstEquipmentEditor::validation()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    ScriptedMessages messages;
    auto w = showWindow();
    QString focused;
    int result = -1;
    {
        // The handler runs inside EditEquipment's modal step, so focus is read while the dialog
        // still exists.
        widgets::ScopedModalHandler handler(onEditor([&](reg::TfrmSETedit& e) {
            fillRequired(e, code, name);
            e.Button1Click();
            focused = e.focusWidget() ? e.focusWidget()->objectName() : QString();
        }));
        // EditEquipment(0) opens the editor for a new record. The editor is a temporary, destroyed
        // at the end of this statement.
        result = reg::TfrmSETedit(w.get(), w.get()).EditEquipment(0);
    }
    QCOMPARE(messages.log(), (QList<ShownMessage>{{message, corva::Information}}));
    QCOMPARE(focused, focus);
    QCOMPARE(result, int(QDialog::Rejected));
    // No insert happened: the table still holds only the three seeded records.
    QCOMPARE(count(u"select count(*) from SETs"_s), 3);
}

void TstEquipmentEditor::storesTextsExactly_data()
{
    // The same text goes into every field. stored is what the database must hold, equal to typed
    // except for blanks and line breaks around it.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("quotes") << u"O'Brien \"泵\""_s << u"O'Brien \"泵\""_s;
    QTest::newRow("backslashes") << u"\\\\机械\\泵类"_s << u"\\\\机械\\泵类"_s;
    QTest::newRow("blanks and line breaks around") << u" \t\r\n中 文\r\n "_s << u"中 文"_s;
    QTest::newRow("pattern characters") << u"50%_x"_s << u"50%_x"_s;
}

// Every text field, the two memos included, is stored trimmed but otherwise as typed, and the
// list returns to the new record, whose link key is its own key.
void TstEquipmentEditor::storesTextsExactly()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    ScriptedMessages messages;
    auto w = showWindow();
    int result = -1;
    {
        widgets::ScopedModalHandler handler(onEditor([&](reg::TfrmSETedit& e) {
            // Unticking CheckBox1 turns off continuous adding, so a good save closes the dialog
            // with Accepted (continuousAdd shows the ticked case keeping it open).
            e.CheckBox1->setChecked(false);
            e.edtCode->setText(typed);
            // cbeType and cbeUseDept are treated as line edits so one loop can fill them with the
            // plain edits.
            for (QLineEdit* edit :
                 {e.edtName, e.edtJScode, static_cast<QLineEdit*>(e.cbeType), e.edtSpec,
                  e.edtFactory, e.edtAddress, static_cast<QLineEdit*>(e.cbeUseDept)})
                edit->setText(typed);
            // Editable combo boxes take the text through setEditText rather than by choosing an
            // item.
            for (QComboBox* list : {e.cbbUnit, e.cbbUseStatus, e.cbbUseEmp, e.cbbOperEmp})
                list->setEditText(typed);
            e.memo1->setPlainText(typed);
            e.Memo2->setPlainText(typed);
            e.Button1Click();
        }));
        result = reg::TfrmSETedit(w.get(), w.get()).EditEquipment(0);
    }
    QVERIFY2(messages.log().isEmpty(), qPrintable(messages.texts().join(u'|')));
    QCOMPARE(result, int(QDialog::Accepted));
    db::Dataset q(&m_dm->ADOcnn);
    // The newest record is the one with the largest F_ID.
    q.setSql(u"select * from SETs where F_ID = (select max(F_ID) from SETs)"_s);
    q.open();
    QCOMPARE(q.field(u"F_code"_s).asString(), stored);
    for (const QString& column :
         {u"F_name"_s, u"F_JScode"_s, u"F_type"_s, u"F_spec"_s, u"F_factory"_s, u"F_address"_s,
          u"F_useDept"_s, u"F_unit"_s, u"F_useStatus"_s, u"F_useEmp"_s, u"F_OperEmp"_s,
          u"F_memo1"_s, u"F_memo2"_s})
        QCOMPARE(q.field(column).asString(), stored);
    // The new record links to its own key, and both the window's EditId and its current list row
    // point at it.
    const qint64 id = q.field(u"F_ID"_s).asInteger();
    QCOMPARE(q.field(u"F_cltID"_s).asInteger(), id);
    QCOMPARE(w->EditId, id);
    QCOMPARE(w->QryMain.field(u"F_ID"_s).asInteger(), id);
    // The count label now shows four records, with the label's trailing blank.
    QCOMPARE(w->lblSETnum->text(), u"设备总数： 4 件 "_s);
}

// Unticked dates are stored as the empty date and come back unticked; ticked ones as given.
void TstEquipmentEditor::datesRoundTrip()
{
    ScriptedMessages messages;
    auto w = showWindow();
    {
        widgets::ScopedModalHandler handler(onEditor([&](reg::TfrmSETedit& e) {
            // Continuous adding off so the save closes the editor.
            e.CheckBox1->setChecked(false);
            fillRequired(e, u"D-1"_s, u"日期"_s);
            // A new record starts with the build date unticked.
            QVERIFY(!e.dtpBuildDate->isTicked());
            e.dtpBuyDate->setDate(QDate(2021, 3, 4));
            e.dtpBuyDate->setTicked(true);
            // The begin date is set without ticking and is still stored as given, so only the
            // build and buy dates follow the tick.
            e.dtpBeginDate->setDate(QDate(2022, 5, 6));
            e.cbUseFlag->setChecked(true);
            e.Button1Click();
        }));
        reg::TfrmSETedit(w.get(), w.get()).EditEquipment(0);
    }
    // The build date, left unticked, is stored as 1900-08-14.
    QCOMPARE(text(u"select F_buildDate from SETs where F_code = 'D-1'"_s), u"1900-08-14"_s);
    QCOMPARE(text(u"select F_buyDate from SETs where F_code = 'D-1'"_s), u"2021-03-04"_s);
    QCOMPARE(text(u"select F_beginDate from SETs where F_code = 'D-1'"_s), u"2022-05-06"_s);
    QCOMPARE(count(u"select F_useFlag from SETs where F_code = 'D-1'"_s), 1);
    // The list includes disabled rows only when asked; the record is then edited again.
    w->CheckBox1->setChecked(true);
    // Ticking the window's CheckBox1 and refreshing lists disabled records too; D-1 was saved with
    // cbUseFlag ticked, so the locate needs this.
    w->RefreshEquipmentList();
    QVERIFY(w->QryMain.locate(u"F_code"_s, u"D-1"_s));
    bool buildTicked = true;
    bool buyTicked = false;
    QDate buyDate;
    bool disabled = false;
    {
        widgets::ScopedModalHandler handler(onEditor([&](reg::TfrmSETedit& e) {
            buildTicked = e.dtpBuildDate->isTicked();
            buyTicked = e.dtpBuyDate->isTicked();
            buyDate = e.dtpBuyDate->date();
            disabled = e.cbUseFlag->isChecked();
            // An unticked date shows today's date in its picker when loaded.
            QCOMPARE(e.dtpBuildDate->date(), QDate::currentDate());
            QCOMPARE(e.dtpBeginDate->date(), QDate(2022, 5, 6));
        }));
        // EditEquipment(1) edits the current list row, here D-1.
        reg::TfrmSETedit(w.get(), w.get()).EditEquipment(1);
    }
    QVERIFY(!buildTicked);
    QVERIFY(buyTicked);
    QCOMPARE(buyDate, QDate(2021, 3, 4));
    QVERIFY(disabled);
    QVERIFY(messages.log().isEmpty());
}

// Amount and price give the original value, other costs add to the total; loading a record
// shows its stored values, not recomputed ones.
void TstEquipmentEditor::totals()
{
    ScriptedMessages messages;
    auto w = showWindow();
    reg::TfrmSETedit e(w.get(), w.get());
    // ClearFields resets the numeric fields before the sums are checked.
    e.ClearFields();
    e.rceAmount->setText(u"3"_s);
    e.cePrice->setText(u"2.5"_s);
    // The original value is amount times price, 3 × 2.5 = 7.5, and the total starts equal to it.
    QCOMPARE(e.ceOriginValue->value(), 7.5);
    QCOMPARE(e.ceTotalPrice->value(), 7.5);
    e.ceSZ1->setText(u"1"_s);
    // The other cost ceSZ1 adds to the total: 7.5 + 1 = 8.5.
    QCOMPARE(e.ceTotalPrice->value(), 8.5);
    e.ceTotalPrice->setText(u"100"_s); // by hand, until a source changes again
    QCOMPARE(e.ceTotalPrice->value(), 100.0);
    // Changing the amount recomputes both, 4 × 2.5 = 10 and 10 + 1 = 11, overriding the hand-typed
    // 100.
    e.rceAmount->setText(u"4"_s);
    QCOMPARE(e.ceOriginValue->value(), 10.0);
    QCOMPARE(e.ceTotalPrice->value(), 11.0);

    // Stored values that disagree with the formulas (2 × 3 is not 99, 99 + 1 is not 500) show
    // whether a load recomputes them.
    m_dm->ADOcnn.exec(u"update SETs set F_amount = 2, F_price = 3, F_OriginValue = 99, "
                      "F_SZ1 = 1, F_totalprice = 500 where F_code = 'A-001'"_s);
    w->RefreshEquipmentList();
    QVERIFY(w->QryMain.locate(u"F_code"_s, u"A-001"_s));
    // LoadFields reads the window's current list row, which is why the list is refreshed and
    // positioned on A-001 first.
    e.LoadFields();
    QCOMPARE(e.rceAmount->value(), 2.0);
    QCOMPARE(e.cePrice->value(), 3.0);
    QCOMPARE(e.ceOriginValue->value(), 99.0);
    QCOMPARE(e.ceSZ1->value(), 1.0);
    QCOMPARE(e.ceTotalPrice->value(), 500.0);
}

void TstEquipmentEditor::copyNeedsNewCode()
{
    ScriptedMessages messages;
    auto w = showWindow();
    // A spec and amount are given to A-002 so the copy can be seen to carry fields that are not
    // retyped.
    m_dm->ADOcnn.exec(u"update SETs set F_spec = 'DN50', F_amount = 2 where F_code = 'A-002'"_s);
    w->RefreshEquipmentList();
    QVERIFY(w->QryMain.locate(u"F_code"_s, u"A-002"_s));
    QString caption;
    {
        widgets::ScopedModalHandler handler(onEditor([&](reg::TfrmSETedit& e) {
            caption = e.windowTitle();
            QCOMPARE(e.edtCode->text(), u"A-002"_s);
            // Saving the copy unchanged is refused because its code is still A-002, and the dialog
            // stays open.
            e.Button1Click();
            QCOMPARE(e.result(), int(QDialog::Rejected));
            // Continuous adding off and a new code given, so the second save writes the copy and
            // closes the editor.
            e.CheckBox1->setChecked(false);
            e.edtCode->setText(u"A-002-2"_s);
            e.Button1Click();
        }));
        w->Action207Execute();
    }
    QCOMPARE(caption, u"设备档案 - 新增"_s);
    QCOMPARE(messages.log(),
             (QList<ShownMessage>{{u"设备编号重复，请重新输入！"_s, corva::Information}}));
    // Spec and name in the copy come from the copied record.
    QCOMPARE(text(u"select F_spec from SETs where F_code = 'A-002-2'"_s), u"DN50"_s);
    QCOMPARE(text(u"select F_name from SETs where F_code = 'A-002-2'"_s), u"阀门"_s);
    QCOMPARE(count(u"select count(*) from SETs where F_code = 'A-002'"_s), 1);
    QCOMPARE(w->QryMain.field(u"F_code"_s).asString(), u"A-002-2"_s);
}

void TstEquipmentEditor::editKeepsOwnCode()
{
    ScriptedMessages messages;
    // count doubles as a scalar read of A-003's key.
    const qint64 id = count(u"select F_ID from SETs where F_code = 'A-003'"_s);
    // A link key left at 0 by an import becomes the record's own key.
    m_dm->ADOcnn.exec(u"update SETs set F_cltID = 0, F_ZF1 = 'keep', F_SZ2 = 7 where F_ID = "_s
                      + QString::number(id));
    auto w = showWindow();
    QVERIFY(w->QryMain.locate(u"F_code"_s, u"A-003"_s));
    QString caption;
    {
        widgets::ScopedModalHandler handler(onEditor([&](reg::TfrmSETedit& e) {
            caption = e.windowTitle();
            // When editing, the continuous-add box is hidden and the record navigator shown.
            QVERIFY(e.CheckBox1->isHidden());
            QVERIFY(!e.DBNavigator1->isHidden());
            e.edtName->setText(u"数控车床"_s);
            e.Button1Click();
        }));
        w->Action202Execute();
    }
    QCOMPARE(caption, u"设备档案 - 修改"_s);
    QVERIFY(messages.log().isEmpty());
    const QString where = u" from SETs where F_ID = "_s + QString::number(id);
    QCOMPARE(text(u"select F_name"_s + where), u"数控车床"_s);
    // The link, set to 0 above, now equals the record's own key, and the columns the editor does
    // not show (F_ZF1, F_SZ2) keep their values.
    QCOMPARE(count(u"select F_cltID"_s + where), id);
    QCOMPARE(text(u"select F_ZF1"_s + where), u"keep"_s);
    QCOMPARE(count(u"select F_SZ2"_s + where), 7);
    QCOMPARE(count(u"select count(*) from SETs"_s), 3);
    // The list stays on the edited record.
    QCOMPARE(w->QryMain.field(u"F_ID"_s).asInteger(), id);
}

void TstEquipmentEditor::continuousAdd()
{
    ScriptedMessages messages;
    auto w = showWindow();
    int saves = 0;
    {
        widgets::ScopedModalHandler handler(onEditor([&](reg::TfrmSETedit& e) {
            // For a new record continuous adding starts ticked and visible.
            QVERIFY(e.CheckBox1->isChecked());
            QVERIFY(!e.CheckBox1->isHidden());
            // The category is set once before the loop and must survive both saves.
            e.cbeType->setText(Pumps);
            for (const QString& code : {u"N-1"_s, u"N-2"_s}) {
                fillRequired(e, code, u"泵 "_s + code);
                e.edtSpec->setText(u"规格"_s);
                e.rceAmount->setText(u"2"_s);
                e.dtpBuildDate->setTicked(true);
                e.Memo2->setPlainText(u"备注"_s);
                e.Button1Click();
                QCOMPARE(e.result(), int(QDialog::Rejected)); // still open
                ++saves;
                // After each save the fields are cleared except the category, the build date goes
                // back to unticked today, and the caption stays the add caption.
                QVERIFY(e.edtCode->text().isEmpty());
                QVERIFY(e.edtSpec->text().isEmpty());
                QVERIFY(e.Memo2->toPlainText().isEmpty());
                QCOMPARE(e.rceAmount->value(), 0.0);
                QVERIFY(!e.dtpBuildDate->isTicked());
                QCOMPARE(e.dtpBuildDate->date(), QDate::currentDate());
                QCOMPARE(e.cbeType->text(), Pumps);
                QCOMPARE(e.windowTitle(), u"设备档案 - 新增"_s);
            }
        }));
        w->Action201Execute();
    }
    QCOMPARE(saves, 2);
    QVERIFY(messages.log().isEmpty());
    // Both saved records carry the category path and link to their own key.
    QCOMPARE(
        count(u"select count(*) from SETs where F_type = '"_s + Pumps + u"' and F_cltID = F_ID"_s),
        2);
    // The list is positioned on the last record saved.
    QCOMPARE(w->QryMain.field(u"F_code"_s).asString(), u"N-2"_s);
}

void TstEquipmentEditor::firstKeyOnEmptyTable()
{
    ScriptedMessages messages;
    // All records are deleted, so the editor predicts on an empty table.
    m_dm->ADOcnn.exec(u"delete from SETs"_s);
    auto w = showWindow();
    qint64 predicted = 0;
    {
        widgets::ScopedModalHandler handler(onEditor([&](reg::TfrmSETedit& e) {
            // At this point EditId holds the key the editor predicts for the new record.
            predicted = w->EditId;
            e.CheckBox1->setChecked(false);
            fillRequired(e, u"F-1"_s, u"首台"_s);
            e.Button1Click();
        }));
        w->Action201Execute();
    }
    // On an empty table the prediction is 1, while the real key may continue past the deleted
    // rows; the checks below tie the link key to the real key, not the prediction.
    QCOMPARE(predicted, 1);
    // The identity of a table that had rows goes on from them; the link key follows it.
    const qint64 id = count(u"select F_ID from SETs"_s);
    QCOMPARE(count(u"select F_cltID from SETs"_s), id);
    QCOMPARE(w->EditId, id);
    QCOMPARE(w->QryMain.recordCount(), 1);
    QCOMPARE(w->lblSETnum->text(), u"设备总数： 1 件 "_s);
}

void TstEquipmentEditor::navigatorThenSave()
{
    ScriptedMessages messages;
    // A-002's link is set to 0 so a save through the navigator must fill it.
    m_dm->ADOcnn.exec(u"update SETs set F_cltID = 0 where F_code = 'A-002'"_s);
    auto w = showWindow();
    // The keys of the first two list rows are read, then the list goes back to the first row so
    // the editor opens on A-001.
    w->QryMain.first();
    const qint64 firstId = w->QryMain.field(u"F_ID"_s).asInteger();
    w->QryMain.next();
    const qint64 secondId = w->QryMain.field(u"F_ID"_s).asInteger();
    QCOMPARE(w->QryMain.field(u"F_cltID"_s).asInteger(), 0);
    w->QryMain.first();
    {
        widgets::ScopedModalHandler handler(onEditor([&](reg::TfrmSETedit& e) {
            QCOMPARE(e.edtCode->text(), u"A-001"_s);
            // Next moves the editor to A-002 and updates the window's EditId, so the save writes
            // the second record and leaves A-001's name.
            e.DBNavigator1Click(reg::TfrmSETedit::nbNextButton);
            QCOMPARE(e.edtCode->text(), u"A-002"_s);
            QCOMPARE(w->EditId, secondId);
            e.edtName->setText(u"闸阀"_s);
            e.Button1Click();
        }));
        w->Action202Execute();
    }
    QVERIFY(messages.log().isEmpty());
    QCOMPARE(text(u"select F_name from SETs where F_ID = "_s + QString::number(secondId)),
             u"闸阀"_s);
    QCOMPARE(text(u"select F_name from SETs where F_ID = "_s + QString::number(firstId)),
             u"离心泵"_s);
    // The zero link of the record saved after navigating became its own key.
    QCOMPARE(count(u"select F_cltID from SETs where F_ID = "_s + QString::number(secondId)),
             secondId);
    QCOMPARE(w->QryMain.field(u"F_ID"_s).asInteger(), secondId);
}

// The drop-downs refill on entry and keep the typed text; the pick button stores the node's
// path, and the tree's editing commands follow the operator's right to manage the tree.
void TstEquipmentEditor::pickListsAndTreePick()
{
    ScriptedMessages messages;
    auto w = showWindow();
    reg::TfrmSETedit e(w.get(), w.get());
    // The text is typed before focus enters, and the refill on focus must keep it.
    e.cbbUseStatus->setEditText(u"打字"_s);
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    // A synthetic FocusIn event triggers the refill without showing the editor.
    QApplication::sendEvent(e.cbbUseStatus, &focusIn);
    QStringList items;
    for (int i = 0; i < e.cbbUseStatus->count(); ++i)
        items.append(e.cbbUseStatus->itemText(i));
    // Sorted so the check does not depend on the order the list is filled in.
    items.sort();
    QCOMPARE(items, (QStringList{u"在用"_s, u"维修"_s}));
    QCOMPARE(e.cbbUseStatus->currentText(), u"打字"_s);
    // The unit list holds values found in SETs, so a unit written just now appears at the next
    // focus.
    m_dm->ADOcnn.exec(u"update SETs set F_unit = '台' where F_code = 'A-001'"_s);
    QApplication::sendEvent(e.cbbUnit, &focusIn);
    QCOMPARE(e.cbbUnit->findText(u"台"_s) >= 0, true);

    QList<bool> editingShown;
    // One handler serves all three picks: it records whether the tree's editing group is shown,
    // then selects the child node and accepts.
    widgets::ScopedModalHandler handler([&](QDialog& dialog) {
        auto* tree = qobject_cast<codes::TFrmTreeCodeMan*>(&dialog);
        if (!tree)
            return int(QDialog::Rejected);
        editingShown.append(!tree->gbBianJI->isHidden());
        QTreeWidgetItem* node = findNode(tree->tvTree, u"泵类"_s);
        if (!node)
            return int(QDialog::Rejected);
        tree->tvTree->setCurrentItem(node);
        node->setSelected(true);
        return int(QDialog::Accepted);
    });
    // An accepted pick writes the node's stored path into the category field, not the node's name.
    e.cbeTypeButtonClick();
    QCOMPARE(e.cbeType->text(), Pumps);
    // With operator clerk, hiding Action105 hides the tree's editing group and showing it again
    // brings the group back.
    app::CurrentOperator = u"clerk"_s;
    w->action(u"Action105"_s)->setVisible(false);
    e.cbeTypeButtonClick();
    w->action(u"Action105"_s)->setVisible(true);
    e.cbeTypeButtonClick();
    QCOMPARE(editingShown, (QList<bool>{true, false, true}));
}

void TstEquipmentEditor::pickerMode()
{
    ScriptedMessages messages;
    auto w = showWindow();
    // The label and current row are saved to prove a picker-mode save leaves the main list alone.
    const QString label = w->lblSETnum->text();
    const int row = w->QryMain.recNo();
    bool boxHidden = false;
    bool navigatorHidden = false;
    int result = -1;
    {
        widgets::ScopedModalHandler handler(onEditor([&](reg::TfrmSETedit& e) {
            boxHidden = e.CheckBox1->isHidden();
            navigatorHidden = e.DBNavigator1->isHidden();
            QVERIFY(e.CheckBox1->isChecked());
            fillRequired(e, u"P-1"_s, u"选来的"_s);
            e.Button1Click();
        }));
        reg::TfrmSETedit e(w.get(), w.get());
        e.edtName->setText(u"旧"_s);
        // SetPickerMode clears the fields, as the name typed just before shows, and hides the
        // continuous-add box and navigator while leaving the box ticked.
        e.SetPickerMode(true);
        QVERIFY(e.edtName->text().isEmpty());
        // The save closes the dialog with Accepted although CheckBox1 is still ticked.
        result = e.EditEquipment(0);
    }
    QVERIFY(boxHidden);
    QVERIFY(navigatorHidden);
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(count(u"select count(*) from SETs where F_code = 'P-1'"_s), 1);
    // The main list is left alone.
    QCOMPARE(w->QryMain.recordCount(), 3);
    QCOMPARE(w->QryMain.recNo(), row);
    QCOMPARE(w->lblSETnum->text(), label);
}

void TstEquipmentEditor::keys()
{
    ScriptedMessages messages;
    auto w = showWindow();
    reg::TfrmSETedit e(w.get(), w.get());
    // SetEditMode(false) puts the editor in add mode. It is shown non-modally so real key events
    // reach it.
    e.SetEditMode(false);
    e.ClearFields();
    e.show();
    // Key clicks go to the focus widget, so the test waits until the window is exposed and active.
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    e.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&e));
    e.edtCode->setFocus();
    // Tab and Enter pass the date pickers and the memos by.
    QStringList order;
    // Twenty Tabs from the code field; each step records which widget took focus.
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(order,
             (QStringList{u"edtName"_s,       u"edtJScode"_s,    u"cbeType"_s,      u"edtSpec"_s,
                          u"edtFactory"_s,    u"rceAmount"_s,    u"cePrice"_s,      u"cbbUnit"_s,
                          u"ceOriginValue"_s, u"ceSZ1"_s,        u"ceTotalPrice"_s, u"edtAddress"_s,
                          u"cbeUseDept"_s,    u"cbbUseStatus"_s, u"cbbUseEmp"_s,    u"cbbOperEmp"_s,
                          u"cbUseFlag"_s,     u"CheckBox1"_s,    u"Button1"_s,      u"Button2"_s}));
    e.edtCode->setFocus();
    // In a single-line field, Return moves focus on like Tab.
    QTest::keyClick(e.edtCode, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), e.edtName);
    e.Memo2->setFocus();
    // In the memo, Return inserts a line break and focus stays.
    QTest::keyClick(e.Memo2, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), e.Memo2);
    QCOMPARE(e.Memo2->toPlainText(), u"\n"_s);
    // Ctrl+S saves: here the name is missing.
    QTest::keyClick(e.edtCode, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(messages.texts(), QStringList{u"当前设备名称不能为空！"_s});
    // Escape closes and rejects the editor; nothing was written.
    QTest::keyClick(e.edtCode, Qt::Key_Escape);
    QVERIFY(!e.isVisible());
    QCOMPARE(e.result(), int(QDialog::Rejected));
    QCOMPARE(count(u"select count(*) from SETs"_s), 3);
}

void TstEquipmentEditor::editAndCopyOnEmptyList()
{
    ScriptedMessages messages;
    m_dm->ADOcnn.exec(u"delete from SETs"_s);
    auto w = showWindow();
    // Any dialog opening fails the test.
    widgets::ScopedModalHandler handler([](QDialog&) {
        QTest::qFail("no editor may open on an empty list", __FILE__, __LINE__);
        return int(QDialog::Rejected);
    });
    w->Action202Execute();
    w->Action207Execute();
    // Delete on an empty list shows no message: the log holds only the edit and copy messages.
    w->Action203Execute();
    QCOMPARE(messages.log(),
             (QList<ShownMessage>{{u"此表为空，没有客户记录需要修改！"_s, corva::Error},
                                  {u"设备记录是空，不能复制！"_s, corva::Information}}));
}

void TstEquipmentEditor::deleteCascade_data()
{
    QTest::addColumn<QString>("link");    // the deleted record's link key
    QTest::addColumn<bool>("detailsGo");  // its accessories and documents
    QTest::addColumn<bool>("picturesGo"); // filed under its own key
    // In every row pictures go, since they are filed under the record's own key. Accessories and
    // documents go only when the link is the record's own key, or 0 with no other record claiming
    // that key.
    QTest::newRow("own key") << u"own"_s << true << true;
    QTest::newRow("zero: rows filed under its own key") << u"zero"_s << true << true;
    QTest::newRow("zero, its key another record's link") << u"zero, claimed"_s << false << true;
    QTest::newRow("shared with another record") << u"shared"_s << false << true;
}

void TstEquipmentEditor::deleteCascade()
{
    QFETCH(QString, link);
    QFETCH(bool, detailsGo);
    QFETCH(bool, picturesGo);
    ScriptedMessages messages;
    // Every case whose name starts with zero leaves D-9's link at 0.
    const bool zero = link.startsWith(u"zero"_s);
    const qint64 other = count(u"select F_ID from SETs where F_code = 'A-001'"_s);
    // -1 means no link given (own key), 0 for the zero cases, else A-001's key for a shared link.
    const qint64 key = link == u"own"_s ? -1 : zero ? 0 : other;
    // The name holds both quote kinds; the confirm question must show it unescaped.
    const qint64 id = addEquipment(u"D-9"_s, u"废\"旧'泵"_s, key < 0 ? QVariant() : key);
    if (zero) // another record left at 0, with detail rows of its own under 0
        m_dm->ADOcnn.exec(u"update SETs set F_cltID = 0 where F_code = 'A-002'"_s);
    if (link == u"zero, claimed"_s) // a record whose new detail rows are filed under D-9's key
        m_dm->ADOcnn.exec(u"update SETs set F_cltID = "_s + QString::number(id)
                          + u" where F_code = 'A-003'"_s);
    // A record at 0 has its detail rows filed under its own key, as the editors file them.
    addDetails(key > 0 ? key : id, id, u"mine"_s);
    // Rows of the other record: under 0 in the zero cases, else under A-001's key. They must
    // survive in every case.
    addDetails(zero ? 0 : other, other, u"other"_s);
    auto w = showWindow();
    QVERIFY(w->QryMain.locate(u"F_code"_s, u"D-9"_s));

    // The first delete is answered No and removes nothing.
    messages.pushAnswer(corva::No);
    w->Action203Execute();
    QCOMPARE(count(u"select count(*) from SETs"_s), 4);

    messages.pushAnswer(corva::Yes);
    w->Action203Execute();
    // The same question is shown for both attempts.
    const QString question = u"删除当前设备资料，将删除当前设备所有的相关记录，\n"
                             "真的要删除当前设备“废\"旧'泵”的相关资料吗？"_s;
    QCOMPARE(messages.log(),
             (QList<ShownMessage>{{question, corva::Question}, {question, corva::Question}}));
    QCOMPARE(count(u"select count(*) from SETs where F_code = 'D-9'"_s), 0);
    QCOMPARE(count(u"select count(*) from SETs"_s), 3);
    auto rows = [this](const QString& table, const QString& tag) {
        const QString column = table == u"t_setREC"_s ? u"F_name"_s : u"F_FileName"_s;
        return count(u"select count(*) from "_s + table + u" where "_s + column + u" = '"_s + tag
                     + u"'"_s);
    };
    for (const QString& table : {u"t_setREC"_s, u"t_fileREC"_s, u"t_imageREC"_s})
        QCOMPARE(rows(table, u"other"_s), 1);
    QCOMPARE(rows(u"t_setREC"_s, u"mine"_s), detailsGo ? 0 : 1);
    QCOMPARE(rows(u"t_fileREC"_s, u"mine"_s), detailsGo ? 0 : 1);
    QCOMPARE(rows(u"t_imageREC"_s, u"mine"_s), picturesGo ? 0 : 1);
    QCOMPARE(w->lblSETnum->text(), u"设备总数： 3 件 "_s);
    QCOMPARE(w->QryMain.recordCount(), 3);
}

// Two clients, each with its own connection, add equipment at the same time from the same
// predicted key; each record keeps its own link key, so deleting one leaves the other's
// detail rows.
void TstEquipmentEditor::concurrentEditors()
{
    ScriptedMessages messages;
    // A second data module on its own connection to the same database stands for another client.
    data::TdmData dm2;
    dm2.ADOcnn.open(m_dm->ADOcnn.settings());
    dm2.IsConnected = true;
    auto w1 = showWindow();
    // Swapping the global pointer makes the window created while it is set use that module.
    data::dmData = &dm2;
    auto w2 = showWindow();
    data::dmData = m_dm.get();

    // The handler returns at once, so EditEquipment only prepares each editor and the test drives
    // it directly afterwards.
    widgets::ScopedModalHandler prepareOnly([](QDialog& dialog) { return dialog.result(); });
    reg::TfrmSETedit e1(w1.get(), w1.get());
    e1.EditEquipment(0);
    data::dmData = &dm2;
    reg::TfrmSETedit e2(w2.get(), w2.get());
    e2.EditEquipment(0);
    // Both editors predict the same key for their new record.
    QCOMPARE(w2->EditId, w1->EditId);

    // The second client saves first, then the first client.
    fillRequired(e2, u"C-2"_s, u"二号"_s);
    e2.Button1Click();
    data::dmData = m_dm.get();
    fillRequired(e1, u"C-1"_s, u"一号"_s);
    e1.Button1Click();
    QVERIFY(messages.log().isEmpty());

    const qint64 id1 = count(u"select F_ID from SETs where F_code = 'C-1'"_s);
    const qint64 id2 = count(u"select F_ID from SETs where F_code = 'C-2'"_s);
    // Each record's link is its own key despite the shared prediction.
    QCOMPARE(count(u"select F_cltID from SETs where F_code = 'C-1'"_s), id1);
    QCOMPARE(count(u"select F_cltID from SETs where F_code = 'C-2'"_s), id2);
    QCOMPARE(w1->EditId, id1);
    QCOMPARE(w2->EditId, id2);
    addDetails(id1, id1, u"one"_s);
    addDetails(id2, id2, u"two"_s);

    QVERIFY(w1->QryMain.locate(u"F_ID"_s, id1));
    messages.pushAnswer(corva::Yes);
    w1->Action203Execute();
    QCOMPARE(count(u"select count(*) from SETs where F_code = 'C-2'"_s), 1);
    for (const QString& table : {u"t_setREC"_s, u"t_fileREC"_s, u"t_imageREC"_s})
        QCOMPARE(count(u"select count(*) from "_s + table + u" where F_mainID = "_s
                       + QString::number(id2)),
                 1);
    // Deleting C-1 removed its own accessory row, leaving only C-2's.
    QCOMPARE(count(u"select count(*) from t_setREC"_s), 1);
}

// Two clients edit the same record. The second 确定 is refused and says why, the first's values
// stay, and the second editor shows the record as it is now; saved again, it goes through. A
// delete of a record changed meanwhile is refused the same way; a record deleted meanwhile
// closes the editor that still shows it.
void TstEquipmentEditor::lostUpdateRefused()
{
    ScriptedMessages messages;
    data::TdmData dm2;
    dm2.ADOcnn.open(m_dm->ADOcnn.settings());
    dm2.IsConnected = true;
    auto w1 = showWindow();
    data::dmData = &dm2;
    auto w2 = showWindow();
    data::dmData = m_dm.get();
    QVERIFY(w1->QryMain.locate(u"F_code"_s, u"A-001"_s));
    QVERIFY(w2->QryMain.locate(u"F_code"_s, u"A-001"_s));
    const QString name = u"select F_name from SETs where F_code = 'A-001'"_s;

    widgets::ScopedModalHandler prepareOnly([](QDialog& dialog) { return dialog.result(); });
    reg::TfrmSETedit e1(w1.get(), w1.get());
    // EditEquipment(1) on both: each editor holds A-001 as read before either save.
    e1.EditEquipment(1);
    data::dmData = &dm2;
    reg::TfrmSETedit e2(w2.get(), w2.get());
    e2.EditEquipment(1);
    data::dmData = m_dm.get();
    e1.edtName->setText(u"一号改"_s);
    e1.Button1Click();
    QVERIFY(messages.log().isEmpty());

    data::dmData = &dm2;
    e2.edtName->setText(u"二号改"_s);
    messages.pushAnswer(corva::Yes);
    // The second save is refused. Answering Yes to reload fills the editor with the first client's
    // values and leaves it open.
    e2.Button1Click();
    QCOMPARE(eqtest::shown(messages),
             QStringList{u"1:当前记录已被其他用户修改，本次修改没有保存。是否重新读取该记录？"_s});
    QCOMPARE(text(name), u"一号改"_s);
    QCOMPARE(e2.edtName->text(), u"一号改"_s);
    QCOMPARE(e2.result(), int(QDialog::Rejected));
    messages.clear();
    // Re-saving after the reload goes through, as the editor now holds the record as it is.
    e2.edtName->setText(u"二号改"_s);
    e2.Button1Click();
    QVERIFY2(messages.log().isEmpty(), qPrintable(messages.texts().join(u'|')));
    QCOMPARE(text(name), u"二号改"_s);

    // The first window still shows the record before the second client's save.
    data::dmData = m_dm.get();
    // Yes confirms the delete and No declines the reload. The window's row is stale, so the delete
    // is refused and the name stays.
    messages.pushAnswers({corva::Yes, corva::No});
    w1->Action203Execute();
    QCOMPARE(messages.log().size(), 2);
    QCOMPARE(eqtest::shown(messages).last(),
             u"1:当前记录已被其他用户修改，没有删除。是否重新读取该记录？"_s);
    QCOMPARE(text(name), u"二号改"_s);
    messages.clear();
    // After a refresh the window's row is current and the delete succeeds.
    w1->RefreshEquipmentList();
    QVERIFY(w1->QryMain.locate(u"F_code"_s, u"A-001"_s));
    messages.pushAnswer(corva::Yes);
    w1->Action203Execute();
    QCOMPARE(messages.log().size(), 1);
    QCOMPARE(text(name), u"<none>"_s);

    messages.clear();
    data::dmData = &dm2;
    // e2 loads the row w2 still lists; A-001 is gone from the database, so its save reports the
    // deletion.
    e2.EditEquipment(1);
    QCOMPARE(e2.edtName->text(), u"二号改"_s);
    e2.Button1Click();
    data::dmData = m_dm.get();
    QCOMPARE(eqtest::shown(messages),
             QStringList{u"0:当前记录已被其他用户删除，本次修改没有保存！"_s});
    QCOMPARE(e2.result(), int(QDialog::Rejected));
    QCOMPARE(text(name), u"<none>"_s);
    // After that refusal A-001 is no longer in w2's list.
    QVERIFY(!w2->QryMain.locate(u"F_code"_s, u"A-001"_s));
}

// The key the editor predicted is gone by the time its insert runs: on PostgreSQL another
// client's insert is still uncommitted, on SQLite another client added and removed a record
// meanwhile. The new record still links to its own key and the list returns to it.
void TstEquipmentEditor::predictedKeyTakenMeanwhile()
{
    ScriptedMessages messages;
    auto w = showWindow();
    db::Connection other;
    other.open(m_dm->ADOcnn.settings());
    widgets::ScopedModalHandler prepareOnly([](QDialog& dialog) { return dialog.result(); });
    reg::TfrmSETedit e(w.get(), w.get());
    e.EditEquipment(0);
    // Continuous adding off so the save closes the editor.
    e.CheckBox1->setChecked(false);
    const qint64 predicted = w->EditId;

    db::Params p;
    p.set(u"link"_s, predicted);
    // The other client takes the predicted key inside a transaction.
    other.begin();
    other.exec(u"insert into SETs(F_code,F_name,F_cltID) values('O-1','别人的',:link)"_s, p);
    const qint64 otherId = other.lastInsertId();
    QCOMPARE(otherId, predicted);
    const bool postgres = eqtest::usingPostgres();
    // On PostgreSQL the row stays uncommitted while this client saves. Otherwise it is deleted and
    // committed, so the predicted key was used and is gone.
    if (postgres) {
        // Left uncommitted while this client saves.
    } else {
        other.exec(u"delete from SETs where F_ID = "_s + QString::number(otherId));
        other.commit();
    }

    fillRequired(e, u"M-1"_s, u"我的"_s);
    e.Button1Click();
    QVERIFY(messages.log().isEmpty());
    const qint64 mine = count(u"select F_ID from SETs where F_code = 'M-1'"_s);
    // The new record got a key other than the prediction and links to that real key.
    QVERIFY(mine != predicted);
    QCOMPARE(count(u"select F_cltID from SETs where F_code = 'M-1'"_s), mine);
    QCOMPARE(w->EditId, mine);
    QCOMPARE(w->QryMain.field(u"F_code"_s).asString(), u"M-1"_s);

    // Only PostgreSQL goes on: once the other record is committed, deleting this client's record
    // must leave the other's detail rows.
    if (!postgres)
        return;
    other.commit();
    addDetails(mine, mine, u"mine"_s);
    addDetails(otherId, otherId, u"other"_s);
    w->RefreshEquipmentList();
    QVERIFY(w->QryMain.locate(u"F_code"_s, u"M-1"_s));
    messages.pushAnswer(corva::Yes);
    w->Action203Execute();
    QCOMPARE(count(u"select count(*) from SETs where F_code = 'O-1'"_s), 1);
    for (const QString& table : {u"t_setREC"_s, u"t_fileREC"_s, u"t_imageREC"_s})
        QCOMPARE(count(u"select count(*) from "_s + table + u" where F_mainID = "_s
                       + QString::number(otherId)),
                 1);
    QCOMPARE(count(u"select count(*) from t_setREC"_s), 1);
}

void TstEquipmentEditor::bulkChange_data()
{
    QTest::addColumn<bool>("departments");
    QTest::addColumn<bool>("pickFromTree");
    QTest::addColumn<QString>("value");
    // Typed categories are stored untrimmed, unlike the editor, which trims.
    QTest::newRow("category typed, kept untrimmed") << false << false << u" 泵'类 "_s;
    QTest::newRow("category from the tree") << false << true << Pumps;
    QTest::newRow("department typed") << true << false << u"\\\\一车间"_s;
}

void TstEquipmentEditor::bulkChange()
{
    QFETCH(bool, departments);
    QFETCH(bool, pickFromTree);
    QFETCH(QString, value);
    ScriptedMessages messages;
    auto w = showWindow();
    const QString column = departments ? u"F_useDept"_s : u"F_type"_s;
    QTableView* view = w->DBGridEh1->view();
    // Rows 0 and 2 are selected, and the checks below expect A-001 and A-003 changed while A-002
    // keeps its empty value.
    view->selectionModel()->clear();
    for (int row : {0, 2})
        view->selectionModel()->select(view->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The code of grid row 2, where the list must stand after the change.
    const QString third = w->QryMain.cell(2, w->QryMain.fieldIndex(u"F_code"_s)).asString();

    QString caption;
    widgets::ScopedModalHandler handler([&](QDialog& dialog) {
        if (auto* ask = qobject_cast<codes::TDLGenterCaption*>(&dialog)) {
            caption = ask->windowTitle();
            auto* sbtype = ask->findChild<QToolButton*>(u"sbtype"_s);
            // The tree button must be visible for both categories and departments; otherwise the
            // dialog is rejected and the checks fail.
            if (!sbtype || sbtype->isHidden())
                return int(QDialog::Rejected);
            if (pickFromTree)
                sbtype->click();
            else
                ask->edtCurValue->setText(value);
            return int(QDialog::Accepted);
        }
        if (auto* tree = qobject_cast<codes::TFrmTreeCodeMan*>(&dialog)) {
            QTreeWidgetItem* node = findNode(tree->tvTree, u"泵类"_s);
            if (!node)
                return int(QDialog::Rejected);
            tree->tvTree->setCurrentItem(node);
            node->setSelected(true);
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    });
    messages.pushAnswer(corva::Yes);
    if (departments)
        w->N80Click();
    else
        w->N75Click();

    // The value dialog's caption names the column being changed.
    QCOMPARE(caption, departments ? u"使用部门"_s : u"设备类型"_s);
    const QString question = departments ? u"真的要改变当前所选设备的使用部门吗？"_s
                                         : u"真的要改变当前所选设备的设备类型吗？"_s;
    QCOMPARE(messages.log(), (QList<ShownMessage>{{question, corva::Question}}));
    const QString select = u"select "_s + column + u" from SETs where F_code = "_s;
    QCOMPARE(text(select + u"'A-001'"_s), value);
    QCOMPARE(text(select + u"'A-002'"_s), QString());
    QCOMPARE(text(select + u"'A-003'"_s), value);
    // The list is not re-run: the last selected row is current and shows the new value.
    QCOMPARE(w->QryMain.field(u"F_code"_s).asString(), third);
    QCOMPARE(w->QryMain.field(column).asString(), value);
    // ... and the row's version as the change left it, so editing the row next is no conflict.
    QCOMPARE(db::stampOf(w->QryMain).version,
             m_dm->LookupInt(u"select F_Version from SETs where F_code = 'A-003'"_s));
}

void TstEquipmentEditor::bulkChangeNoSelection()
{
    ScriptedMessages messages;
    auto w = showWindow();
    // A search on the first column for a code no record has empties the list.
    w->ComboBox1->setCurrentIndex(0);
    w->Edit1->setText(u"没有这台"_s);
    // The search runs deferred, so the test waits until none is pending.
    QTRY_VERIFY(!w->searchPending());
    QVERIFY(w->QryMain.isEmpty());
    int dialogs = 0;
    widgets::ScopedModalHandler handler([&](QDialog& dialog) {
        ++dialogs;
        if (auto* ask = qobject_cast<codes::TDLGenterCaption*>(&dialog))
            ask->edtCurValue->setText(u"\\\\一车间"_s);
        return int(QDialog::Accepted);
    });
    // The first change is answered Yes: its value dialog opens, then the no-selection message. The
    // second is answered No, so nothing opens.
    messages.pushAnswers({corva::Yes, corva::No});
    w->N80Click();
    w->N75Click(); // answered no: no dialog, nothing else
    QCOMPARE(dialogs, 1);
    QCOMPARE(messages.log(),
             (QList<ShownMessage>{{u"真的要改变当前所选设备的使用部门吗？"_s, corva::Question},
                                  {u"请选择需要更改使用部门的设备资料！"_s, corva::Information},
                                  {u"真的要改变当前所选设备的设备类型吗？"_s, corva::Question}}));
    // Nothing was written to any record.
    QCOMPARE(count(u"select count(*) from SETs where F_useDept is not null"_s), 0);
}

// A row that cannot be posted stops the change with the message; the rows before it keep the
// new value and the rows after it keep the old one.
void TstEquipmentEditor::bulkChangeFailingRow()
{
    ScriptedMessages messages;
    const qint64 refused = count(u"select F_ID from SETs where F_code = 'A-002'"_s);
    if (eqtest::usingPostgres()) {
        // A trigger refuses updates to A-002 only. PostgreSQL needs a function plus a trigger,
        // SQLite a single trigger with a condition.
        m_dm->ADOcnn.exec(u"create function eq_refuse() returns trigger language plpgsql as "
                          "'begin if new.F_ID = "_s
                          + QString::number(refused)
                          + u" then raise exception ''refused''; end if; return new; end'"_s);
        m_dm->ADOcnn.exec(u"create trigger eq_refuse before update on SETs for each row "
                          "execute function eq_refuse()"_s);
    } else {
        m_dm->ADOcnn.exec(u"create trigger eq_refuse before update on SETs when new.F_ID = "_s
                          + QString::number(refused)
                          + u" begin select raise(abort, 'refused'); end"_s);
    }
    auto w = showWindow();
    QTableView* view = w->DBGridEh1->view();
    // All three rows selected, so A-001 comes before the refused row and A-003 after it.
    view->selectAll();
    widgets::ScopedModalHandler handler([&](QDialog& dialog) {
        if (auto* ask = qobject_cast<codes::TDLGenterCaption*>(&dialog))
            ask->edtCurValue->setText(u"新类"_s);
        return int(QDialog::Accepted);
    });
    messages.pushAnswer(corva::Yes);
    w->N75Click();
    // The question plus the error, shown once, and the change stops at A-002.
    QCOMPARE(messages.log().size(), 2);
    QCOMPARE(messages.log().last(), (ShownMessage{OperationFailed, corva::Error}));
    QCOMPARE(text(u"select F_type from SETs where F_code = 'A-001'"_s), u"新类"_s);
    QCOMPARE(text(u"select F_type from SETs where F_code = 'A-002'"_s), QString());
    QCOMPARE(text(u"select F_type from SETs where F_code = 'A-003'"_s), QString());
    // The list is out of editing state after the failure.
    QVERIFY(!w->QryMain.isEditing());
}

void TstEquipmentEditor::removeBlankRows()
{
    ScriptedMessages messages;
    // Three rows with code and name each empty or null, and B-1 with only an empty name.
    m_dm->ADOcnn.exec(u"insert into SETs(F_code,F_name) values('','')"_s);
    const qint64 blank = m_dm->ADOcnn.lastInsertId();
    m_dm->ADOcnn.exec(u"insert into SETs(F_code,F_name) values(null,'')"_s);
    m_dm->ADOcnn.exec(u"insert into SETs(F_code,F_name) values('',null)"_s);
    m_dm->ADOcnn.exec(u"insert into SETs(F_code,F_name) values('B-1','')"_s);
    addDetails(blank, blank, u"blank"_s);
    auto w = showWindow();
    QCOMPARE(w->QryMain.recordCount(), 7);
    w->N73Click();
    QVERIFY(messages.log().isEmpty());
    // Seven rows become six: only the row whose code and name are both empty strings is removed;
    // null code, null name and B-1 stay.
    QCOMPARE(count(u"select count(*) from SETs"_s), 6);
    QCOMPARE(count(u"select count(*) from SETs where F_ID = "_s + QString::number(blank)), 0);
    QCOMPARE(count(u"select count(*) from t_setREC"_s), 1);
    QCOMPARE(w->QryMain.recordCount(), 6);
    QCOMPARE(w->lblSETnum->text(), u"设备总数： 6 件 "_s);
}

void TstEquipmentEditor::tooLongText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("length");
    // Each length exceeds what the field's column accepts.
    QTest::newRow("code, 51") << u"edtCode"_s << 51;
    QTest::newRow("name, 101 Chinese characters") << u"edtName"_s << 101;
    QTest::newRow("department, 51") << u"cbeUseDept"_s << 51;
    QTest::newRow("unit, 51") << u"cbbUnit"_s << 51;
}

// A text longer than its column fails the save with the message; nothing is written, the
// editor stays open with its input, and a save after shortening it writes the record.
void TstEquipmentEditor::tooLongText()
{
    QFETCH(QString, field);
    QFETCH(int, length);
    // Captures the log so the database's reason can be checked below.
    eqtest::TemporaryLog log;
    ScriptedMessages messages;
    auto w = showWindow();
    // The name is filled with one CJK character repeated, the other fields with 'x'.
    const QString tooLong = QString(length, field == u"edtName"_s ? QChar(0x6CF5) : u'x');
    int first = -1;
    QString kept;
    {
        widgets::ScopedModalHandler handler(onEditor([&](reg::TfrmSETedit& e) {
            e.CheckBox1->setChecked(false);
            fillRequired(e, u"L-1"_s, u"长"_s);
            QWidget* target = e.findChild<QWidget*>(field);
            if (auto* list = qobject_cast<QComboBox*>(target))
                list->setEditText(tooLong);
            else if (auto* edit = qobject_cast<QLineEdit*>(target))
                edit->setText(tooLong);
            e.Button1Click();
            // The result after the first, refused save.
            first = e.result();
            auto* list = qobject_cast<QComboBox*>(target);
            // The oversized text is still in the field after the refused save.
            kept = list ? list->currentText() : qobject_cast<QLineEdit*>(target)->text();
            // The field is shortened, or for the code set back to L-1, so the second save can
            // succeed.
            if (list)
                list->setEditText(u"台"_s);
            else if (auto* edit = qobject_cast<QLineEdit*>(target))
                edit->setText(field == u"edtCode"_s ? u"L-1"_s : u"短"_s);
            e.Button1Click();
        }));
        reg::TfrmSETedit(w.get(), w.get()).EditEquipment(0);
    }
    QCOMPARE(first, int(QDialog::Rejected));
    QCOMPARE(kept, tooLong);
    QCOMPARE(messages.log(), (QList<ShownMessage>{{SaveFailed, corva::Error}}));
    // Behind the message, the log says what the database refused and in which statement.
    static const QRegularExpression logged(
        u" warning eq\\.register: saving equipment: (.+) \\| statement: Insert into SETs\\("_s);
    const QRegularExpressionMatch line = logged.match(log.text());
    QVERIFY2(line.hasMatch(), qPrintable(log.text()));
    QVERIFY(!line.captured(1).trimmed().isEmpty());
    // The second save wrote the record exactly once.
    QCOMPARE(count(u"select count(*) from SETs where F_code = 'L-1'"_s), 1);
    QCOMPARE(count(u"select count(*) from SETs"_s), 4);
    // The retried insert still links the record to its own key.
    QCOMPARE(count(u"select F_cltID from SETs where F_code = 'L-1'"_s),
             count(u"select F_ID from SETs where F_code = 'L-1'"_s));
}

void TstEquipmentEditor::serverGoneDuringSave()
{
    if (!eqtest::usingPostgres())
        QSKIP("needs a server that can be stopped");
    ScriptedMessages messages;
    auto w = showWindow();
    widgets::ScopedModalHandler prepareOnly([](QDialog& dialog) { return dialog.result(); });
    reg::TfrmSETedit e(w.get(), w.get());
    // Prepared only; the test drives the editor directly.
    e.EditEquipment(0);
    e.CheckBox1->setChecked(false);
    fillRequired(e, u"S-1"_s, u"断线'泵"_s);
    e.Memo2->setPlainText(u"备注"_s);

    // The server is stopped before the save so the write fails.
    QVERIFY(eqtest::stopPostgres());
    e.Button1Click();
    // The server is restarted before any check, so a failing check below does not leave it down
    // for later tests.
    const bool restarted = eqtest::startPostgres();
    QVERIFY(restarted);
    QVERIFY(!messages.log().isEmpty());
    QCOMPARE(messages.log().last(), (ShownMessage{SaveFailed, corva::Error}));
    QCOMPARE(e.result(), int(QDialog::Rejected));
    // The typed values stay in the open editor after the failure.
    QCOMPARE(e.edtName->text(), u"断线'泵"_s);
    QCOMPARE(e.Memo2->toPlainText(), u"备注"_s);

    messages.clear();
    // A second save in the same editor succeeds and writes the record once, linked to its own key.
    e.Button1Click();
    QVERIFY2(messages.log().isEmpty(), qPrintable(messages.texts().join(u'|')));
    QCOMPARE(e.result(), int(QDialog::Accepted));
    QCOMPARE(count(u"select count(*) from SETs where F_code = 'S-1'"_s), 1);
    QCOMPARE(count(u"select F_cltID from SETs where F_code = 'S-1'"_s),
             count(u"select F_ID from SETs where F_code = 'S-1'"_s));
}
