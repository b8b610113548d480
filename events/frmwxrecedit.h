#pragma once
// The maintenance record editor: one t_wxREC row.

#include "eventeditor.h"

#include <memory>

class QDateEdit;
class QPlainTextEdit;

namespace Ui {
class TfrmWXrecEdit;
}
namespace widgets {
class CurrencyEdit;
class DateTickEdit;
} // namespace widgets

namespace events {

/// "设备维修记录": the repair request, the repair and its cost for one piece of equipment.
class TfrmWXrecEdit : public EventEditor
{
    Q_OBJECT
public:
    TfrmWXrecEdit(db::Dataset& table, reg::EquipmentHost* host, QWidget* parent = nullptr);
    ~TfrmWXrecEdit() override;

    QDateEdit* dtpWXdate;
    QComboBox* cbbWXtype;
    QComboBox* cbbWXfactory;
    widgets::PickEdit* cbeSETcode;
    QLineEdit* edtSETname;
    QPlainTextEdit* memo1;
    widgets::DateTickEdit* dtpXFdate;
    QPlainTextEdit* memo2;
    widgets::CurrencyEdit* ceWXprice;
    QComboBox* cbbSTemp;
    QComboBox* cbbPZemp;
    QPlainTextEdit* Memo3;
    QComboBox* cbbWXstatus;
    QCheckBox* CheckBox1;
    QWidget* DBNavigator1;
    QPushButton* Button1;
    QPushButton* Button2;

protected:
    void clearFields() override;
    void loadFields(const db::Dataset& row) override;
    QList<std::pair<QString, QVariant>> recordValues() const override;

private:
    std::unique_ptr<Ui::TfrmWXrecEdit> m_ui;
};

} // namespace events
