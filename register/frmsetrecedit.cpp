#include "frmsetrecedit.h"
#include "ui_frmsetrecedit.h"

#include "corva.h"
#include "dberror.h"
#include "detaileditor.h"
#include "dmdata.h"
#include "frmmain.h"
#include "keyfilter.h"
#include "modalrunner.h"
#include "numberedit.h"

#include <QEvent>

using namespace Qt::StringLiterals;

namespace reg {

namespace {

const QString InsertSql =
    u"Insert into T_setREC(F_mainID,F_code,F_name,F_spec,F_unit, F_address,F_price,F_amount,"
    "F_totalprice,F_memo1) Values(:mainID,:code,:name,:spec,:unit,:address,:price,:amount, "
    ":totalprice,:memo1) "_s;
const QString UpdateSql =
    u"Update T_setREC Set F_code = :code,F_name = :name, F_spec = :spec,F_unit = :unit,"
    "F_address = :address,F_price = :price, F_amount = :amount,F_totalPrice = :totalPrice,"
    "F_memo1 = :memo1 Where F_ID = :ID"_s;

} // namespace

TfrmSETrecEdit::TfrmSETrecEdit(reg::TFrmMain* main, QWidget* parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::TfrmSETrecEdit>()),
      m_main(main)
{
    m_ui->setupUi(this);
    Memo2 = m_ui->Memo2;
    edtCode = m_ui->edtCode;
    edtName = m_ui->edtName;
    edtSpec = m_ui->edtSpec;
    cbbUnit = m_ui->cbbUnit;
    edtAddress = m_ui->edtAddress;
    cePrice = m_ui->cePrice;
    rceAmount = m_ui->rceAmount;
    ceTotalPrice = m_ui->ceTotalPrice;
    memo1 = m_ui->memo1;
    CheckBox1 = m_ui->CheckBox1;
    DBNavigator1 = m_ui->DBNavigator1;
    nbFirst = m_ui->nbFirst;
    nbPrior = m_ui->nbPrior;
    nbNext = m_ui->nbNext;
    nbLast = m_ui->nbLast;
    Button1 = m_ui->Button1;
    Button2 = m_ui->Button2;

    for (widgets::CurrencyEdit* money : {cePrice, ceTotalPrice})
        money->setYuanFormat();
    setFixedEditorFrame(this);

    connect(cePrice, &widgets::NumberEdit::valueChanged, this, &TfrmSETrecEdit::computeTotal);
    connect(rceAmount, &widgets::NumberEdit::valueChanged, this, &TfrmSETrecEdit::computeTotal);
    data::RefillCodeListOnEntry(cbbUnit, u"unit"_s);
    connect(Button1, &QPushButton::clicked, this, &TfrmSETrecEdit::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connectNavigator(this, nbFirst, nbPrior, nbNext, nbLast,
                     [this](int move) { NavigatorClick(move); });

    m_keys = widgets::installEditorKeys(this, Button1, Button2);
    SetEditMode(false);
}

TfrmSETrecEdit::~TfrmSETrecEdit() = default;

void TfrmSETrecEdit::SetEditMode(bool editing)
{
    EditMode = editing;
    CheckBox1->setVisible(!editing);
    DBNavigator1->setVisible(editing);
    setWindowTitle(editing ? u"设备附件 - 修改"_s : u"设备附件 - 新增"_s);
}

int TfrmSETrecEdit::EditAccessory(int mode)
{
    SetEditMode(mode == 1);
    m_main->ShowEquipmentSummary(Memo2);
    if (EditMode)
        loadFields();
    else
        clearFields();
    return widgets::execModal(*this);
}

void TfrmSETrecEdit::clearFields()
{
    m_loading = true;
    edtCode->clear();
    edtName->clear();
    edtSpec->clear();
    cbbUnit->setEditText(QString());
    edtAddress->clear();
    cePrice->setValue(0);
    rceAmount->setValue(0);
    ceTotalPrice->setValue(0);
    memo1->clear();
    m_loading = false;
}

void TfrmSETrecEdit::loadFields()
{
    const db::Dataset& list = m_main->QryDetail1;
    updateNavigatorButtons(list, nbFirst, nbPrior, nbNext, nbLast);
    if (!list.isOpen() || list.isEmpty()) {
        clearFields();
        return;
    }
    // The stored amount is shown as stored, not recomputed from price and quantity.
    m_loading = true;
    edtCode->setText(list.field(u"F_code"_s).asString());
    edtName->setText(list.field(u"F_name"_s).asString());
    edtSpec->setText(list.field(u"F_spec"_s).asString());
    cbbUnit->setEditText(list.field(u"F_unit"_s).asString());
    edtAddress->setText(list.field(u"F_address"_s).asString());
    cePrice->setValue(list.field(u"F_price"_s).asFloat());
    rceAmount->setValue(list.field(u"F_amount"_s).asFloat());
    ceTotalPrice->setValue(list.field(u"F_totalprice"_s).asFloat());
    memo1->setPlainText(list.field(u"F_memo1"_s).asString());
    m_loading = false;
}

void TfrmSETrecEdit::computeTotal()
{
    if (!m_loading)
        ceTotalPrice->setValue(rceAmount->value() * cePrice->value());
}

void TfrmSETrecEdit::NavigatorClick(int move)
{
    if (!moveDetail(m_main->QryDetail1, move))
        return;
    m_main->ShowEquipmentSummary(Memo2);
    loadFields();
}

void TfrmSETrecEdit::Button1Click()
{
    db::Connection& cnn = data::dmData->ADOcnn;
    db::Dataset& qry = data::dmData->QryPub;
    db::Dataset& list = m_main->QryDetail1;
    qint64 key = 0;
    try {
        cnn.begin();
        qry.close();
        qry.clearParams();
        if (EditMode) {
            key = list.field(u"F_ID"_s).asInteger();
            qry.setSql(UpdateSql);
            qry.setParam(u"ID"_s, key);
        } else {
            qry.setSql(InsertSql);
            qry.setParam(u"mainID"_s, detailOwnerKey(m_main->QryMain));
        }
        qry.setParam(u"code"_s, edtCode->text().trimmed());
        qry.setParam(u"name"_s, edtName->text().trimmed());
        qry.setParam(u"spec"_s, edtSpec->text().trimmed());
        qry.setParam(u"unit"_s, cbbUnit->currentText().trimmed());
        qry.setParam(u"address"_s, edtAddress->text().trimmed());
        qry.setParam(u"price"_s, cePrice->value());
        qry.setParam(u"amount"_s, rceAmount->value());
        qry.setParam(u"totalprice"_s, ceTotalPrice->value());
        // Remarks keep their layout: leading blanks and blank lines are the user's.
        qry.setParam(u"memo1"_s, memo1->toPlainText());
        qry.execSql();
        cnn.commit();
    } catch (const db::DbError&) {
        if (cnn.inTransaction())
            cnn.rollback();
        corva::ShowMess(u"保存失败，请检测数据库连接！"_s, corva::Error);
        return;
    }
    finishSave(*this, list, key, EditMode || !CheckBox1->isChecked(), [this] {
        m_main->ShowEquipmentSummary(Memo2);
        clearFields();
        edtCode->setFocus();
    });
    SetEditMode(false);
}

} // namespace reg
