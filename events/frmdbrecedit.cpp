/*
 * Edits a transfer record. The base EventEditor drives navigation and saving, and calls back here
 * to clear, load and collect the fields, to fill in the equipment once a code is chosen, and after
 * a commit. The fields map to t_DBrec columns when a record loads and to the statement's named
 * parameters when it saves. The old department, user and place come from the chosen equipment; the
 * new ones are typed in or picked.
 */
#include "frmdbrecedit.h"
#include "ui_frmdbrecedit.h"

#include "dataset.h"
#include "detaileditor.h"
#include "dmdata.h"
#include "emptydate.h"
#include "equipmenthost.h"
#include "fieldcontrols.h"
#include "frmtreecodeman.h"
#include "pickedit.h"
#include "sqlquote.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace events {

TfrmDBrecEdit::TfrmDBrecEdit(db::Dataset& table, reg::EquipmentHost* host, QWidget* parent)
    : EventEditor(table, host, parent),
      m_ui(std::make_unique<Ui::TfrmDBrecEdit>())
{
    m_ui->setupUi(this);
    dtpDBdate = m_ui->dtpDBdate;
    cbbPZemp = m_ui->cbbPZemp;
    cbeSETcode = m_ui->cbeSETcode;
    edtSETname = m_ui->edtSETname;
    memo1 = m_ui->memo1;
    cbeOLDdept = m_ui->cbeOLDdept;
    cbeNewDept = m_ui->cbeNewDept;
    edtOLDaddress = m_ui->edtOLDaddress;
    edtNewAddress = m_ui->edtNewAddress;
    cbbOLDemp = m_ui->cbbOLDemp;
    cbbNewEmp = m_ui->cbbNewEmp;
    Memo2 = m_ui->Memo2;
    CheckBox1 = m_ui->CheckBox1;
    DBNavigator1 = m_ui->DBNavigator1;
    Button1 = m_ui->Button1;
    Button2 = m_ui->Button2;

    // The old and new user combos share the "useemp" pick list.
    addPickList(cbbPZemp, u"pzemp"_s);
    addPickList(cbbOLDemp, u"useemp"_s);
    addPickList(cbbNewEmp, u"useemp"_s);
    connect(cbeOLDdept, &widgets::PickEdit::pickClicked, this,
            &TfrmDBrecEdit::cbeOLDdeptButtonClick);
    connect(cbeNewDept, &widgets::PickEdit::pickClicked, this,
            &TfrmDBrecEdit::cbeNewDeptButtonClick);
    setUp({{CheckBox1, DBNavigator1, m_ui->nbFirst, m_ui->nbPrior, m_ui->nbNext, m_ui->nbLast,
            Button1, Button2, u"设备调拨记录"_s},
           cbeSETcode,
           edtSETname,
           dtpDBdate,
           EventKind::Transfer});
}

TfrmDBrecEdit::~TfrmDBrecEdit() = default;

void TfrmDBrecEdit::clearFields()
{
    dtpDBdate->setDate(QDate::currentDate());
    data::clearControls({cbbPZemp, cbbOLDemp, cbbNewEmp, cbeOLDdept, cbeNewDept, edtOLDaddress,
                         edtNewAddress, memo1, Memo2});
}

void TfrmDBrecEdit::loadFields(const db::Dataset& row)
{
    dtpDBdate->setDate(widgets::storedDateOrToday(row.field(u"F_DBdate"_s).asString()));
    data::showFields(row, {{cbbPZemp, u"F_PZemp"_s},
                           {memo1, u"F_memo1"_s},
                           {cbeOLDdept, u"F_OLDdept"_s},
                           {cbeNewDept, u"F_NewDept"_s},
                           {edtOLDaddress, u"F_OLDaddress"_s},
                           {edtNewAddress, u"F_NewAddress"_s},
                           {cbbOLDemp, u"F_OLDemp"_s},
                           {cbbNewEmp, u"F_NewEmp"_s},
                           {Memo2, u"F_memo2"_s}});
}

QList<std::pair<QString, QVariant>> TfrmDBrecEdit::recordValues() const
{
    // Every text is trimmed and the date is sent as yyyy-MM-dd text. The names match the transfer
    // statements' parameters, and saveEvent also reads NewDept, NewEmp and NewAddress to move the
    // equipment.
    return {
        {u"DBdate"_s, dtpDBdate->date().toString(u"yyyy-MM-dd"_s)},
        {u"PZemp"_s, cbbPZemp->currentText().trimmed()},
        {u"memo1"_s, memo1->toPlainText().trimmed()},
        {u"OLDdept"_s, cbeOLDdept->text().trimmed()},
        {u"OLDaddress"_s, edtOLDaddress->text().trimmed()},
        {u"OLDemp"_s, cbbOLDemp->currentText().trimmed()},
        {u"NewDept"_s, cbeNewDept->text().trimmed()},
        {u"NewAddress"_s, edtNewAddress->text().trimmed()},
        {u"NewEmp"_s, cbbNewEmp->currentText().trimmed()},
        {u"Memo2"_s, Memo2->toPlainText().trimmed()},
    };
}

void TfrmDBrecEdit::afterCommit()
{
    reg::EquipmentHost* host = equipmentHost();
    // There is nothing to refresh without a host or while its equipment list is closed.
    if (!host || !host->equipmentList().isOpen())
        return;
    const db::Dataset& list = host->equipmentList();
    // Keeps the current row's F_ID so the reopened list returns to it. An empty list, or one
    // without an F_ID column, reopens with 0.
    const bool rows = !list.isEmpty() && list.fieldIndex(u"F_ID"_s) >= 0;
    host->reopenEquipmentList(rows ? list.field(u"F_ID"_s).asInteger() : 0);
}

void TfrmDBrecEdit::showEquipment(const QString& code)
{
    db::Dataset& q = data::dmData->QryPub;
    // The code is passed through sqlValue before it goes into the quoted literal. "top 1" keeps a
    // single row when several share the code. found is false when the query fails or returns
    // nothing, and then all four controls are cleared.
    const bool found =
        data::dmData->OpenQuery(u"select top 1 F_name,F_useDept,F_useEmp,F_Address from SETs "
                                "where F_code = '"_s
                                    + db::sqlValue(code) + u"' "_s,
                                q)
        && !q.isEmpty();
    auto text = [&](const QString& name) { return found ? q.field(name).asString() : QString(); };
    edtSETname->setText(text(u"F_name"_s));
    cbeOLDdept->setText(text(u"F_useDept"_s));
    cbbOLDemp->setEditText(text(u"F_useEmp"_s));
    edtOLDaddress->setText(text(u"F_address"_s));
}

void TfrmDBrecEdit::pickDepartment(widgets::PickEdit* edit)
{
    // Editing inside the picker is allowed only when mayEditTree grants "Action106" for the host.
    edit->setText(codes::PickTreePath(4, edit->text(), this,
                                      reg::mayEditTree(equipmentHost(), u"Action106"_s)));
}

void TfrmDBrecEdit::cbeOLDdeptButtonClick()
{
    pickDepartment(cbeOLDdept);
}

void TfrmDBrecEdit::cbeNewDeptButtonClick()
{
    pickDepartment(cbeNewDept);
}

} // namespace events
