/*
 * Drives the main register window's detail-page commands (add, edit and delete on the accessory,
 * picture, document and other pages) against a database built in a temporary directory for each
 * test. Each test shows the window on a page and installs a modal handler for its own scope, so
 * the editor a command opens runs a scripted sequence instead of waiting for a user. Message boxes
 * go to ScriptedMessages, which records their text and kind. The test then checks the handler's
 * call count, the message log, the stored columns read through the data module's lookups, and the
 * window's detail datasets. init must run first to create the module and the two equipment rows,
 * and cleanup resets the global application state afterwards.
 */
#include "tst_detaileditors.h"

#include "appvalues.h"
#include "corva.h"
#include "datamodule.h"
#include "dberror.h"
#include "dmdata.h"
#include "endrequest.h"
#include "frmfilerecedit.h"
#include "frmmain.h"
#include "frmsetrecedit.h"
#include "launcher.h"
#include "modalrunner.h"
#include "numberedit.h"
#include "pickedit.h"
#include "scriptedmessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace Qt::StringLiterals;
using corva::ScriptedMessages;
using corva::ShownMessage;
using reg::TfrmFileRecEdit;
using reg::TfrmSETrecEdit;

namespace {

// Expected message texts must match exactly, trailing blank included: SaveFailed appears when a
// save cannot be written, and OpenFailed when a detail list cannot be re-read after a commit.
const QString SaveFailed = u"保存失败，请检测数据库连接！"_s;
const QString OpenFailed = u"打开操作失败，请检查数据连接... "_s;

// The handler for the editor the command opens: counts the calls, runs the script on the
// editor and returns the result the editor closed with (Rejected while it stays open).
template <typename Editor>
widgets::ModalHandler editorScript(int& calls, std::function<void(Editor&)> script)
{
    // calls is captured by reference, so the counter must outlive the handler, while script is
    // copied into the lambda; the cast picks out only the expected editor class, so any other
    // dialog fails the test instead of being scripted.
    return [&calls, script](QDialog& dialog) {
        ++calls;
        auto* editor = qobject_cast<Editor*>(&dialog);
        if (editor == nullptr) {
            // QFAIL cannot be used here because it expands to a bare return, and this lambda must
            // return an int; qFail records the failure and the explicit return lets the modal call
            // finish.
            QTest::qFail("an unexpected dialog was opened", __FILE__, __LINE__);
            return int(QDialog::Rejected);
        }
        // A failed QCOMPARE or QVERIFY inside the script returns only from the script lambda, so
        // later steps are skipped but the dialog's result is still passed back.
        script(*editor);
        return dialog.result();
    };
}

// Reads the dataset's current record, and gives an empty string when the dataset is closed or has
// no rows, so a comparison fails on a value instead of reading a field that is not there.
QString fieldOf(db::Dataset& query, const QString& name)
{
    return query.isOpen() && !query.isEmpty() ? query.field(name).asString() : QString();
}

} // namespace

TstDetailEditors::TstDetailEditors() = default;
TstDetailEditors::~TstDetailEditors() = default;

// Every test function gets a new temporary directory and data module, so rows written by one test
// never reach another.
void TstDetailEditors::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    try {
        // A DbError while opening becomes a test failure carrying its message, which stops init
        // before addEquipment uses a module that was never created.
        m_dm = eqtest::openDataModule(*m_dir);
    } catch (const db::DbError& e) {
        QFAIL(qPrintable(e.message()));
    }
    // The tests expect P-1 to be the window's current equipment when it opens; V-2 is the second
    // equipment, whose rows must stay untouched, and its date is one that summary_data expects to
    // be hidden.
    m_pump = addEquipment(u"P-1"_s, u"离心泵"_s, u"2020-05-01"_s);
    m_valve = addEquipment(u"V-2"_s, u"闸阀"_s, u"1900-08-14"_s);
}

void TstDetailEditors::cleanup()
{
    // The global pointer is cleared before the module is destroyed. The operator, the end request
    // and the config path are then reset, so one test's application state cannot reach the next.
    data::dmData = nullptr;
    m_dm.reset();
    app::CurrentOperator.clear();
    app::ClearEndRequest();
    app::SetConfigPath(QString());
}

qint64 TstDetailEditors::addEquipment(const QString& code, const QString& name,
                                      const QString& buildDate)
{
    db::Params p;
    p.set(u"code"_s, code);
    p.set(u"name"_s, name);
    // An empty build date is stored as NULL rather than as an empty string, which is the case
    // summary_data calls missing.
    p.set(u"built"_s, buildDate.isEmpty() ? QVariant() : QVariant(buildDate));
    m_dm->ADOcnn.exec(u"insert into SETs(F_code,F_name,F_buildDate,F_useFlag) "
                      "values(:code,:name,:built,0)"_s,
                      p);
    // The new row's id is taken as the largest F_ID, which holds only while this test is the sole
    // writer and ids grow with each insert.
    const qint64 id = m_dm->LookupInt(u"select max(F_ID) from SETs"_s);
    // Each equipment row is linked to itself through F_cltID; unlinkedEquipment later sets this to
    // 0 to cover rows whose link key was never set.
    m_dm->ADOcnn.exec(u"update SETs set F_cltID = F_ID where F_ID = "_s + QString::number(id));
    return id;
}

// The total is stored as given, not computed from price and amount, so a row like 2 × 3 stored as
// 5 shows whether an editor recomputes stored values.
qint64 TstDetailEditors::addAccessoryRow(qint64 mainId, const QString& code, const QString& name,
                                         double price, double amount, double total)
{
    db::Params p;
    p.set(u"main"_s, mainId);
    p.set(u"code"_s, code);
    p.set(u"name"_s, name);
    p.set(u"price"_s, price);
    p.set(u"amount"_s, amount);
    p.set(u"total"_s, total);
    m_dm->ADOcnn.exec(u"insert into t_setREC(F_mainID,F_code,F_name,F_price,F_amount,"
                      "F_totalprice) values(:main,:code,:name,:price,:amount,:total)"_s,
                      p);
    return m_dm->LookupInt(u"select max(F_ID) from t_setREC"_s);
}

qint64 TstDetailEditors::addDocumentRow(qint64 mainId, const QString& date, const QString& name)
{
    db::Params p;
    p.set(u"main"_s, mainId);
    p.set(u"date"_s, date);
    p.set(u"name"_s, name);
    // The document type is always the same literal, which editDocument expects to see loaded and
    // failedSave expects to stay stored after a refused save.
    m_dm->ADOcnn.exec(u"insert into t_fileREC(F_mainID,F_FileDate,F_FileName,F_FileType) "
                      "values(:main,:date,:name,'手册')"_s,
                      p);
    return m_dm->LookupInt(u"select max(F_ID) from t_fileREC"_s);
}

// The tests use page 1 for accessories, 2 for pictures, 3 for documents, and 4 for a page with no
// table of its own. The window is owned by the caller and destroyed when the test returns.
std::unique_ptr<reg::TFrmMain> TstDetailEditors::showWindow(int page)
{
    auto window = std::make_unique<reg::TFrmMain>();
    window->show();
    window->DetailPage = page;
    return window;
}

void TstDetailEditors::summary_data()
{
    // Each row pairs a stored build date with whether the summary should contain the build-date
    // line. 1901-08-14 is still hidden and the next day is shown, which marks the boundary.
    QTest::addColumn<QVariant>("buildDate");
    QTest::addColumn<bool>("shown");

    QTest::newRow("never given") << QVariant(u"1900-08-14"_s) << false;
    QTest::newRow("missing") << QVariant() << false;
    QTest::newRow("the first given date is left out") << QVariant(u"1901-08-14"_s) << false;
    QTest::newRow("the day after") << QVariant(u"1901-08-15"_s) << true;
    QTest::newRow("given") << QVariant(u"2020-05-01"_s) << true;
}

void TstDetailEditors::summary()
{
    QFETCH(QVariant, buildDate);
    QFETCH(bool, shown);

    db::Params p;
    p.set(u"built"_s, buildDate);
    // The update has no where clause, so both equipment rows get the date and the current one
    // shows it.
    m_dm->ADOcnn.exec(u"update SETs set F_buildDate = :built"_s, p);
    auto w = showWindow(1);
    QPlainTextEdit memo;
    w->ShowEquipmentSummary(&memo);
    QCOMPARE(memo.toPlainText().contains(u"  出厂日期:"_s), shown);
    // When the line is shown it must carry the stored text exactly, followed by a newline; for
    // example, "2020-05-01" must appear as the label, then 2020-05-01, then a line break.
    if (shown)
        QVERIFY(memo.toPlainText().contains(u"  出厂日期:"_s + buildDate.toString() + u'\n'));
}

void TstDetailEditors::summaryText()
{
    // The values contain backslashes, a quote doubled in SQL (stored as a single quote) and double
    // quotes, to show the summary copies stored text verbatim. F_beginDate is set but does not
    // appear in the expected text.
    m_dm->ADOcnn.exec(
        u"update SETs set F_type = '\\\\机械', F_JScode = 'J''1', F_spec = 'DN50', "
        "F_factory = '上海\"泵\"厂', F_buyDate = '2020-06-01', F_beginDate = '1900-08-14', "
        "F_address = '一号楼', F_useDept = '\\\\一车间', F_useStatus = '在用', "
        "F_useEmp = '张三' where F_code = 'P-1'"_s);
    auto w = showWindow(1);
    QPlainTextEdit memo;
    memo.setPlainText(u"old text"_s);
    w->ShowEquipmentSummary(&memo);
    // The previous memo text is replaced, and the summary starts with a newline and ends without
    // one.
    QCOMPARE(memo.toPlainText(),
             u"\n  设备编号:P-1\n  设备名称:离心泵\n  设备类型:\\\\机械\n  主机编号:J'1\n"
             "  设备规格:DN50\n  制造厂家:上海\"泵\"厂\n  出厂日期:2020-05-01\n"
             "  购置日期:2020-06-01\n  安装地点:一号楼\n  使用部门:\\\\一车间\n"
             "  设备状态:在用\n  使用人员:张三"_s);
}

void TstDetailEditors::addAccessory()
{
    // A single unit code is stored, so the unit list has exactly one entry once it is filled.
    m_dm->ADOcnn.exec(u"insert into t_code(F_type,F_name) values('unit','个')"_s);
    ScriptedMessages messages;
    auto w = showWindow(1);
    int calls = 0;
    widgets::ScopedModalHandler modal(editorScript<TfrmSETrecEdit>(calls, [&](auto& e) {
        QCOMPARE(e.windowTitle(), u"设备附件 - 新增"_s);
        // In add mode the continuous-add box is shown and checked and the navigator is hidden; the
        // inputs below are padded with blanks to check which fields are trimmed on save.
        QVERIFY(!e.CheckBox1->isHidden() && e.CheckBox1->isChecked());
        QVERIFY(e.DBNavigator1->isHidden());
        QVERIFY(e.Memo2->toPlainText().startsWith(u"\n  设备编号:P-1\n  设备名称:离心泵\n"_s));
        e.edtCode->setText(u"  P'1\\x  "_s);
        e.edtName->setText(u"轴承 \"SKF\""_s);
        e.edtSpec->setText(u" 6205 "_s);
        // The unit list is filled from the code list when the box is entered.
        e.show();
        e.cbbUnit->setFocus();
        // Processing events delivers the focus-in, which is what fills the list.
        QCoreApplication::processEvents();
        QCOMPARE(e.cbbUnit->count(), 1);
        QCOMPARE(e.cbbUnit->itemText(0), u"个"_s);
        e.cbbUnit->setEditText(u" 套 "_s);
        e.edtAddress->setText(u"瑞典"_s);
        e.cePrice->setValue(12.5);
        e.rceAmount->setValue(4);
        // The total is derived from price × quantity: 12.5 × 4 = 50.
        QCOMPARE(e.ceTotalPrice->value(), 50.0);
        // The computed amount may be overwritten until price or quantity change again.
        e.ceTotalPrice->setValue(48);
        e.memo1->setPlainText(u"  第一行\n第二行  "_s);
        // Unchecking continuous add makes the save close the editor, so the handler runs only
        // once.
        e.CheckBox1->setChecked(false);
        e.Button1Click();
    }));
    w->Action901Execute();
    QCOMPARE(calls, 1);
    QVERIFY(messages.log().isEmpty());

    const QString where = u" from t_setREC where F_mainID = "_s + QString::number(m_pump);
    QCOMPARE(m_dm->LookupInt(u"select count(*)"_s + where), 1);
    // The code loses its outer blanks but keeps the inner quote and backslash: "  P'1\x  " is
    // stored as "P'1\x". The unit and spec are trimmed the same way.
    QCOMPARE(m_dm->LookupText(u"select F_code"_s + where), u"P'1\\x"_s);
    QCOMPARE(m_dm->LookupText(u"select F_name"_s + where), u"轴承 \"SKF\""_s);
    QCOMPARE(m_dm->LookupText(u"select F_spec"_s + where), u"6205"_s);
    QCOMPARE(m_dm->LookupText(u"select F_unit"_s + where), u"套"_s);
    QCOMPARE(m_dm->LookupText(u"select F_address"_s + where), u"瑞典"_s);
    QCOMPARE(m_dm->LookupText(u"select F_price"_s + where).toDouble(), 12.5);
    QCOMPARE(m_dm->LookupText(u"select F_amount"_s + where).toDouble(), 4.0);
    QCOMPARE(m_dm->LookupText(u"select F_totalprice"_s + where).toDouble(), 48.0);
    // The accessory remarks are stored exactly as typed, with leading and trailing blanks kept,
    // unlike the document memos in continuousDocuments.
    QCOMPARE(m_dm->LookupText(u"select F_memo1"_s + where), u"  第一行\n第二行  "_s);
    // The list shows the new row at once.
    QCOMPARE(w->QryDetail1.recordCount(), 1);
    // The new row is the list's current record.
    QCOMPARE(fieldOf(w->QryDetail1, u"F_code"_s), u"P'1\\x"_s);
}

void TstDetailEditors::continuousAccessories()
{
    ScriptedMessages messages;
    auto w = showWindow(1);
    int calls = 0;
    // Continuous add is left checked as the editor opens it, so each save keeps the editor open
    // for the next row.
    widgets::ScopedModalHandler modal(editorScript<TfrmSETrecEdit>(calls, [&](auto& e) {
        // An accessory with every field empty is stored as it is.
        e.Button1Click();
        // The first save, with every field empty, stores a row with an empty code, which the count
        // on F_code = '' confirms below.
        QCOMPARE(e.result(), int(QDialog::Rejected));
        e.edtCode->setText(u"P-2"_s);
        e.cePrice->setValue(3);
        e.rceAmount->setValue(2);
        e.memo1->setPlainText(u"x"_s);
        e.Button1Click();
        // Still open, cleared for the next row, on its first field.
        QCOMPARE(e.result(), int(QDialog::Rejected));
        QCOMPARE(e.windowTitle(), u"设备附件 - 新增"_s);
        QVERIFY(e.edtCode->text().isEmpty() && e.memo1->toPlainText().isEmpty());
        // The reset also puts price and total back to 0, so the second row's total of 3 × 2 = 6
        // was computed before the clear.
        QCOMPARE(e.cePrice->value(), 0.0);
        QCOMPARE(e.ceTotalPrice->value(), 0.0);
        QCOMPARE(e.focusWidget(), e.edtCode);
        QVERIFY(e.Memo2->toPlainText().contains(u"  设备编号:P-1"_s));
        // Button2 closes the editor without saving the cleared form; the handler still returns the
        // dialog's Rejected result.
        e.Button2->click();
    }));
    w->Action901Execute();
    QCOMPARE(calls, 1);
    QVERIFY(messages.log().isEmpty());
    // The rows saved before the cancel stay.
    const QString where = u" from t_setREC where F_mainID = "_s + QString::number(m_pump);
    QCOMPARE(m_dm->LookupInt(u"select count(*)"_s + where), 2);
    QCOMPARE(m_dm->LookupInt(u"select count(*)"_s + where + u" and F_code = ''"_s), 1);
    QCOMPARE(
        m_dm->LookupText(u"select F_totalprice"_s + where + u" and F_code = 'P-2'"_s).toDouble(),
        6.0);
    QCOMPARE(w->QryDetail1.recordCount(), 2);
    // The list holds both new rows and is positioned on record number 1.
    QCOMPARE(w->QryDetail1.recNo(), 1);
}

void TstDetailEditors::continuousDocuments()
{
    // One file type and one employee name are stored, so each list has one entry to check once
    // filled.
    m_dm->ADOcnn.exec(u"insert into t_code(F_type,F_name) values('filetype','合格证')"_s);
    m_dm->ADOcnn.exec(u"insert into t_code(F_type,F_name) values('useemp','李四')"_s);
    ScriptedMessages messages;
    auto w = showWindow(3);
    int calls = 0;
    widgets::ScopedModalHandler modal(editorScript<TfrmFileRecEdit>(calls, [&](auto& e) {
        QCOMPARE(e.windowTitle(), u"设备文档信息 - 新增"_s);
        // A new document starts with today's date.
        QCOMPARE(e.dtpFileDate->date(), QDate::currentDate());
        QVERIFY(e.Memo3->toPlainText().contains(u"  设备编号:P-1"_s));
        // A name made of blanks is refused and nothing is written.
        e.edtFileName->setText(u"   "_s);
        e.Button1Click();
        // The refusal is recorded as one message with its text and kind, and focus goes back to
        // the name field.
        QCOMPARE(messages.log(), (QList<ShownMessage>{{u"文档名称不能为空！"_s, 0}}));
        QCOMPARE(e.focusWidget(), e.edtFileName);
        QCOMPARE(m_dm->LookupInt(u"select count(*) from t_fileREC"_s), 0);
        messages.clear();

        e.show();
        // Each list is entered in turn, with events processed between, so both are filled from the
        // code table before their first items are read.
        for (QComboBox* box : {e.cbbFileType, e.cbbEmpName}) {
            box->setFocus();
            QCoreApplication::processEvents();
        }
        QCOMPARE(e.cbbFileType->itemText(0), u"合格证"_s);
        QCOMPARE(e.cbbEmpName->itemText(0), u"李四"_s);
        e.dtpFileDate->setDate(QDate(2021, 3, 4));
        e.cbbFileType->setEditText(u" 合格证 "_s);
        e.cbbEmpName->setEditText(u"李四"_s);
        // The quotes in the name have to reach the database unchanged; the query below doubles
        // them in SQL to match.
        e.edtFileName->setText(u" 合格证'A' "_s);
        e.cbeAddress->setText(u" C:\\档案\\柜1 "_s);
        e.memo1->setPlainText(u"  内容  "_s);
        e.Memo2->setPlainText(u"\n备注\n"_s);
        e.Button1Click();
        // The document editor also stays open after the save, because continuous add was left as
        // it opens. It resets the date to today, clears the other fields and puts focus on the
        // date.
        QCOMPARE(e.result(), int(QDialog::Rejected));
        QCOMPARE(e.dtpFileDate->date(), QDate::currentDate());
        QVERIFY(e.edtFileName->text().isEmpty() && e.cbeAddress->text().isEmpty());
        QVERIFY(e.cbbFileType->currentText().isEmpty() && e.Memo2->toPlainText().isEmpty());
        QCOMPARE(e.focusWidget(), e.dtpFileDate);
        e.edtFileName->setText(u"说明书"_s);
        // The second document is saved with only a name, so it gets the reset date, today's, in
        // the yyyy-MM-dd form checked below.
        e.Button1Click();
        e.Button2->click();
    }));
    w->Action901Execute();
    QCOMPARE(calls, 1);
    QVERIFY(messages.log().isEmpty());

    const QString where = u" from t_fileREC where F_FileName = '合格证''A''' and F_mainID = "_s
                          + QString::number(m_pump);
    QCOMPARE(m_dm->LookupText(u"select F_FileDate"_s + where), u"2021-03-04"_s);
    QCOMPARE(m_dm->LookupText(u"select F_FileType"_s + where), u"合格证"_s);
    QCOMPARE(m_dm->LookupText(u"select F_empName"_s + where), u"李四"_s);
    QCOMPARE(m_dm->LookupText(u"select F_address"_s + where), u"C:\\档案\\柜1"_s);
    // Unlike accessory remarks, both document memos are trimmed, including the blank lines around
    // the second one.
    QCOMPARE(m_dm->LookupText(u"select F_memo1"_s + where), u"内容"_s);
    QCOMPARE(m_dm->LookupText(u"select F_memo2"_s + where), u"备注"_s);
    QCOMPARE(m_dm->LookupText(u"select F_FileDate from t_fileREC where F_FileName = '说明书'"_s),
             QDate::currentDate().toString(u"yyyy-MM-dd"_s));
    QCOMPARE(w->QryDetail3.recordCount(), 2);
    QCOMPARE(w->QryDetail3.recNo(), 1);
}

void TstDetailEditors::editAccessoryWithNavigator()
{
    const qint64 first = addAccessoryRow(m_pump, u"A1"_s, u"一"_s, 1, 1, 1);
    const qint64 second = addAccessoryRow(m_pump, u"A2"_s, u"二"_s, 2, 3, 5);
    // A row for the other equipment is added to prove the list and the navigator show only the
    // current equipment's two rows.
    addAccessoryRow(m_valve, u"V1"_s, u"别的设备"_s, 0, 0, 0);
    ScriptedMessages messages;
    auto w = showWindow(1);
    QCOMPARE(w->QryDetail1.recordCount(), 2);
    int calls = 0;
    widgets::ScopedModalHandler modal(editorScript<TfrmSETrecEdit>(calls, [&](auto& e) {
        QCOMPARE(e.windowTitle(), u"设备附件 - 修改"_s);
        // In edit mode the navigator replaces the continuous-add box, and the editor opens on the
        // list's current row, the first one, so first and prior are disabled.
        QVERIFY(e.CheckBox1->isHidden() && !e.DBNavigator1->isHidden());
        QCOMPARE(e.edtCode->text(), u"A1"_s);
        QVERIFY(!e.nbFirst->isEnabled() && !e.nbPrior->isEnabled() && e.nbNext->isEnabled());
        // This change is never saved, because moving to another record reloads the fields; the
        // first row's name is still its original value at the end.
        e.edtName->setText(u"不会保存"_s);
        e.nbNext->click();
        QCOMPARE(e.edtCode->text(), u"A2"_s);
        QCOMPARE(e.edtName->text(), u"二"_s);
        // The stored amount is shown as stored, not recomputed.
        QCOMPARE(e.ceTotalPrice->value(), 5.0);
        // On the last row, next and last are disabled and prior is enabled.
        QVERIFY(e.nbPrior->isEnabled() && !e.nbNext->isEnabled() && !e.nbLast->isEnabled());
        e.nbFirst->click();
        QCOMPARE(e.edtCode->text(), u"A1"_s);
        e.nbLast->click();
        e.edtName->setText(u"二号"_s);
        // Without continuous add in edit mode, the save closes the editor with Accepted.
        e.Button1Click();
        QCOMPARE(e.result(), int(QDialog::Accepted));
    }));
    w->Action902Execute();
    QCOMPARE(calls, 1);
    QVERIFY(messages.log().isEmpty());
    const auto text = [this](const QString& column, qint64 id) {
        return m_dm->LookupText(u"select "_s + column + u" from t_setREC where F_ID = "_s
                                + QString::number(id));
    };
    QCOMPARE(text(u"F_name"_s, first), u"一"_s);
    QCOMPARE(text(u"F_name"_s, second), u"二号"_s);
    // The stored total of 5 survives the save even though 2 × 3 is 6.
    QCOMPARE(text(u"F_totalprice"_s, second).toDouble(), 5.0);
    QCOMPARE(m_dm->LookupInt(u"select count(*) from t_setREC"_s), 3);
    // After the save, the list's current record is the row that was edited.
    QCOMPARE(fieldOf(w->QryDetail1, u"F_ID"_s), QString::number(second));
}

void TstDetailEditors::editDocument()
{
    addDocumentRow(m_pump, u"2019-01-02"_s, u"旧文档"_s);
    const qint64 second = addDocumentRow(m_pump, u"2020-02-03"_s, u"新文档"_s);
    ScriptedMessages messages;
    auto w = showWindow(3);
    // The editor opens on the list's current row, so moving the list to its last record selects
    // the newer document.
    w->QryDetail3.last();
    int calls = 0;
    widgets::ScopedModalHandler modal(editorScript<TfrmFileRecEdit>(calls, [&](auto& e) {
        QCOMPARE(e.windowTitle(), u"设备文档信息 - 修改"_s);
        QCOMPARE(e.dtpFileDate->date(), QDate(2020, 2, 3));
        QCOMPARE(e.edtFileName->text(), u"新文档"_s);
        QCOMPARE(e.cbbFileType->currentText(), u"手册"_s);
        e.nbPrior->click();
        QCOMPARE(e.edtFileName->text(), u"旧文档"_s);
        // Coming back to the newer document reloads it, and the edits that follow apply to it.
        e.nbNext->click();
        e.dtpFileDate->setDate(QDate(2020, 12, 31));
        e.Memo2->setPlainText(u"  改过  "_s);
        e.Button1Click();
        QCOMPARE(e.result(), int(QDialog::Accepted));
    }));
    w->Action902Execute();
    QCOMPARE(calls, 1);
    QVERIFY(messages.log().isEmpty());
    const QString where = u" from t_fileREC where F_ID = "_s + QString::number(second);
    QCOMPARE(m_dm->LookupText(u"select F_FileDate"_s + where), u"2020-12-31"_s);
    // The second memo is trimmed on save, while the file name, which was never touched, keeps its
    // value.
    QCOMPARE(m_dm->LookupText(u"select F_memo2"_s + where), u"改过"_s);
    QCOMPARE(m_dm->LookupText(u"select F_FileName"_s + where), u"新文档"_s);
    QCOMPARE(m_dm->LookupText(u"select F_FileDate from t_fileREC where F_FileName = '旧文档'"_s),
             u"2019-01-02"_s);
    QCOMPARE(fieldOf(w->QryDetail3, u"F_ID"_s), QString::number(second));
}

void TstDetailEditors::deleteRow_data()
{
    // Each row gives the page, the scripted answer to the confirmation, the exact question
    // expected, and the number of the pump's rows left afterwards.
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("left");

    // The accessory question quotes the name verbatim, quote and backslash included; the document
    // question names the row's date.
    const QString accessory = u"真的要删除配件名称为 O'Brien\\轴 配件记录吗？"_s;
    const QString document = u"真的要删除当前2020-02-03日的文档记录吗？"_s;
    QTest::newRow("accessory, yes") << 1 << int(corva::Yes) << accessory << 0;
    QTest::newRow("accessory, no") << 1 << int(corva::No) << accessory << 1;
    QTest::newRow("document, yes") << 3 << int(corva::Yes) << document << 0;
    QTest::newRow("document, no") << 3 << int(corva::No) << document << 1;
}

void TstDetailEditors::deleteRow()
{
    QFETCH(int, page);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(int, left);

    addAccessoryRow(m_pump, u"A1"_s, u"O'Brien\\轴"_s, 0, 0, 0);
    addDocumentRow(m_pump, u"2020-02-03"_s, u"文档"_s);
    // The other equipment's rows are never touched.
    addAccessoryRow(m_valve, u"V1"_s, u"阀芯"_s, 0, 0, 0);
    addDocumentRow(m_valve, u"2020-02-03"_s, u"阀门文档"_s);
    ScriptedMessages messages;
    // The queued answer is returned by the confirmation box the delete shows.
    messages.pushAnswer(answer);
    auto w = showWindow(page);
    w->Action903Execute();
    // Exactly one question is shown, whatever the answer.
    QCOMPARE(messages.log(), (QList<ShownMessage>{{question, 1}}));
    const QString table = page == 1 ? u"t_setREC"_s : u"t_fileREC"_s;
    QCOMPARE(m_dm->LookupInt(u"select count(*) from "_s + table + u" where F_mainID = "_s
                             + QString::number(m_pump)),
             left);
    // The valve's row on the same table stays in both outcomes, so the delete is limited to the
    // current equipment's current row.
    QCOMPARE(m_dm->LookupInt(u"select count(*) from "_s + table + u" where F_mainID = "_s
                             + QString::number(m_valve)),
             1);
    // The visible list follows the database: empty after yes, one row after no.
    QCOMPARE((page == 1 ? w->QryDetail1 : w->QryDetail3).recordCount(), left);
}

void TstDetailEditors::emptyLists_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("editMessage");
    QTest::addColumn<QString>("addMessage");

    QTest::newRow("accessories") << 1 << u"此表为空，没有配件信息记录需要修改！"_s
                                 << u"请先选择要增加配件信息的设备！"_s;
    QTest::newRow("documents") << 3 << u"此表为空，没有文档信息记录需要修改！"_s
                               << u"请先选择要增加文档信息的设备！"_s;
}

void TstDetailEditors::emptyLists()
{
    QFETCH(int, page);
    QFETCH(QString, editMessage);
    QFETCH(QString, addMessage);

    ScriptedMessages messages;
    int calls = 0;
    // This handler counts any dialog and rejects it, so a count of 0 at the end proves no editor
    // was opened.
    widgets::ScopedModalHandler modal([&calls](QDialog&) {
        ++calls;
        return int(QDialog::Rejected);
    });
    auto w = showWindow(page);
    // The current equipment has no rows on the page: editing is refused, deleting is quiet.
    w->Action902Execute();
    // Editing an empty list shows one message, and the delete that follows shows none.
    QCOMPARE(messages.log(), (QList<ShownMessage>{{editMessage, 3}}));
    messages.clear();
    w->Action903Execute();
    QVERIFY(messages.log().isEmpty());

    // An empty equipment list: nothing to add to.
    w->ComboBox1->setCurrentIndex(0);
    w->Edit1->setText(u"无此设备"_s);
    w->RefreshEquipmentList();
    QVERIFY(w->QryMain.isEmpty());
    w->Action901Execute();
    // Adding with no current equipment shows one message, opens no editor and writes nothing to
    // either detail table.
    QCOMPARE(messages.log(), (QList<ShownMessage>{{addMessage, 0}}));
    QCOMPARE(calls, 0);
    QCOMPARE(m_dm->LookupInt(u"select count(*) from t_setREC"_s)
                 + m_dm->LookupInt(u"select count(*) from t_fileREC"_s),
             0);
}

void TstDetailEditors::otherPages()
{
    addAccessoryRow(m_pump, u"A1"_s, u"一"_s, 0, 0, 0);
    addDocumentRow(m_pump, u"2020-02-03"_s, u"文档"_s);
    ScriptedMessages messages;
    int calls = 0;
    widgets::ScopedModalHandler modal([&calls](QDialog&) {
        ++calls;
        return int(QDialog::Rejected);
    });
    auto w = showWindow(2);
    // The pictures page has commands of its own: the file dialog (cancelled) and the empty list.
    w->Action901Execute();
    w->Action902Execute();
    w->Action903Execute();
    QCOMPARE(messages.texts(), (QStringList{u"此表为空，没有配件图片需要修改！"_s,
                                            u"此表为空，没有图片信息记录需要删除！"_s}));
    QCOMPARE(calls, 1);
    calls = 0;
    messages.clear();
    // Page 4 has no table: add and edit do nothing at all, and delete asks the user to click a
    // table.
    w->DetailPage = 4;
    w->Action901Execute();
    w->Action902Execute();
    QVERIFY(messages.log().isEmpty());
    w->Action903Execute();
    QCOMPARE(messages.log(), (QList<ShownMessage>{{u"请点击一下相关的表格。"_s, 0}}));
    QCOMPARE(calls, 0);
    QCOMPARE(m_dm->LookupInt(u"select count(*) from t_setREC"_s), 1);
    // The rows added at the start remain after every command on both pages.
    QCOMPARE(m_dm->LookupInt(u"select count(*) from t_fileREC"_s), 1);
}

void TstDetailEditors::unlinkedEquipment()
{
    // Equipment whose link key was never set still gets its new rows in its own lists.
    m_dm->ADOcnn.exec(u"update SETs set F_cltID = 0"_s);
    ScriptedMessages messages;
    auto w = showWindow(1);
    int calls = 0;
    widgets::ScopedModalHandler modal(editorScript<TfrmSETrecEdit>(calls, [](auto& e) {
        e.edtCode->setText(u"A1"_s);
        e.CheckBox1->setChecked(false);
        e.Button1Click();
    }));
    w->Action901Execute();
    QCOMPARE(calls, 1);
    QVERIFY(messages.log().isEmpty());
    // The new row's F_mainID is the equipment's F_ID even though every F_cltID is 0.
    QCOMPARE(m_dm->LookupInt(u"select F_mainID from t_setREC"_s), m_pump);
    // The new row also appears as the current record of the visible list.
    QCOMPARE(fieldOf(w->QryDetail1, u"F_code"_s), u"A1"_s);
}

void TstDetailEditors::failedSave_data()
{
    QTest::addColumn<bool>("document");
    QTest::addColumn<bool>("editing");

    QTest::newRow("accessory, add") << false << false;
    QTest::newRow("accessory, edit") << false << true;
    QTest::newRow("document, add") << true << false;
    QTest::newRow("document, edit") << true << true;
}

void TstDetailEditors::failedSave()
{
    QFETCH(bool, document);
    QFETCH(bool, editing);

    // One existing row is stored, so the edit case has a row to open and the add case can be told
    // apart from it by F_ID.
    const qint64 row = document ? addDocumentRow(m_pump, u"2020-02-03"_s, u"原名"_s)
                                : addAccessoryRow(m_pump, u"原码"_s, u"原名"_s, 0, 0, 0);
    const QString tooLong = QString(51, u'长'); // the columns hold 50 characters
    // Exactly 50 characters is the longest value that fits, so this one saves where one more
    // character fails.
    const QString fits = QString(50, u'长');
    const QString table = document ? u"t_fileREC"_s : u"t_setREC"_s;
    const QString column = document ? u"F_FileType"_s : u"F_code"_s;
    const QString kept = document ? u"手册"_s : u"原码"_s;
    // There is no where clause, which reads the single row that exists before the successful save.
    const auto stored = [&] {
        return m_dm->LookupText(u"select "_s + column + u" from "_s + table);
    };

    ScriptedMessages messages;
    auto w = showWindow(document ? 3 : 1);
    int calls = 0;
    // The checks are written once and take callables for setting, reading and saving, so the same
    // sequence runs on both editor classes.
    const auto script = [&](QDialog& e, auto setText, auto readText, auto save) {
        setText(tooLong);
        save();
        // The failed save shows one message, keeps the editor open with the typed value, and
        // leaves the table as it was.
        QCOMPARE(messages.log(), (QList<ShownMessage>{{SaveFailed, 3}}));
        QCOMPARE(e.result(), int(QDialog::Rejected));
        QCOMPARE(readText(), tooLong);
        QCOMPARE(m_dm->LookupInt(u"select count(*) from "_s + table), 1);
        QCOMPARE(stored(), kept);
        // No transaction is left open after the failure, so the corrected save that follows starts
        // on a clean connection.
        QVERIFY(!m_dm->ADOcnn.inTransaction());
        // The connection is sound again: the corrected input saves.
        messages.clear();
        setText(fits);
        save();
        QCOMPARE(e.result(), int(QDialog::Accepted));
    };
    // Which handler to install depends on the row; holding it in a pointer keeps it alive until
    // the command returns.
    std::unique_ptr<widgets::ScopedModalHandler> modal;
    if (document) {
        modal = std::make_unique<widgets::ScopedModalHandler>(
            editorScript<TfrmFileRecEdit>(calls, [&](TfrmFileRecEdit& e) {
                // Continuous add is turned off so the successful save closes the editor with
                // Accepted; in edit mode the box is hidden and setting it has no visible effect.
                e.CheckBox1->setChecked(false);
                // The document needs a non-blank name, or the save would be refused before it
                // reached the database.
                e.edtFileName->setText(u"新名"_s);
                script(
                    e, [&e](const QString& t) { e.cbbFileType->setEditText(t); },
                    [&e] { return e.cbbFileType->currentText(); }, [&e] { e.Button1Click(); });
            }));
    } else {
        modal = std::make_unique<widgets::ScopedModalHandler>(
            editorScript<TfrmSETrecEdit>(calls, [&](TfrmSETrecEdit& e) {
                e.CheckBox1->setChecked(false);
                script(
                    e, [&e](const QString& t) { e.edtCode->setText(t); },
                    [&e] { return e.edtCode->text(); }, [&e] { e.Button1Click(); });
            }));
    }
    if (editing)
        w->Action902Execute();
    else
        w->Action901Execute();
    QCOMPARE(calls, 1);
    QVERIFY(messages.log().isEmpty());
    QCOMPARE(m_dm->LookupInt(u"select count(*) from "_s + table), editing ? 1 : 2);
    // After an edit, the seeded row holds the new value; after an add, the other row holds it.
    QCOMPARE(m_dm->LookupText(u"select "_s + column + u" from "_s + table + u" where F_ID "_s
                              + (editing ? u"= "_s : u"<> "_s) + QString::number(row)),
             fits);
}

void TstDetailEditors::refreshFailsAfterCommit_data()
{
    QTest::addColumn<bool>("document");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("continuous");

    QTest::newRow("accessory, add") << false << false << false;
    QTest::newRow("accessory, continuous add") << false << false << true;
    QTest::newRow("accessory, edit") << false << true << false;
    QTest::newRow("document, add") << true << false << false;
    QTest::newRow("document, continuous add") << true << false << true;
    QTest::newRow("document, edit") << true << true << false;
}

// A save is written once its transaction commits: a detail list that cannot be re-read then
// says only that, and the window goes on as after any save, so the row is not saved twice.
void TstDetailEditors::refreshFailsAfterCommit()
{
    QFETCH(bool, document);
    QFETCH(bool, editing);
    QFETCH(bool, continuous);

    // The seeded row gives the list one record to show and gives the edit command a row to open.
    if (document)
        addDocumentRow(m_pump, u"2020-02-03"_s, u"原名"_s);
    else
        addAccessoryRow(m_pump, u"原码"_s, u"原名"_s, 0, 0, 0);
    const QString table = document ? u"t_fileREC"_s : u"t_setREC"_s;
    ScriptedMessages messages;
    auto w = showWindow(document ? 3 : 1);
    // The list is open on a statement that stops working once its helper table is gone.
    db::Dataset& list = document ? w->QryDetail3 : w->QryDetail1;
    // The subquery counts rows of an empty helper table, so F_ID > 0 keeps every row while the
    // table exists; once it is dropped, the next re-read of the list fails, but the save itself
    // never touches that table.
    m_dm->ADOcnn.exec(u"create table eq_gone (x integer)"_s);
    list.setSql(u"select * from "_s + table
                + u" where F_mainID = :F_ID and F_ID > (select count(*) from eq_gone)"_s);
    list.open();
    QCOMPARE(list.recordCount(), 1);
    m_dm->ADOcnn.exec(u"drop table eq_gone"_s);

    int calls = 0;
    // After the save, exactly one error message appears and no transaction is left open. A
    // continuous add stays open with its field cleared, and any other save closes with Accepted.
    auto check = [&](QDialog& e, const std::function<QString()>& firstField) {
        QCOMPARE(messages.log(), (QList<ShownMessage>{{OpenFailed, corva::Error}}));
        QVERIFY(!m_dm->ADOcnn.inTransaction());
        if (continuous) {
            QCOMPARE(e.result(), int(QDialog::Rejected));
            QCOMPARE(firstField(), QString()); // cleared for the next row
        } else {
            QCOMPARE(e.result(), int(QDialog::Accepted));
        }
    };
    std::unique_ptr<widgets::ScopedModalHandler> modal;
    if (document) {
        modal = std::make_unique<widgets::ScopedModalHandler>(
            editorScript<TfrmFileRecEdit>(calls, [&](TfrmFileRecEdit& e) {
                // Continuous add follows the row's flag; the edit rows all use false.
                e.CheckBox1->setChecked(continuous);
                e.edtFileName->setText(u"新名"_s);
                e.Button1Click();
                check(e, [&e] { return e.edtFileName->text(); });
            }));
    } else {
        modal = std::make_unique<widgets::ScopedModalHandler>(
            editorScript<TfrmSETrecEdit>(calls, [&](TfrmSETrecEdit& e) {
                e.CheckBox1->setChecked(continuous);
                e.edtName->setText(u"新名"_s);
                e.Button1Click();
                check(e, [&e] { return e.edtName->text(); });
            }));
    }
    // A DbError escaping the command becomes a named failure, so the test shows the command
    // handles the refresh error itself.
    try {
        if (editing)
            w->Action902Execute();
        else
            w->Action901Execute();
    } catch (const db::DbError&) {
        QFAIL("a database error crossed the command");
    }
    QCOMPARE(calls, 1);
    const QString nameColumn = document ? u"F_FileName"_s : u"F_name"_s;
    // One row more after an add and none after an edit, with exactly one row carrying the new
    // name, proves the save was written once despite the failed refresh.
    QCOMPARE(m_dm->LookupInt(u"select count(*) from "_s + table), editing ? 1 : 2);
    QCOMPARE(m_dm->LookupInt(u"select count(*) from "_s + table + u" where "_s + nameColumn
                             + u" = '新名'"_s),
             1);
}

void TstDetailEditors::storagePlace()
{
    const QString path = m_dir->filePath(u"说明书 v1.pdf"_s);
    {
        // An empty file is enough, because the test only needs a path whose name contains a blank.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    ScriptedMessages messages;
    // The recording launcher keeps the paths it is asked to open instead of opening them.
    app::RecordingLauncher launcher;
    auto w = showWindow(3);
    int editors = 0;
    int fileDialogs = 0;
    // The same handler serves the editor and the file dialog its pick button opens from inside it,
    // so it dispatches on the dialog's class.
    widgets::ScopedModalHandler modal([&](QDialog& dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            ++fileDialogs;
            // The checks run in a lambda invoked at once because QCOMPARE returns from its
            // enclosing function, and this handler must return an int.
            [&] {
                QCOMPARE(files->windowTitle(), u"请选择文档"_s);
                QCOMPARE(files->nameFilters(), QStringList{u"所有文件(*.*)"_s});
                QCOMPARE(files->fileMode(), QFileDialog::ExistingFile);
            }();
            files->selectFile(path);
            return int(QDialog::Accepted);
        }
        auto* e = qobject_cast<TfrmFileRecEdit*>(&dialog);
        if (e == nullptr)
            return int(QDialog::Rejected);
        ++editors;
        [&] {
            e->edtFileName->setText(u"手写的名字"_s);
            // Emitting the signal stands for clicking the pick button; the address becomes the
            // chosen path with native separators, and the typed name is replaced by the file's
            // name.
            Q_EMIT e->cbeAddress->pickClicked();
            QCOMPARE(e->cbeAddress->text(), QDir::toNativeSeparators(path));
            QCOMPARE(e->edtFileName->text(), u"说明书 v1.pdf"_s);
            // The address is padded with blanks, but the launcher gets the bare path, so the path
            // is trimmed before it is opened.
            e->cbeAddress->setText(u"  "_s + path + u"  "_s);
            e->BitBtn1->click();
            QCOMPARE(launcher.opened(), QStringList{path});
            // An empty storage place has nothing to open.
            e->cbeAddress->setText(u"   "_s);
            e->BitBtn1Click();
            QCOMPARE(launcher.opened(), QStringList{path});
        }();
        // The editor is closed without saving, so no document row is written.
        return int(QDialog::Rejected);
    });
    w->Action901Execute();
    QCOMPARE(editors, 1);
    QCOMPARE(fileDialogs, 1);
    QVERIFY(messages.log().isEmpty());
    QCOMPARE(m_dm->LookupInt(u"select count(*) from t_fileREC"_s), 0);
}

void TstDetailEditors::keys()
{
    ScriptedMessages messages;
    auto w = showWindow(1);
    int calls = 0;
    // The flag is read by reference each time the handler runs, so the second command uses Escape.
    bool escape = false;
    widgets::ScopedModalHandler modal(editorScript<TfrmSETrecEdit>(calls, [&](auto& e) {
        e.show();
        // Waiting until the editor is the active window makes the key events reach the focused
        // widgets.
        QVERIFY(QTest::qWaitForWindowActive(&e));
        e.edtCode->setFocus();
        // Enter moves on to the next field; in the remarks it is a new line.
        QTest::keyClick(e.edtCode, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), e.edtName);
        e.memo1->setFocus();
        QTest::keyClicks(e.memo1, u"a"_s);
        QTest::keyClick(e.memo1, Qt::Key_Return);
        QTest::keyClicks(e.memo1, u"b"_s);
        QCOMPARE(e.memo1->toPlainText(), u"a\nb"_s);
        e.edtName->setText(u"键盘"_s);
        e.CheckBox1->setChecked(false);
        if (escape)
            QTest::keyClick(e.edtName, Qt::Key_Escape);
        else
            QTest::keyClick(e.edtName, Qt::Key_S, Qt::ControlModifier);
        // Both Ctrl+S with continuous add off and Escape close the editor.
        QVERIFY(e.isHidden());
    }));
    w->Action901Execute();
    QCOMPARE(m_dm->LookupText(u"select F_memo1 from t_setREC where F_name = '键盘'"_s), u"a\nb"_s);
    escape = true;
    w->Action901Execute();
    QCOMPARE(calls, 2);
    // Only the Ctrl+S run wrote a row; the Escape run closed the editor without saving.
    QCOMPARE(m_dm->LookupInt(u"select count(*) from t_setREC"_s), 1);
    QVERIFY(messages.log().isEmpty());
}
