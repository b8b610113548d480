/*
 * Runs the equipment editor over the host's equipment list. EditEquipment chooses add, edit or
 * copy, fills the fields from the list's current row or clears them, records a key on the host and
 * runs the window modally. Through the connections made in the constructor, amount times price
 * gives the original value, and the original value plus ceSZ1 gives the total. Button1Click checks
 * name and code, settles the key and saves through saveRecord, then closes or clears for the next
 * add. The host's edit id is the state shared by all these steps: loading, navigating and saving
 * each set it, and saveRecord writes under it.
 */
#include "frmsetedit.h"
#include "ui_frmsetedit.h"

#include "appvalues.h"
#include "conflictmessage.h"
#include "corva.h"
#include "datetickedit.h"
#include "dberror.h"
#include "dblog.h"
#include "detaileditor.h"
#include "dialogframe.h"
#include "dmdata.h"
#include "emptydate.h"
#include "equipmenthost.h"
#include "equipmentstore.h"
#include "fieldcontrols.h"
#include "frmtreecodeman.h"
#include "keyfilter.h"
#include "modalrunner.h"
#include "numberedit.h"
#include "pickedit.h"
#include "registerlog.h"
#include "sqlquote.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace reg {

namespace {

// One format for both the pickers' display and the begin and edit date strings that record() hands
// to the store.
const QString DateFormat = u"yyyy-MM-dd"_s;

void loadDate(QDateEdit* edit, const QString& text)
{
    edit->setDate(widgets::storedDateOrToday(text));
}

} // namespace

QString trimmedField(const QString& text)
{
    // Counts as blank any code unit up to 0x20, which covers space, tab and line breaks, and any
    // other control character such as 0x7F. For example, "\t AB-1 \r\n" trims to "AB-1".
    auto blank = [](QChar c) {
        return c.unicode() <= 0x20 || c.category() == QChar::Other_Control;
    };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text.at(begin)))
        ++begin;
    // The bound end > begin stops at begin, so an all-blank or empty text gives an empty string
    // rather than a negative length.
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

TfrmSETedit::TfrmSETedit(EquipmentHost* host, QWidget* parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::TfrmSETedit>()),
      m_host(host)
{
    // setupUi must run before the copies below, because the form's widgets exist only after it.
    m_ui->setupUi(this);
    GroupBox1 = m_ui->GroupBox1;
    edtCode = m_ui->edtCode;
    edtName = m_ui->edtName;
    edtJScode = m_ui->edtJScode;
    cbeType = m_ui->cbeType;
    edtSpec = m_ui->edtSpec;
    edtFactory = m_ui->edtFactory;
    dtpBuildDate = m_ui->dtpBuildDate;
    dtpBuyDate = m_ui->dtpBuyDate;
    rceAmount = m_ui->rceAmount;
    cePrice = m_ui->cePrice;
    cbbUnit = m_ui->cbbUnit;
    ceOriginValue = m_ui->ceOriginValue;
    ceSZ1 = m_ui->ceSZ1;
    ceTotalPrice = m_ui->ceTotalPrice;
    dtpBeginDate = m_ui->dtpBeginDate;
    edtAddress = m_ui->edtAddress;
    cbeUseDept = m_ui->cbeUseDept;
    cbbUseStatus = m_ui->cbbUseStatus;
    memo1 = m_ui->memo1;
    cbbUseEmp = m_ui->cbbUseEmp;
    cbbOperEmp = m_ui->cbbOperEmp;
    Memo2 = m_ui->Memo2;
    cbUseFlag = m_ui->cbUseFlag;
    dtpeditdate = m_ui->dtpeditdate;
    Panel1 = m_ui->Panel1;
    CheckBox1 = m_ui->CheckBox1;
    DBNavigator1 = m_ui->DBNavigator1;
    nbFirst = m_ui->nbFirst;
    nbPrior = m_ui->nbPrior;
    nbNext = m_ui->nbNext;
    nbLast = m_ui->nbLast;
    Button1 = m_ui->Button1;
    Button2 = m_ui->Button2;

    widgets::setFixedDialogFrame(this);
    rceAmount->setDecimals(2);
    // The date pickers are no tab stops: Enter and Tab go from field to field past them.
    for (widgets::DateTickEdit* edit : {dtpBuildDate, dtpBuyDate}) {
        edit->tickBox()->setFocusPolicy(Qt::ClickFocus);
        edit->dateEdit()->setFocusPolicy(Qt::ClickFocus);
        edit->dateEdit()->setDisplayFormat(DateFormat);
        edit->dateEdit()->setCalendarPopup(true);
    }

    // These connections form a chain: amount or price sets the original value, and a change of the
    // original value or ceSZ1 sets the total. For example, amount 3 at price 120.50 gives 361.50,
    // and with 20 in ceSZ1 the total is 381.50.
    connect(rceAmount, &widgets::NumberEdit::valueChanged, this, &TfrmSETedit::computeOriginValue);
    connect(cePrice, &widgets::NumberEdit::valueChanged, this, &TfrmSETedit::computeOriginValue);
    connect(ceOriginValue, &widgets::NumberEdit::valueChanged, this,
            &TfrmSETedit::computeTotalPrice);
    connect(ceSZ1, &widgets::NumberEdit::valueChanged, this, &TfrmSETedit::computeTotalPrice);

    data::RefillCodeListOnEntry(cbbUseStatus, u"usestatus"_s);
    data::RefillCodeListOnEntry(cbbUseEmp, u"useemp"_s);
    data::RefillCodeListOnEntry(cbbOperEmp, u"operemp"_s);
    // The units already used in the register, not a code list.
    data::RefillPickListOnEntry(cbbUnit, u"select Distinct F_unit from SETs group by F_unit"_s);

    connect(cbeType, &widgets::PickEdit::pickClicked, this, &TfrmSETedit::cbeTypeButtonClick);
    connect(cbeUseDept, &widgets::PickEdit::pickClicked, this, &TfrmSETedit::cbeUseDeptButtonClick);
    // Each navigator button passes its enum value, and DBNavigator1Click maps it to a dataset
    // move.
    connect(nbFirst, &QToolButton::clicked, this, [this] { DBNavigator1Click(nbFirstButton); });
    connect(nbPrior, &QToolButton::clicked, this, [this] { DBNavigator1Click(nbPriorButton); });
    connect(nbNext, &QToolButton::clicked, this, [this] { DBNavigator1Click(nbNextButton); });
    connect(nbLast, &QToolButton::clicked, this, [this] { DBNavigator1Click(nbLastButton); });
    connect(Button1, &QPushButton::clicked, this, &TfrmSETedit::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    m_keys = widgets::installEditorKeys(this, Button1, Button2);

    // The size is fixed to the laid-out hint, so the dialog cannot be resized.
    adjustSize();
    setFixedSize(sizeHint());
}

TfrmSETedit::~TfrmSETedit() = default;

// In picker mode both the continuous-add box and the navigator are hidden. Otherwise the box shows
// only when adding and the navigator only when editing, the same rule SetEditMode applies.
void TfrmSETedit::SetPickerMode(bool on)
{
    PickerMode = on;
    CheckBox1->setVisible(!on && !EditMode);
    DBNavigator1->setVisible(!on && EditMode);
    ClearFields();
}

// Mode 1 keeps the current row's key. Mode 2 loads the current row but takes a new predicted key,
// so the save inserts a copy. Any other value, 0 included, adds from empty fields.
int TfrmSETedit::EditEquipment(int mode)
{
    switch (mode) {
    case 1:
        SetEditMode(true);
        LoadFields();
        m_host->setEditId(currentId());
        break;
    case 2:
        SetEditMode(false);
        LoadFields();
        m_host->setEditId(predictedId());
        break;
    default:
        SetEditMode(false);
        ClearFields();
        m_host->setEditId(predictedId());
        break;
    }
    // Centres the dialog on the host window. For example, with the host centred at (800,450), a
    // 400x300 dialog, whose rect centre is (199,149), moves to (601,301).
    move(m_host->hostWindow()->frameGeometry().center() - rect().center());
    edtCode->setFocus();
    return widgets::execModal(*this);
}

void TfrmSETedit::SetEditMode(bool edit)
{
    EditMode = edit;
    CheckBox1->setVisible(!edit && !PickerMode);
    DBNavigator1->setVisible(edit && !PickerMode);
    setWindowTitle(edit ? u"设备档案 - 修改"_s : u"设备档案 - 新增"_s);
}

void TfrmSETedit::ClearFields()
{
    data::clearControls({edtCode, edtName, edtJScode, edtSpec, edtFactory, edtAddress, cbeUseDept,
                         cbbUnit, cbbUseStatus, cbbUseEmp, cbbOperEmp, memo1, Memo2, rceAmount,
                         cePrice, ceOriginValue, ceSZ1, ceTotalPrice});
    // Build and buy dates restart at today and unticked. Begin and edit dates have no tick and
    // simply become today.
    for (widgets::DateTickEdit* date : {dtpBuildDate, dtpBuyDate}) {
        date->setDate(QDate::currentDate());
        date->setTicked(false);
    }
    dtpBeginDate->setDate(QDate::currentDate());
    dtpeditdate->setDate(QDate::currentDate());
    cbUseFlag->setChecked(false);
}

void TfrmSETedit::LoadFields()
{
    const db::Dataset& q = m_host->equipmentList();
    // With no open or non-empty list the fields are left as they were.
    if (!q.isOpen() || q.isEmpty())
        return;
    // In this order: amount, price and the values computed from them come before the stored
    // original value and total, which win.
    data::showFields(q, {{edtCode, u"F_code"_s},
                         {edtName, u"F_name"_s},
                         {edtJScode, u"F_JScode"_s},
                         {cbeType, u"F_type"_s},
                         {edtSpec, u"F_spec"_s},
                         {edtFactory, u"F_Factory"_s},
                         {rceAmount, u"F_amount"_s},
                         {cePrice, u"F_price"_s},
                         {cbbUnit, u"F_unit"_s},
                         {ceOriginValue, u"F_OriginValue"_s},
                         {edtAddress, u"F_address"_s},
                         {cbeUseDept, u"F_useDept"_s},
                         {cbbUseStatus, u"F_useStatus"_s},
                         {memo1, u"F_memo1"_s},
                         {cbbUseEmp, u"F_useEmp"_s},
                         {cbbOperEmp, u"F_OperEmp"_s},
                         {Memo2, u"F_memo2"_s},
                         {cbUseFlag, u"F_useFlag"_s},
                         {ceSZ1, u"F_SZ1"_s},
                         {ceTotalPrice, u"F_totalprice"_s}});
    // The optional build and buy dates go through the tick edits' own loader. Begin and edit dates
    // always get a date through loadDate.
    dtpBuildDate->showStoredDate(q.field(u"F_buildDate"_s).asString());
    dtpBuyDate->showStoredDate(q.field(u"F_buyDate"_s).asString());
    loadDate(dtpBeginDate, q.field(u"F_beginDate"_s).asString());
    loadDate(dtpeditdate, q.field(u"F_editDate"_s).asString());
}

qint64 TfrmSETedit::currentId() const
{
    const db::Dataset& q = m_host->equipmentList();
    if (!q.isOpen() || q.isEmpty())
        return 0;
    return q.field(u"F_ID"_s).asInteger();
}

qint64 TfrmSETedit::predictedId() const
{
    // One above the highest key. For example, a table whose largest F_ID is 41 predicts 42.
    // Another client may take that key first, which Button1Click checks again before inserting.
    return data::dmData->LookupInt(u"select max(F_ID) as F_ID from SETs "_s) + 1;
}

void TfrmSETedit::computeOriginValue()
{
    ceOriginValue->setValue(rceAmount->value() * cePrice->value());
}

void TfrmSETedit::computeTotalPrice()
{
    ceTotalPrice->setValue(ceOriginValue->value() + ceSZ1->value());
}

void TfrmSETedit::pickPath(widgets::PickEdit* edit, int mode, const QString& actionName)
{
    edit->setText(codes::PickTreePath(mode, edit->text(), this, mayEditTree(m_host, actionName)));
}

void TfrmSETedit::cbeTypeButtonClick()
{
    pickPath(cbeType, 2, u"Action105"_s);
}

void TfrmSETedit::cbeUseDeptButtonClick()
{
    pickPath(cbeUseDept, 4, u"Action106"_s);
}

void TfrmSETedit::DBNavigator1Click(int button)
{
    db::Dataset& q = m_host->equipmentList();
    // Navigation only works while editing an open, non-empty list. An unknown button returns
    // before anything is reloaded.
    if (!EditMode || !q.isOpen() || q.isEmpty())
        return;
    switch (button) {
    case nbFirstButton: q.first(); break;
    case nbPriorButton: q.prior(); break;
    case nbNextButton: q.next(); break;
    case nbLastButton: q.last(); break;
    default: return;
    }
    // After each move the fields and the host's edit id follow the new current row.
    LoadFields();
    m_host->setEditId(currentId());
}

void TfrmSETedit::Button1Click()
{
    // Name is checked before code, and each failure focuses the offending field and leaves the
    // dialog open.
    const QString name = trimmedField(edtName->text());
    if (name.isEmpty()) {
        corva::ShowMess(u"当前设备名称不能为空！"_s, corva::Information);
        edtName->setFocus();
        return;
    }
    const QString code = trimmedField(edtCode->text());
    if (code.isEmpty()) {
        corva::ShowMess(u"当前设备编号不能为空！"_s, corva::Information);
        edtCode->setFocus();
        return;
    }
    const qint64 k = data::dmData->LookupInt(u"Select F_ID From SETs Where F_Code = '"_s
                                             + db::sqlValue(code) + u"' "_s);
    // Any other record with this code is a duplicate. While editing, the record's own code is
    // allowed. For example, editing key 7 with code "A1" finds 7 and passes, while adding with
    // "A1" finds 7 and is refused.
    if (k > 0 && (!EditMode || k != currentId())) {
        corva::ShowMess(u"设备编号重复，请重新输入！"_s, corva::Information);
        edtCode->setFocus();
        return;
    }
    if (!EditMode) {
        // If the key predicted when the window opened has been taken meanwhile, a fresh max+1
        // replaces it.
        const qint64 taken = data::dmData->LookupInt(u"Select F_ID From SETs Where F_ID = "_s
                                                     + QString::number(m_host->editId()) + u" "_s);
        if (taken > 0)
            m_host->setEditId(data::dmData->LookupInt(u"select Max(F_ID) from SETs"_s) + 1);
    }

    const qint64 saved = saveRecord();
    // A failure has already been reported by saveRecord, so the dialog just stays open with the
    // input intact.
    if (saved <= 0)
        return;
    m_host->setEditId(saved);

    // In picker mode the main list is not reopened.
    if (!PickerMode)
        m_host->reopenEquipmentList(saved);
    // The window closes in picker mode, after an edit, or when continuous adding is off. Otherwise
    // it clears for the next add and stays open.
    if (PickerMode || EditMode || !CheckBox1->isChecked()) {
        accept();
    } else {
        ClearFields();
        edtCode->setFocus();
    }
    // After either branch the window is back in add mode, so a continuous add that follows inserts
    // rather than updates.
    SetEditMode(false);
}

EquipmentRecord TfrmSETedit::record() const
{
    EquipmentRecord r;
    // Text fields and memos are trimmed with trimmedField. Build and buy dates are taken as the
    // tick edits' text. Begin and edit dates are formatted with DateFormat.
    r.code = trimmedField(edtCode->text());
    r.name = trimmedField(edtName->text());
    r.jsCode = trimmedField(edtJScode->text());
    r.type = trimmedField(cbeType->text());
    r.spec = trimmedField(edtSpec->text());
    r.factory = trimmedField(edtFactory->text());
    r.buildDate = dtpBuildDate->text();
    r.buyDate = dtpBuyDate->text();
    r.amount = rceAmount->value();
    r.price = cePrice->value();
    r.unit = trimmedField(cbbUnit->currentText());
    r.originValue = ceOriginValue->value();
    r.beginDate = dtpBeginDate->date().toString(DateFormat);
    r.address = trimmedField(edtAddress->text());
    r.useDept = trimmedField(cbeUseDept->text());
    r.useStatus = trimmedField(cbbUseStatus->currentText());
    r.memo1 = trimmedField(memo1->toPlainText());
    r.useEmp = trimmedField(cbbUseEmp->currentText());
    r.operEmp = trimmedField(cbbOperEmp->currentText());
    r.memo2 = trimmedField(Memo2->toPlainText());
    r.editDate = dtpeditdate->date().toString(DateFormat);
    r.useFlag = cbUseFlag->isChecked();
    r.sz1 = ceSZ1->value();
    r.totalPrice = ceTotalPrice->value();
    return r;
}

void TfrmSETedit::reloadAfterConflict(db::RecordConflict::Kind kind)
{
    // A Deleted conflict reopens the list with key 0 and closes the dialog. Any other conflict
    // reopens the list at the current key, reloads the fields and repoints the edit id.
    if (kind == db::RecordConflict::Deleted) {
        // The record is gone: the list loses it and there is nothing left to edit.
        m_host->reopenEquipmentList(0);
        reject();
        return;
    }
    m_host->reopenEquipmentList(currentId());
    LoadFields();
    m_host->setEditId(currentId());
}

qint64 TfrmSETedit::saveRecord()
{
    db::Dataset& query = data::dmData->QryPub;
    try {
        // An add inserts under the host's edit id and returns what insertEquipment returns. An
        // edit passes the stamp of the list's current row for conflict detection and returns the
        // edit id.
        if (!EditMode)
            return insertEquipment(query, m_host->editId(), record());
        updateEquipment(query, db::stampOf(m_host->equipmentList()), m_host->editId(), record());
        return m_host->editId();
    } catch (const db::RecordConflict& e) {
        db::logError(lcRegister(), e, u"saving equipment");
        if (data::ReportConflict(e, data::ConflictedWork::Save))
            reloadAfterConflict(e.kind());
        return 0;
    } catch (const db::DbError& e) {
        db::logError(lcRegister(), e, u"saving equipment");
        corva::ShowMess(u"保存失败，请检测数据库连接！"_s, corva::Error);
        return 0;
    }
}

} // namespace reg
