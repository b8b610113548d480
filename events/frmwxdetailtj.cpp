/*
 * Builds the maintenance statistics list. Its criteria form is loaded into GroupBox1 and the
 * controls are kept as members; their object names are the criteria names the base class reads.
 * setUpCriteria is called last, once the form is in place, and no handlers of its own are added.
 */
#include "frmwxdetailtj.h"
#include "ui_frmwxdetailtj.h"

#include <QGroupBox>
#include <QLayout>

namespace events {

TFrmWXdetailTJ::TFrmWXdetailTJ(QWidget* parent)
    : EventStatistics(EventKind::Maintenance, parent),
      m_criteria(std::make_unique<Ui::TFrmWXdetailTJ>())
{
    setObjectName(QStringLiteral("FrmWXdetailTJ"));
    auto* criteria = new QWidget(GroupBox1);
    m_criteria->setupUi(criteria);
    GroupBox1->layout()->addWidget(criteria);
    dtpFromDate = m_criteria->dtpFromDate;
    dtpToDate = m_criteria->dtpToDate;
    cbbWXtype = m_criteria->cbbWXtype;
    dtpFromDate1 = m_criteria->dtpFromDate1;
    dtpToDate1 = m_criteria->dtpToDate1;
    cbbWXstatus = m_criteria->cbbWXstatus;
    edtSETname = m_criteria->edtSETname;
    cbbSTemp = m_criteria->cbbSTemp;
    edtMemo1 = m_criteria->edtMemo1;
    cbbWXfactory = m_criteria->cbbWXfactory;
    cbbPZemp = m_criteria->cbbPZemp;
    edtMemo2 = m_criteria->edtMemo2;
    setUpCriteria();
}

TFrmWXdetailTJ::~TFrmWXdetailTJ() = default;

} // namespace events
