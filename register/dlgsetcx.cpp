/*
 * The advanced equipment search dialog. The constructor copies the form's widgets, sets icons,
 * prepares two date ranges (the first tied to CheckBox1, the second to CheckBox2), fills three
 * code lists and wires the buttons. AskSearchSql runs the window modally and, on 确定, gathers every
 * field into a SearchCriteria and turns it into SQL with buildSearchSql. The two tool buttons fill
 * the category and department edits from the tree picker, which allows editing the tree only when
 * mayEditTree agrees for the host and action.
 */
#include "dlgsetcx.h"
#include "ui_dlgsetcx.h"

#include "datetickedit.h"
#include "dmdata.h"
#include "equipmenthost.h"
#include "frmtreecodeman.h"
#include "keyfilter.h"
#include "modalrunner.h"
#include "resources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace reg {

using namespace Qt::StringLiterals;

namespace {

SearchDateRange dateRange(const QCheckBox* group, const widgets::DateTickEdit* from,
                          const widgets::DateTickEdit* to)
{
    // Dates a picker does not tick keep the defaults of SearchDateRange.
    SearchDateRange range;
    range.enabled = group->isChecked();
    if (from->isTicked())
        range.from = from->date();
    if (to->isTicked())
        range.to = to->date();
    return range;
}

} // namespace

TDLGsetCX::TDLGsetCX(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TDLGsetCX>())
{
    m_ui->setupUi(this);
    GroupBox1 = m_ui->GroupBox1;
    edtCode = m_ui->edtCode;
    edtName = m_ui->edtName;
    edtJScode = m_ui->edtJScode;
    edtType = m_ui->edtType;
    SpeedButton3 = m_ui->SpeedButton3;
    edtSpec = m_ui->edtSpec;
    edtFactory = m_ui->edtFactory;
    edtAddress = m_ui->edtAddress;
    edtUseDept = m_ui->edtUseDept;
    SpeedButton1 = m_ui->SpeedButton1;
    cbbUseStatus = m_ui->cbbUseStatus;
    cbbUseEmp = m_ui->cbbUseEmp;
    cbbOperEmp = m_ui->cbbOperEmp;
    edtMemo1 = m_ui->edtMemo1;
    edtMemo2 = m_ui->edtMemo2;
    RadioGroup1 = m_ui->RadioGroup1;
    rbAll = m_ui->rbAll;
    rbInUse = m_ui->rbInUse;
    rbStopped = m_ui->rbStopped;
    GroupBox2 = m_ui->GroupBox2;
    CheckBox1 = m_ui->CheckBox1;
    dtpfromDate = m_ui->dtpfromDate;
    dtptoDate = m_ui->dtptoDate;
    CheckBox2 = m_ui->CheckBox2;
    dtpfromDate1 = m_ui->dtpfromDate1;
    dtptoDate1 = m_ui->dtptoDate1;
    Button1 = m_ui->Button1;
    Button2 = m_ui->Button2;

    SpeedButton3->setIcon(resources::icon(u"category"_s));
    SpeedButton1->setIcon(resources::icon(u"department"_s));
    Button1->setIcon(resources::icon(u"find"_s));
    Button2->setIcon(resources::icon(u"close"_s));

    // A range runs from the first of this month to today until the user says otherwise; it
    // counts only once its box is ticked.
    const QDate today = QDate::currentDate();
    for (widgets::DateTickEdit* from : {dtpfromDate, dtpfromDate1})
        from->setDate(QDate(today.year(), today.month(), 1));
    for (widgets::DateTickEdit* to : {dtptoDate, dtptoDate1})
        to->setDate(today);
    const std::pair<QCheckBox*, std::pair<widgets::DateTickEdit*, widgets::DateTickEdit*>>
        ranges[] = {{CheckBox1, {dtpfromDate, dtptoDate}}, {CheckBox2, {dtpfromDate1, dtptoDate1}}};
    for (const auto& [group, pickers] : ranges) {
        for (widgets::DateTickEdit* picker : {pickers.first, pickers.second}) {
            // Both ends are ticked, so both count once the range applies; each picker is off now
            // and follows every later toggle of its box.
            picker->setTicked(true);
            picker->setEnabled(false);
            connect(group, &QCheckBox::toggled, picker, &QWidget::setEnabled);
        }
    }

    // Each combo is filled from the code list whose name is given.
    data::RefillCodeListOnEntry(cbbUseStatus, u"usestatus"_s);
    data::RefillCodeListOnEntry(cbbUseEmp, u"useemp"_s);
    data::RefillCodeListOnEntry(cbbOperEmp, u"operemp"_s);

    connect(SpeedButton3, &QToolButton::clicked, this, &TDLGsetCX::SpeedButton3Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TDLGsetCX::SpeedButton1Click);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    // Parented to the dialog, so it is destroyed with it; it is given Button1 and Button2.
    m_keys = new widgets::KeyFilter(this);
    m_keys->setButtons(Button1, Button2);
}

TDLGsetCX::~TDLGsetCX() = default;

QString TDLGsetCX::AskSearchSql()
{
    // A cancelled or closed dialog gives an empty string and builds no SQL.
    if (widgets::execModal(*this) != QDialog::Accepted)
        return QString();
    return buildSearchSql(criteria());
}

SearchCriteria TDLGsetCX::criteria() const
{
    SearchCriteria c;
    c.code = edtCode->text();
    c.name = edtName->text();
    c.hostNumber = edtJScode->text();
    c.category = edtType->text();
    c.spec = edtSpec->text();
    c.factory = edtFactory->text();
    c.address = edtAddress->text();
    c.department = edtUseDept->text();
    c.useStatus = cbbUseStatus->currentText();
    c.useEmp = cbbUseEmp->currentText();
    c.operEmp = cbbOperEmp->currentText();
    c.memo1 = edtMemo1->text();
    c.memo2 = edtMemo2->text();
    c.useState = rbInUse->isChecked()     ? UseState::InUse
                 : rbStopped->isChecked() ? UseState::Stopped
                                          : UseState::All;
    c.purchase = dateRange(CheckBox1, dtpfromDate, dtptoDate);
    c.startOfUse = dateRange(CheckBox2, dtpfromDate1, dtptoDate1);
    return c;
}

void TDLGsetCX::pickPath(QLineEdit* edit, int mode, const QString& manageAction)
{
    // dynamic_cast gives null when the parent is no EquipmentHost; that null goes to mayEditTree
    // as it is.
    const bool allowEditing =
        mayEditTree(dynamic_cast<const EquipmentHost*>(parentWidget()), manageAction);
    // The picker starts from the edit's text, and its result replaces that text.
    edit->setText(codes::PickTreePath(mode, edit->text(), this, allowEditing));
}

void TDLGsetCX::SpeedButton3Click()
{
    // The mode and action name are passed on as given.
    pickPath(edtType, 2, u"Action105"_s);
}

void TDLGsetCX::SpeedButton1Click()
{
    pickPath(edtUseDept, 4, u"Action106"_s);
}

QString AskAdvancedSearch(QWidget* owner)
{
    // Built on the stack, so the dialog is gone when the SQL is returned.
    TDLGsetCX dialog(owner);
    return dialog.AskSearchSql();
}

} // namespace reg
