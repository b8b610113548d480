#pragma once
// The acceptance record editor: one t_ysREC row.

#include "eventeditor.h"

#include <memory>

class QDateEdit;
class QPlainTextEdit;

namespace Ui {
class TfrmYSrecEdit;
}

namespace events {

/// "设备验收记录": who accepted a piece of equipment, when, and the status before and after.
/// The new status stays in the record; the equipment is not changed.
class TfrmYSrecEdit : public EventEditor
{
    Q_OBJECT
public:
    TfrmYSrecEdit(db::Dataset& table, reg::EquipmentHost* host, QWidget* parent = nullptr);
    ~TfrmYSrecEdit() override;

    QDateEdit* dtpYSdate;
    widgets::PickEdit* cbeSETcode;
    QLineEdit* edtSETname;
    QComboBox* cbbOLDstatus;
    QComboBox* cbbNewStatus;
    QComboBox* cbbYSemp;
    QPlainTextEdit* Memo1;
    QCheckBox* CheckBox1;
    QWidget* DBNavigator1;
    QPushButton* Button1;
    QPushButton* Button2;

protected:
    void clearFields() override;
    void loadFields(const db::Dataset& row) override;
    QList<std::pair<QString, QVariant>> recordValues() const override;

private:
    std::unique_ptr<Ui::TfrmYSrecEdit> m_ui;
};

} // namespace events
