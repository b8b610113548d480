/*
 * Edits one acceptance record. The constructor exposes the designer widgets under their public
 * names and fills the two status boxes and the employee box from pick lists. It then hands the
 * navigator, buttons, caption, equipment code and name, date box and event kind to EventEditor
 * through setUp. The base class calls clearFields for a new record, loadFields to show a stored
 * row, and recordValues to collect what is written back.
 */
#include "frmysrecedit.h"
#include "ui_frmysrecedit.h"

#include "dataset.h"
#include "emptydate.h"
#include "fieldcontrols.h"
#include "pickedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace events {

TfrmYSrecEdit::TfrmYSrecEdit(db::Dataset& table, reg::EquipmentHost* host, QWidget* parent)
    : EventEditor(table, host, parent),
      m_ui(std::make_unique<Ui::TfrmYSrecEdit>())
{
    m_ui->setupUi(this);
    dtpYSdate = m_ui->dtpYSdate;
    cbeSETcode = m_ui->cbeSETcode;
    edtSETname = m_ui->edtSETname;
    cbbOLDstatus = m_ui->cbbOLDstatus;
    cbbNewStatus = m_ui->cbbNewStatus;
    cbbYSemp = m_ui->cbbYSemp;
    Memo1 = m_ui->Memo1;
    CheckBox1 = m_ui->CheckBox1;
    DBNavigator1 = m_ui->DBNavigator1;
    Button1 = m_ui->Button1;
    Button2 = m_ui->Button2;

    // Both status boxes draw on the same "ysstatus" list, so the status before and the status
    // after offer identical choices.
    addPickList(cbbOLDstatus, u"ysstatus"_s);
    addPickList(cbbNewStatus, u"ysstatus"_s);
    addPickList(cbbYSemp, u"useemp"_s);
    setUp({{CheckBox1, DBNavigator1, m_ui->nbFirst, m_ui->nbPrior, m_ui->nbNext, m_ui->nbLast,
            Button1, Button2, u"设备验收记录"_s},
           cbeSETcode,
           edtSETname,
           dtpYSdate,
           EventKind::Acceptance});
}

TfrmYSrecEdit::~TfrmYSrecEdit() = default;

void TfrmYSrecEdit::clearFields()
{
    dtpYSdate->setDate(QDate::currentDate());
    for (QComboBox* list : {cbbOLDstatus, cbbNewStatus, cbbYSemp})
        list->setEditText(QString());
    Memo1->clear();
}

void TfrmYSrecEdit::loadFields(const db::Dataset& row)
{
    // The date is read as text and goes through widgets::storedDateOrToday rather than
    // data::showFields, because the date edit needs a QDate.
    dtpYSdate->setDate(widgets::storedDateOrToday(row.field(u"F_YSdate"_s).asString()));
    data::showFields(row, {{cbbOLDstatus, u"F_OLDstatus"_s},
                           {cbbNewStatus, u"F_NewStatus"_s},
                           {cbbYSemp, u"F_YSemp"_s},
                           {Memo1, u"F_Memo1"_s}});
}

QList<std::pair<QString, QVariant>> TfrmYSrecEdit::recordValues() const
{
    // The keys lack the "F_" prefix that loadFields reads. The date is written as text with a
    // four-digit year, then month and day, joined by hyphens. Every text entry is trimmed.
    return {
        {u"YSdate"_s, dtpYSdate->date().toString(u"yyyy-MM-dd"_s)},
        {u"OLDstatus"_s, cbbOLDstatus->currentText().trimmed()},
        {u"NewStatus"_s, cbbNewStatus->currentText().trimmed()},
        {u"YSemp"_s, cbbYSemp->currentText().trimmed()},
        {u"Memo1"_s, Memo1->toPlainText().trimmed()},
    };
}

} // namespace events
