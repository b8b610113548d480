/*
 * Declares the maintenance statistics list. Its control pointers are filled by the constructor
 * from the criteria form, whose widgets own the controls.
 */
#pragma once
// The maintenance statistics list.

#include "eventstatistics.h"

class QComboBox;
class QLineEdit;

namespace Ui {
class TFrmWXdetailTJ;
}
namespace widgets {
class DateTickEdit;
}

namespace events {

/// "设备维修记录统计列表": the maintenance records by several criteria at once.
class TFrmWXdetailTJ : public EventStatistics
{
    Q_OBJECT
public:
    explicit TFrmWXdetailTJ(QWidget* parent = nullptr);
    ~TFrmWXdetailTJ() override;

    widgets::DateTickEdit* dtpFromDate;
    widgets::DateTickEdit* dtpToDate;
    QComboBox* cbbWXtype;
    widgets::DateTickEdit* dtpFromDate1;
    widgets::DateTickEdit* dtpToDate1;
    QComboBox* cbbWXstatus;
    QLineEdit* edtSETname;
    QComboBox* cbbSTemp;
    QLineEdit* edtMemo1;
    QComboBox* cbbWXfactory;
    QComboBox* cbbPZemp;
    QLineEdit* edtMemo2;

private:
    // The generated form object; the controls it creates belong to the widget placed in GroupBox1,
    // not to this pointer.
    std::unique_ptr<Ui::TFrmWXdetailTJ> m_criteria;
};

} // namespace events
