#include "frmsetedit.h"
#include "ui_frmsetedit.h"

#include "appvalues.h"
#include "corva.h"
#include "datetickedit.h"
#include "detaileditor.h"
#include "dberror.h"
#include "dialogframe.h"
#include "dmdata.h"
#include "emptydate.h"
#include "frmmain.h"
#include "frmtreecodeman.h"
#include "keyfilter.h"
#include "listsql.h"
#include "modalrunner.h"
#include "numberedit.h"
#include "pickedit.h"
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

const QString DateFormat = u"yyyy-MM-dd"_s;

const QString InsertSql =
    u"Insert into SETs(F_cltID,F_Code,F_Name,F_JScode,F_type, F_spec,F_factory,F_buildDate,"
    "F_buyDate,F_amount,F_price,F_unit, F_originValue,F_beginDate,F_address,F_useDept,"
    "F_useStatus,F_memo1, F_useEmp,F_OperEmp,F_memo2,F_EditDate,F_useFlag,F_SZ1,F_totalprice) "
    "Values(:cltID,:Code,:Name,:JScode,:Type,:spec,:Factory,:buildDate, :buyDate,:amount,:price,"
    ":unit,:OriginValue,:beginDate,:address, :useDept,:useStatus,:memo1,:UseEmp,:OperEmp,:memo2,"
    ":EditDate,:useFlag, :SZ1,:totalPrice) "_s;

const QString UpdateSql =
    u"Update SETs Set F_cltID = :cltID,F_code = :code,F_name = :name, F_JScode = :JScode,"
    "F_Type = :Type,F_spec = :spec,F_Factory = :Factory, F_buildDate = :buildDate,"
    "F_buyDate = :buyDate,F_amount = :amount, F_price = :price,F_unit = :unit,"
    "F_OriginValue = :OriginValue, F_beginDate = :beginDate,F_address = :address,"
    "F_UseDept = :useDept, F_useStatus = :useStatus,F_memo1 = :memo1,F_useEmp = :useEmp,"
    "F_OperEmp = :OperEmp, F_memo2 = :memo2,F_editDate = :editDate,F_useFlag = :useFlag,"
    "F_SZ1 = :SZ1, F_totalPrice = :totalPrice Where F_ID = :ID"_s;

void loadDate(QDateEdit* edit, const QString& text)
{
    edit->setDate(widgets::storedDateOrToday(text));
}

void loadTickDate(widgets::DateTickEdit* edit, const QString& text)
{
    edit->setDate(QDate::currentDate());
    if (widgets::isEmptyDate(text) || !edit->setText(text))
        edit->setTicked(false);
}

} // namespace

QString trimmedField(const QString& text)
{
    auto blank = [](QChar c) {
        return c.unicode() <= 0x20 || c.category() == QChar::Other_Control;
    };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

TfrmSETedit::TfrmSETedit(TFrmMain* main, QWidget* parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::TfrmSETedit>()),
      m_main(main)
{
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

    connect(rceAmount, &widgets::NumberEdit::valueChanged, this,
            &TfrmSETedit::computeOriginValue);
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
    connect(cbeUseDept, &widgets::PickEdit::pickClicked, this,
            &TfrmSETedit::cbeUseDeptButtonClick);
    connect(nbFirst, &QToolButton::clicked, this, [this] { DBNavigator1Click(nbFirstButton); });
    connect(nbPrior, &QToolButton::clicked, this, [this] { DBNavigator1Click(nbPriorButton); });
    connect(nbNext, &QToolButton::clicked, this, [this] { DBNavigator1Click(nbNextButton); });
    connect(nbLast, &QToolButton::clicked, this, [this] { DBNavigator1Click(nbLastButton); });
    connect(Button1, &QPushButton::clicked, this, &TfrmSETedit::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    m_keys = widgets::installEditorKeys(this, Button1, Button2);

    adjustSize();
    setFixedSize(sizeHint());
}

TfrmSETedit::~TfrmSETedit() = default;

void TfrmSETedit::SetPickerMode(bool on)
{
    PickerMode = on;
    CheckBox1->setVisible(!on && !EditMode);
    DBNavigator1->setVisible(!on && EditMode);
    ClearFields();
}

int TfrmSETedit::EditEquipment(int mode)
{
    switch (mode) {
    case 1:
        SetEditMode(true);
        LoadFields();
        m_main->EditId = currentId();
        break;
    case 2:
        SetEditMode(false);
        LoadFields();
        m_main->EditId = predictedId();
        break;
    default:
        SetEditMode(false);
        ClearFields();
        m_main->EditId = predictedId();
        break;
    }
    if (m_main)
        move(m_main->frameGeometry().center() - rect().center());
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
    for (QLineEdit* edit : {edtCode, edtName, edtJScode, edtSpec, edtFactory, edtAddress,
                            static_cast<QLineEdit*>(cbeUseDept)})
        edit->clear();
    for (QComboBox* list : {cbbUnit, cbbUseStatus, cbbUseEmp, cbbOperEmp})
        list->setEditText(QString());
    memo1->clear();
    Memo2->clear();
    rceAmount->setValue(0);
    for (widgets::CurrencyEdit* number : {cePrice, ceOriginValue, ceSZ1, ceTotalPrice})
        number->setValue(0);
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
    const db::Dataset& q = m_main->QryMain;
    if (!q.isOpen() || q.isEmpty())
        return;
    auto text = [&q](const QString& name) { return q.field(name).asString(); };
    auto number = [&q](const QString& name) { return q.field(name).asFloat(); };
    edtCode->setText(text(u"F_code"_s));
    edtName->setText(text(u"F_name"_s));
    edtJScode->setText(text(u"F_JScode"_s));
    cbeType->setText(text(u"F_type"_s));
    edtSpec->setText(text(u"F_spec"_s));
    edtFactory->setText(text(u"F_Factory"_s));
    loadTickDate(dtpBuildDate, text(u"F_buildDate"_s));
    loadTickDate(dtpBuyDate, text(u"F_buyDate"_s));
    rceAmount->setValue(number(u"F_amount"_s));
    cePrice->setValue(number(u"F_price"_s));
    cbbUnit->setEditText(text(u"F_unit"_s));
    ceOriginValue->setValue(number(u"F_OriginValue"_s));
    loadDate(dtpBeginDate, text(u"F_beginDate"_s));
    edtAddress->setText(text(u"F_address"_s));
    cbeUseDept->setText(text(u"F_useDept"_s));
    cbbUseStatus->setEditText(text(u"F_useStatus"_s));
    memo1->setPlainText(text(u"F_memo1"_s));
    cbbUseEmp->setEditText(text(u"F_useEmp"_s));
    cbbOperEmp->setEditText(text(u"F_OperEmp"_s));
    Memo2->setPlainText(text(u"F_memo2"_s));
    loadDate(dtpeditdate, text(u"F_editDate"_s));
    cbUseFlag->setChecked(q.field(u"F_useFlag"_s).asBool());
    ceSZ1->setValue(number(u"F_SZ1"_s));
    ceTotalPrice->setValue(number(u"F_totalprice"_s));
}

qint64 TfrmSETedit::currentId() const
{
    const db::Dataset& q = m_main->QryMain;
    if (!q.isOpen() || q.isEmpty())
        return 0;
    return q.field(u"F_ID"_s).asInteger();
}

qint64 TfrmSETedit::predictedId() const
{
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
    edit->setText(codes::PickTreePath(mode, edit->text(), this, mayEditTree(m_main, actionName)));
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
    db::Dataset& q = m_main->QryMain;
    if (!EditMode || !q.isOpen() || q.isEmpty())
        return;
    switch (button) {
    case nbFirstButton: q.first(); break;
    case nbPriorButton: q.prior(); break;
    case nbNextButton: q.next(); break;
    case nbLastButton: q.last(); break;
    default: return;
    }
    LoadFields();
    m_main->EditId = currentId();
}

void TfrmSETedit::Button1Click()
{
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
    if (k > 0 && (!EditMode || k != currentId())) {
        corva::ShowMess(u"设备编号重复，请重新输入！"_s, corva::Information);
        edtCode->setFocus();
        return;
    }
    if (!EditMode) {
        const qint64 taken = data::dmData->LookupInt(u"Select F_ID From SETs Where F_ID = "_s
                                                     + QString::number(m_main->EditId) + u" "_s);
        if (taken > 0)
            m_main->EditId = data::dmData->LookupInt(u"select Max(F_ID) from SETs"_s) + 1;
    }

    const qint64 saved = saveRecord();
    if (saved <= 0)
        return;
    m_main->EditId = saved;

    if (!PickerMode)
        returnToSavedRow();
    if (PickerMode || EditMode || !CheckBox1->isChecked()) {
        accept();
    } else {
        ClearFields();
        edtCode->setFocus();
    }
    SetEditMode(false);
}

qint64 TfrmSETedit::saveRecord()
{
    db::Connection& cnn = data::dmData->ADOcnn;
    db::Dataset& q = data::dmData->QryPub;
    const bool adding = !EditMode;
    try {
        cnn.begin();
        q.close();
        q.clearParams();
        q.setSql(adding ? InsertSql : UpdateSql);
        q.setParam(u"cltID"_s, m_main->EditId);
        q.setParam(u"Code"_s, trimmedField(edtCode->text()));
        q.setParam(u"Name"_s, trimmedField(edtName->text()));
        q.setParam(u"JScode"_s, trimmedField(edtJScode->text()));
        q.setParam(u"Type"_s, trimmedField(cbeType->text()));
        q.setParam(u"spec"_s, trimmedField(edtSpec->text()));
        q.setParam(u"Factory"_s, trimmedField(edtFactory->text()));
        q.setParam(u"buildDate"_s, dtpBuildDate->text());
        q.setParam(u"buyDate"_s, dtpBuyDate->text());
        q.setParam(u"amount"_s, rceAmount->value());
        q.setParam(u"price"_s, cePrice->value());
        q.setParam(u"unit"_s, trimmedField(cbbUnit->currentText()));
        q.setParam(u"OriginValue"_s, ceOriginValue->value());
        q.setParam(u"beginDate"_s, dtpBeginDate->date().toString(DateFormat));
        q.setParam(u"address"_s, trimmedField(edtAddress->text()));
        q.setParam(u"useDept"_s, trimmedField(cbeUseDept->text()));
        q.setParam(u"useStatus"_s, trimmedField(cbbUseStatus->currentText()));
        q.setParam(u"memo1"_s, trimmedField(memo1->toPlainText()));
        q.setParam(u"UseEmp"_s, trimmedField(cbbUseEmp->currentText()));
        q.setParam(u"OperEmp"_s, trimmedField(cbbOperEmp->currentText()));
        q.setParam(u"memo2"_s, trimmedField(Memo2->toPlainText()));
        q.setParam(u"EditDate"_s, dtpeditdate->date().toString(DateFormat));
        q.setParam(u"useFlag"_s, cbUseFlag->isChecked());
        q.setParam(u"SZ1"_s, ceSZ1->value());
        q.setParam(u"totalPrice"_s, ceTotalPrice->value());
        qint64 key = m_main->EditId;
        if (!adding)
            q.setParam(u"ID"_s, currentId());
        q.execSql();
        if (adding) {
            // Another client may have taken the predicted key since it was read: the record's
            // link key follows the key the database actually gave it, so its detail rows are
            // filed and deleted under its own key only.
            key = cnn.lastInsertId();
            if (key != m_main->EditId) {
                q.close();
                q.clearParams();
                q.setSql(u"update SETs set F_cltID = :cltID where F_ID = :ID"_s);
                q.setParam(u"cltID"_s, key);
                q.setParam(u"ID"_s, key);
                q.execSql();
            }
        }
        cnn.commit();
        return key;
    } catch (const db::DbError&) {
        cnn.rollback();
        corva::ShowMess(u"保存失败，请检测数据库连接！"_s, corva::Error);
        return 0;
    }
}

void TfrmSETedit::returnToSavedRow()
{
    db::Dataset& list = m_main->QryMain;
    if (!data::dmData->OpenQuery(list.sql(), list))
        return;
    try {
        list.locate(u"F_ID"_s, m_main->EditId);
    } catch (const db::DbError&) {
        // A list without F_ID (an advanced search) keeps its first row current.
    }
    m_main->lblSETnum->setText(equipmentCountText(list.recordCount()));
}

} // namespace reg
