#pragma once
// The accessory editor: adds or edits one t_setREC row of the main window's current equipment.

#include <QDialog>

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

class TFrmMain;

/// "配件信息编辑": one accessory, with the equipment summary beside it. Adds rows for the current
/// equipment (optionally one after another) or edits the rows of the accessories list.
class TfrmSETrecEdit : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSETrecEdit(reg::TFrmMain* main, QWidget* parent = nullptr);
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

    /// True while an existing row is edited.
    bool EditMode = false;

    /// 0 adds a row for the current equipment, 1 edits the current accessory; runs modally.
    int EditAccessory(int mode);
    void SetEditMode(bool editing);

public Q_SLOTS:
    /// "确定": writes the row in one transaction, re-opens the list and closes or clears.
    void Button1Click();
    /// Moves the accessories list (first, prior, next, last) and shows the row it lands on.
    void NavigatorClick(int move);

protected:

private:
    void clearFields();
    void loadFields();
    void updateNavigator();
    void computeTotal();

    std::unique_ptr<Ui::TfrmSETrecEdit> m_ui;
    reg::TFrmMain* m_main;
    widgets::KeyFilter* m_keys;
    bool m_loading = false;
};

} // namespace reg
