/*
 * Builds the transfer statistics list. The criteria form is loaded into GroupBox1 and pointers to
 * its controls are kept. The base class then sets up the criteria, and the two department pickers
 * are wired last.
 */
#include "frmdbdetailtj.h"
#include "ui_frmdbdetailtj.h"

#include "frmtreecodeman.h"

#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QToolButton>

namespace events {

TFrmDBdetailTJ::TFrmDBdetailTJ(QWidget* parent)
    : EventStatistics(EventKind::Transfer, parent),
      m_criteria(std::make_unique<Ui::TFrmDBdetailTJ>())
{
    setObjectName(QStringLiteral("FrmDBdetailTJ"));
    auto* criteria = new QWidget(GroupBox1);
    m_criteria->setupUi(criteria);
    GroupBox1->layout()->addWidget(criteria);
    dtpFromDate = m_criteria->dtpFromDate;
    dtpToDate = m_criteria->dtpToDate;
    edtMemo1 = m_criteria->edtMemo1;
    edtSETname = m_criteria->edtSETname;
    edtOLDdept = m_criteria->edtOLDdept;
    SpeedButton2 = m_criteria->SpeedButton2;
    cbbOLDemp = m_criteria->cbbOLDemp;
    edtOLDaddress = m_criteria->edtOLDaddress;
    edtNewDept = m_criteria->edtNewDept;
    SpeedButton3 = m_criteria->SpeedButton3;
    cbbNewEmp = m_criteria->cbbNewEmp;
    edtNewAddress = m_criteria->edtNewAddress;
    // Runs only once the form sits in GroupBox1, because the base class reads the criteria from
    // the controls found there.
    setUpCriteria();
    connect(SpeedButton2, &QToolButton::clicked, this, &TFrmDBdetailTJ::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TFrmDBdetailTJ::SpeedButton3Click);
}

TFrmDBdetailTJ::~TFrmDBdetailTJ() = default;

void TFrmDBdetailTJ::SpeedButton2Click()
{
    // Opens tree 4 at the current text with editing off; the picked path replaces the text of the
    // old-department box.
    edtOLDdept->setText(codes::PickTreePath(4, edtOLDdept->text(), this, false));
}

void TFrmDBdetailTJ::SpeedButton3Click()
{
    edtNewDept->setText(codes::PickTreePath(4, edtNewDept->text(), this, false));
}

} // namespace events
