/*
 * Edits a maintenance record. The base EventEditor calls clearFields, loadFields and recordValues,
 * while this class sets up the price format, the repair date's picker and five pick lists. The
 * repair date is the one field that can be left unticked, and its control's text is saved as is.
 */
#include "frmwxrecedit.h"
#include "ui_frmwxrecedit.h"

#include "dataset.h"
#include "datetickedit.h"
#include "emptydate.h"
#include "fieldcontrols.h"
#include "numberedit.h"
#include "pickedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace events {

TfrmWXrecEdit::TfrmWXrecEdit(db::Dataset& table, reg::EquipmentHost* host, QWidget* parent)
    : EventEditor(table, host, parent),
      m_ui(std::make_unique<Ui::TfrmWXrecEdit>())
{
    m_ui->setupUi(this);
    dtpWXdate = m_ui->dtpWXdate;
    cbbWXtype = m_ui->cbbWXtype;
    cbbWXfactory = m_ui->cbbWXfactory;
    cbeSETcode = m_ui->cbeSETcode;
    edtSETname = m_ui->edtSETname;
    memo1 = m_ui->memo1;
    dtpXFdate = m_ui->dtpXFdate;
    memo2 = m_ui->memo2;
    ceWXprice = m_ui->ceWXprice;
    cbbSTemp = m_ui->cbbSTemp;
    cbbPZemp = m_ui->cbbPZemp;
    Memo3 = m_ui->Memo3;
    cbbWXstatus = m_ui->cbbWXstatus;
    CheckBox1 = m_ui->CheckBox1;
    DBNavigator1 = m_ui->DBNavigator1;
    Button1 = m_ui->Button1;
    Button2 = m_ui->Button2;

    // The price is shown and entered in a currency format.
    ceWXprice->setYuanFormat();
    // The repair date wraps a QDateEdit: the format and calendar popup are set on the inner
    // editor, and the ticked state on the wrapper.
    dtpXFdate->dateEdit()->setDisplayFormat(u"yyyy-MM-dd"_s);
    dtpXFdate->dateEdit()->setCalendarPopup(true);
    addPickList(cbbWXtype, u"wxtype"_s);
    addPickList(cbbWXfactory, u"wxfactory"_s);
    addPickList(cbbSTemp, u"stemp"_s);
    addPickList(cbbPZemp, u"pzemp"_s);
    addPickList(cbbWXstatus, u"usestatus"_s);
    setUp({{CheckBox1, DBNavigator1, m_ui->nbFirst, m_ui->nbPrior, m_ui->nbNext, m_ui->nbLast,
            Button1, Button2, u"设备维修记录"_s},
           cbeSETcode,
           edtSETname,
           dtpWXdate,
           EventKind::Maintenance});
}

TfrmWXrecEdit::~TfrmWXrecEdit() = default;

void TfrmWXrecEdit::clearFields()
{
    dtpWXdate->setDate(QDate::currentDate());
    dtpXFdate->setDate(QDate::currentDate());
    // A new record starts with the repair date unticked and today's date beneath it.
    dtpXFdate->setTicked(false);
    data::clearControls(
        {ceWXprice, cbbWXtype, cbbWXfactory, cbbSTemp, cbbPZemp, cbbWXstatus, memo1, memo2, Memo3});
}

void TfrmWXrecEdit::loadFields(const db::Dataset& row)
{
    dtpWXdate->setDate(widgets::storedDateOrToday(row.field(u"F_WXdate"_s).asString()));
    // No repair date (or one before the first given date) shows today with the box cleared.
    dtpXFdate->showStoredDate(row.field(u"F_XFdate"_s).asString());
    data::showFields(row, {{cbbWXtype, u"F_WXtype"_s},
                           {cbbWXfactory, u"F_WXfactory"_s},
                           {memo1, u"F_memo1"_s},
                           {memo2, u"F_memo2"_s},
                           {ceWXprice, u"F_WXprice"_s},
                           {cbbSTemp, u"F_STemp"_s},
                           {cbbPZemp, u"F_PZemp"_s},
                           {Memo3, u"F_memo3"_s},
                           {cbbWXstatus, u"F_WXstatus"_s}});
}

QList<std::pair<QString, QVariant>> TfrmWXrecEdit::recordValues() const
{
    // XFdate takes the control's text rather than a date, so what is saved when it is unticked is
    // decided by DateTickEdit. WXprice is passed as the editor's value, not as trimmed text.
    return {
        {u"WXdate"_s, dtpWXdate->date().toString(u"yyyy-MM-dd"_s)},
        {u"WXtype"_s, cbbWXtype->currentText().trimmed()},
        {u"WXfactory"_s, cbbWXfactory->currentText().trimmed()},
        {u"memo1"_s, memo1->toPlainText().trimmed()},
        {u"XFdate"_s, dtpXFdate->text()},
        {u"memo2"_s, memo2->toPlainText().trimmed()},
        {u"WXprice"_s, ceWXprice->value()},
        {u"STemp"_s, cbbSTemp->currentText().trimmed()},
        {u"PZemp"_s, cbbPZemp->currentText().trimmed()},
        {u"memo3"_s, Memo3->toPlainText().trimmed()},
        {u"WXstatus"_s, cbbWXstatus->currentText().trimmed()},
    };
}

} // namespace events
