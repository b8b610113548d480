#pragma once
// The transfer statistics list.

#include "eventstatistics.h"

class QComboBox;
class QLineEdit;
class QToolButton;

namespace Ui {
class TFrmDBdetailTJ;
}
namespace widgets {
class DateTickEdit;
}

namespace events {

/// "设备调拨记录统计列表": the transfer records by several criteria at once.
class TFrmDBdetailTJ : public EventStatistics
{
    Q_OBJECT
public:
    explicit TFrmDBdetailTJ(QWidget* parent = nullptr);
    ~TFrmDBdetailTJ() override;

    widgets::DateTickEdit* dtpFromDate;
    widgets::DateTickEdit* dtpToDate;
    QLineEdit* edtMemo1;
    QLineEdit* edtSETname;
    QLineEdit* edtOLDdept;
    QToolButton* SpeedButton2;
    QComboBox* cbbOLDemp;
    QLineEdit* edtOLDaddress;
    QLineEdit* edtNewDept;
    QToolButton* SpeedButton3;
    QComboBox* cbbNewEmp;
    QLineEdit* edtNewAddress;

public Q_SLOTS:
    /// The department picker for "原使用部门：" and "现使用部门："; a parent department also
    /// finds the transfers of the departments below it.
    void SpeedButton2Click();
    void SpeedButton3Click();

private:
    std::unique_ptr<Ui::TFrmDBdetailTJ> m_criteria;
};

} // namespace events
