#pragma once
// The equipment editor: adds, copies and changes one equipment record of the register.

#include "rowversion.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace Ui {
class TfrmSETedit;
}
namespace widgets {
class CurrencyEdit;
class DateTickEdit;
class KeyFilter;
class NumberEdit;
class PickEdit;
} // namespace widgets

namespace reg {

class EquipmentHost;
struct EquipmentRecord;

/// Edits the host's current equipment (mode 1) or adds one, empty (mode 0) or as a copy
/// of the current one (mode 2). The save handler runs without the window being shown.
class TfrmSETedit : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSETedit(EquipmentHost* host, QWidget* parent = nullptr);
    ~TfrmSETedit() override;

    QGroupBox* GroupBox1;
    QLineEdit* edtCode;
    QLineEdit* edtName;
    QLineEdit* edtJScode;
    widgets::PickEdit* cbeType;
    QLineEdit* edtSpec;
    QLineEdit* edtFactory;
    widgets::DateTickEdit* dtpBuildDate;
    widgets::DateTickEdit* dtpBuyDate;
    widgets::NumberEdit* rceAmount;
    widgets::CurrencyEdit* cePrice;
    QComboBox* cbbUnit;
    widgets::CurrencyEdit* ceOriginValue;
    widgets::CurrencyEdit* ceSZ1;
    widgets::CurrencyEdit* ceTotalPrice;
    QDateEdit* dtpBeginDate;
    QLineEdit* edtAddress;
    widgets::PickEdit* cbeUseDept;
    QComboBox* cbbUseStatus;
    QPlainTextEdit* memo1;
    QComboBox* cbbUseEmp;
    QComboBox* cbbOperEmp;
    QPlainTextEdit* Memo2;
    QCheckBox* cbUseFlag;
    QDateEdit* dtpeditdate;
    QFrame* Panel1;
    QCheckBox* CheckBox1;
    QFrame* DBNavigator1;
    QToolButton* nbFirst;
    QToolButton* nbPrior;
    QToolButton* nbNext;
    QToolButton* nbLast;
    QPushButton* Button1;
    QPushButton* Button2;

    /// False while adding or copying, true while editing.
    bool EditMode = false;
    /// Opened from the equipment picker: the main list is left alone and a save closes.
    bool PickerMode = false;

    /// Hides the continuous-add box and the navigator and clears the fields.
    void SetPickerMode(bool on);
    /// 0 add, 1 edit the current equipment, 2 copy it: prepares the window and runs it modally.
    /// The dialog's result.
    int EditEquipment(int mode);
    void SetEditMode(bool edit);
    /// Empties the fields; the category stays, so a series of adds keeps it.
    void ClearFields();
    /// Loads the fields from the host list's current row.
    void LoadFields();

    enum NavigatorButton { nbFirstButton, nbPriorButton, nbNextButton, nbLastButton };

public Q_SLOTS:
    /// "确定": checks the input, writes the record in one transaction and returns to it.
    void Button1Click();
    void cbeTypeButtonClick();
    void cbeUseDeptButtonClick();
    void DBNavigator1Click(int button);

protected:
private:
    /// The key of the host list's current row; 0 when the list is empty.
    qint64 currentId() const;
    /// The key a new record is expected to receive.
    qint64 predictedId() const;
    /// Writes the record; the key it was saved under, or 0 after a failure (already reported).
    qint64 saveRecord();
    /// After another client wrote the edited record meanwhile: shows it as it is now; after it
    /// was deleted: re-reads the list and closes.
    void reloadAfterConflict(db::RecordConflict::Kind kind);
    /// The fields as the store saves them.
    EquipmentRecord record() const;
    void pickPath(widgets::PickEdit* edit, int mode, const QString& actionName);
    void computeOriginValue();
    void computeTotalPrice();

    std::unique_ptr<Ui::TfrmSETedit> m_ui;
    EquipmentHost* m_host;
    widgets::KeyFilter* m_keys = nullptr;
};

/// Trims blanks and control characters, line breaks included, from both ends.
QString trimmedField(const QString& text);

} // namespace reg
