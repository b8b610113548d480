#pragma once
// The acceptance statistics list.

#include "eventstatistics.h"

class QComboBox;
class QLineEdit;

namespace Ui {
class TFrmYSdetailTJ;
}
namespace widgets {
class DateTickEdit;
}

namespace events {

/// "设备验收记录统计列表": the acceptance records by several criteria at once.
class TFrmYSdetailTJ : public EventStatistics
{
    Q_OBJECT
public:
    explicit TFrmYSdetailTJ(QWidget* parent = nullptr);
    ~TFrmYSdetailTJ() override;

    widgets::DateTickEdit* dtpFromDate;
    widgets::DateTickEdit* dtpToDate;
    QComboBox* cbbOLDstatus;
    QComboBox* cbbNewStatus;
    QLineEdit* edtSETname;
    QComboBox* cbbYSemp;
    QLineEdit* edtMemo1;

private:
    std::unique_ptr<Ui::TFrmYSdetailTJ> m_criteria;
};

} // namespace events
