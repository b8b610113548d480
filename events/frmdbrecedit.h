#pragma once
// The transfer record editor: one t_dbREC row, and the equipment moved with it.

#include "eventeditor.h"

#include <memory>

class QDateEdit;
class QPlainTextEdit;

namespace Ui {
class TfrmDBrecEdit;
}

namespace events {

/// "设备调拨记录": a piece of equipment moves from one department, place and user to others.
/// Saving writes the record and the equipment's new department, user and place in one
/// transaction, then shows the moved equipment in the host's list.
class TfrmDBrecEdit : public EventEditor
{
    Q_OBJECT
public:
    TfrmDBrecEdit(db::Dataset& table, reg::EquipmentHost* host, QWidget* parent = nullptr);
    ~TfrmDBrecEdit() override;

    QDateEdit* dtpDBdate;
    QComboBox* cbbPZemp;
    widgets::PickEdit* cbeSETcode;
    QLineEdit* edtSETname;
    QPlainTextEdit* memo1;
    widgets::PickEdit* cbeOLDdept;
    widgets::PickEdit* cbeNewDept;
    QLineEdit* edtOLDaddress;
    QLineEdit* edtNewAddress;
    QComboBox* cbbOLDemp;
    QComboBox* cbbNewEmp;
    QPlainTextEdit* Memo2;
    QCheckBox* CheckBox1;
    QWidget* DBNavigator1;
    QPushButton* Button1;
    QPushButton* Button2;

public Q_SLOTS:
    void cbeOLDdeptButtonClick();
    void cbeNewDeptButtonClick();

protected:
    void clearFields() override;
    void loadFields(const db::Dataset& row) override;
    QList<std::pair<QString, QVariant>> recordValues() const override;
    /// Re-reads the host's equipment list, back on the row it showed.
    void afterCommit() override;
    /// The name and the old department, user and place of the chosen equipment.
    void showEquipment(const QString& code) override;

private:
    void pickDepartment(widgets::PickEdit* edit);

    std::unique_ptr<Ui::TfrmDBrecEdit> m_ui;
};

} // namespace events
