#include "frmwxrecedit.h"
#include "ui_frmwxrecedit.h"

#include "dataset.h"
#include "datetickedit.h"
#include "emptydate.h"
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

    ceWXprice->setYuanFormat();
    dtpXFdate->dateEdit()->setDisplayFormat(u"yyyy-MM-dd"_s);
    dtpXFdate->dateEdit()->setCalendarPopup(true);
    addPickList(cbbWXtype, u"wxtype"_s);
    addPickList(cbbWXfactory, u"wxfactory"_s);
    addPickList(cbbSTemp, u"stemp"_s);
    addPickList(cbbPZemp, u"pzemp"_s);
    addPickList(cbbWXstatus, u"usestatus"_s);
    setUp({cbeSETcode, edtSETname, CheckBox1, DBNavigator1, m_ui->nbFirst, m_ui->nbPrior,
           m_ui->nbNext, m_ui->nbLast, Button1, Button2, dtpWXdate, u"设备维修记录"_s,
           EventKind::Maintenance});
}

TfrmWXrecEdit::~TfrmWXrecEdit() = default;

void TfrmWXrecEdit::clearFields()
{
    dtpWXdate->setDate(QDate::currentDate());
    dtpXFdate->setDate(QDate::currentDate());
    dtpXFdate->setTicked(false);
    ceWXprice->setValue(0);
    for (QComboBox* list : {cbbWXtype, cbbWXfactory, cbbSTemp, cbbPZemp, cbbWXstatus})
        list->setEditText(QString());
    for (QPlainTextEdit* memo : {memo1, memo2, Memo3})
        memo->clear();
}

void TfrmWXrecEdit::loadFields(const db::Dataset& row)
{
    auto text = [&row](const QString& name) { return row.field(name).asString(); };
    dtpWXdate->setDate(widgets::storedDateOrToday(text(u"F_WXdate"_s)));
    cbbWXtype->setEditText(text(u"F_WXtype"_s));
    cbbWXfactory->setEditText(text(u"F_WXfactory"_s));
    memo1->setPlainText(text(u"F_memo1"_s));
    // No repair date (or one before the first given date) shows today with the box cleared.
    const QString repaired = text(u"F_XFdate"_s);
    dtpXFdate->setDate(QDate::currentDate());
    if (widgets::isEmptyDate(repaired) || !dtpXFdate->setText(repaired))
        dtpXFdate->setTicked(false);
    memo2->setPlainText(text(u"F_memo2"_s));
    ceWXprice->setValue(row.field(u"F_WXprice"_s).asFloat());
    cbbSTemp->setEditText(text(u"F_STemp"_s));
    cbbPZemp->setEditText(text(u"F_PZemp"_s));
    Memo3->setPlainText(text(u"F_memo3"_s));
    cbbWXstatus->setEditText(text(u"F_WXstatus"_s));
}

QList<std::pair<QString, QVariant>> TfrmWXrecEdit::recordValues() const
{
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
