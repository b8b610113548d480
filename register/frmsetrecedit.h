#pragma once
// The accessory editor: adds or edits one t_setREC row of the main window's current equipment.

#include "detaileditor.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace Ui {
class TfrmSETrecEdit;
}
namespace widgets {
class CurrencyEdit;
class KeyFilter;
class NumberEdit;
} // namespace widgets

namespace reg {

/// "配件信息编辑": one accessory, with the equipment summary beside it. Adds rows for the current
/// equipment (optionally one after another) or edits the rows of the accessories list.
class TfrmSETrecEdit : public DetailRecordEditor
{
    Q_OBJECT
public:
    explicit TfrmSETrecEdit(EquipmentHost* host, QWidget* parent = nullptr);
    ~TfrmSETrecEdit() override;

    QPlainTextEdit* Memo2;
    QLineEdit* edtCode;
    QLineEdit* edtName;
    QLineEdit* edtSpec;
    QComboBox* cbbUnit;
    QLineEdit* edtAddress;
    widgets::CurrencyEdit* cePrice;
    widgets::NumberEdit* rceAmount;
    widgets::CurrencyEdit* ceTotalPrice;
    QPlainTextEdit* memo1;
    QCheckBox* CheckBox1;
    QWidget* DBNavigator1;
    QToolButton* nbFirst;
    QToolButton* nbPrior;
    QToolButton* nbNext;
    QToolButton* nbLast;
    QPushButton* Button1;
    QPushButton* Button2;

    /// 0 adds a row for the current equipment, 1 edits the current accessory; runs modally.
    int EditAccessory(int mode) { return openEditor(mode); }

protected:
    db::Dataset& list() const override;
    void clearFields() override;
    void loadFields(const db::Dataset& row) override;
    void saveFields(db::Dataset& query, const db::RowStamp& row, qint64 owner) override;

private:
    void computeTotal();

    std::unique_ptr<Ui::TfrmSETrecEdit> m_ui;
    bool m_loading = false;
};

} // namespace reg
