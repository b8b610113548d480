/*
 * Edits one accessory record of the host's accessory list on top of DetailRecordEditor. setUp
 * hands the base the continuous-add box, navigator, buttons, title, Memo2 and edtCode. The
 * overrides supply the list, clearing, loading and saving of this window's fields. Price times
 * amount gives the total, except while fields are being cleared or loaded, when m_loading holds
 * computeTotal off.
 */
#include "frmsetrecedit.h"
#include "ui_frmsetrecedit.h"

#include "dataset.h"
#include "detailstore.h"
#include "dmdata.h"
#include "equipmenthost.h"
#include "fieldcontrols.h"
#include "numberedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace reg {

TfrmSETrecEdit::TfrmSETrecEdit(EquipmentHost* host, QWidget* parent)
    : DetailRecordEditor(host, parent),
      m_ui(std::make_unique<Ui::TfrmSETrecEdit>())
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
    connect(cePrice, &widgets::NumberEdit::valueChanged, this, &TfrmSETrecEdit::computeTotal);
    connect(rceAmount, &widgets::NumberEdit::valueChanged, this, &TfrmSETrecEdit::computeTotal);
    // Units here come from the "unit" code list, not from the units stored in the register.
    data::RefillCodeListOnEntry(cbbUnit, u"unit"_s);
    setUp({{CheckBox1, DBNavigator1, nbFirst, nbPrior, nbNext, nbLast, Button1, Button2,
            u"设备附件"_s},
           Memo2,
           edtCode});
}

TfrmSETrecEdit::~TfrmSETrecEdit() = default;

db::Dataset& TfrmSETrecEdit::list() const
{
    return host()->accessoryList();
}

void TfrmSETrecEdit::clearFields()
{
    // Without m_loading, clearing price and amount would also recompute the total through
    // computeTotal.
    m_loading = true;
    data::clearControls(
        {edtCode, edtName, edtSpec, cbbUnit, edtAddress, cePrice, rceAmount, ceTotalPrice, memo1});
    m_loading = false;
}

void TfrmSETrecEdit::loadFields(const db::Dataset& list)
{
    // The stored amount is shown as stored, not recomputed from price and quantity.
    m_loading = true;
    data::showFields(list, {{edtCode, u"F_code"_s},
                            {edtName, u"F_name"_s},
                            {edtSpec, u"F_spec"_s},
                            {cbbUnit, u"F_unit"_s},
                            {edtAddress, u"F_address"_s},
                            {cePrice, u"F_price"_s},
                            {rceAmount, u"F_amount"_s},
                            {ceTotalPrice, u"F_totalprice"_s},
                            {memo1, u"F_memo1"_s}});
    m_loading = false;
}

void TfrmSETrecEdit::computeTotal()
{
    // For example, price 12.50 and amount 4 give a total of 50.00. During a load the stored total
    // is kept, even if it differs.
    if (!m_loading)
        ceTotalPrice->setValue(rceAmount->value() * cePrice->value());
}

void TfrmSETrecEdit::saveFields(db::Dataset& query, const db::RowStamp& row, qint64 owner)
{
    AccessoryRecord record;
    // These fields use QString::trimmed, which trims whitespace only, not trimmedField.
    record.code = edtCode->text().trimmed();
    record.name = edtName->text().trimmed();
    record.spec = edtSpec->text().trimmed();
    record.unit = cbbUnit->currentText().trimmed();
    record.address = edtAddress->text().trimmed();
    record.price = cePrice->value();
    record.amount = rceAmount->value();
    record.totalPrice = ceTotalPrice->value();
    // Remarks keep their layout: leading blanks and blank lines are the user's.
    record.memo1 = memo1->toPlainText();
    // The row stamp and the owner's key go to saveAccessory together with the record.
    saveAccessory(query, row, owner, record);
}

} // namespace reg
