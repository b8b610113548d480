/*
 * Builds the acceptance statistics list. The criteria form goes into GroupBox1, its controls are
 * kept as members, and setUpCriteria runs after that, with no extra handlers.
 */
#include "frmysdetailtj.h"
#include "ui_frmysdetailtj.h"

#include <QGroupBox>
#include <QLayout>

namespace events {

TFrmYSdetailTJ::TFrmYSdetailTJ(QWidget* parent)
    : EventStatistics(EventKind::Acceptance, parent),
      m_criteria(std::make_unique<Ui::TFrmYSdetailTJ>())
{
    setObjectName(QStringLiteral("FrmYSdetailTJ"));
    auto* criteria = new QWidget(GroupBox1);
    m_criteria->setupUi(criteria);
    GroupBox1->layout()->addWidget(criteria);
    dtpFromDate = m_criteria->dtpFromDate;
    dtpToDate = m_criteria->dtpToDate;
    cbbOLDstatus = m_criteria->cbbOLDstatus;
    cbbNewStatus = m_criteria->cbbNewStatus;
    edtSETname = m_criteria->edtSETname;
    cbbYSemp = m_criteria->cbbYSemp;
    edtMemo1 = m_criteria->edtMemo1;
    setUpCriteria();
}

TFrmYSdetailTJ::~TFrmYSdetailTJ() = default;

} // namespace events
