#pragma once
// The advanced search: criteria over every main column of the equipment register, handed back
// to the main window as one complete statement.

#include "searchsql.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace Ui {
class TDLGsetCX;
}
namespace widgets {
class DateTickEdit;
class KeyFilter;
} // namespace widgets

namespace reg {

/// The modal dialog "设备查询对话框". It keeps nothing beyond its controls: the caller creates it,
/// calls AskSearchSql and frees it.
class TDLGsetCX : public QDialog
{
    Q_OBJECT
public:
    explicit TDLGsetCX(QWidget* parent = nullptr);
    ~TDLGsetCX() override;

    QGroupBox* GroupBox1;
    QLineEdit* edtCode;
    QLineEdit* edtName;
    QLineEdit* edtJScode;
    QLineEdit* edtType;
    QToolButton* SpeedButton3;
    QLineEdit* edtSpec;
    QLineEdit* edtFactory;
    QLineEdit* edtAddress;
    QLineEdit* edtUseDept;
    QToolButton* SpeedButton1;
    QComboBox* cbbUseStatus;
    QComboBox* cbbUseEmp;
    QComboBox* cbbOperEmp;
    QLineEdit* edtMemo1;
    QLineEdit* edtMemo2;
    QGroupBox* RadioGroup1;
    QRadioButton* rbAll;
    QRadioButton* rbInUse;
    QRadioButton* rbStopped;
    QGroupBox* GroupBox2;
    QCheckBox* CheckBox1;
    widgets::DateTickEdit* dtpfromDate;
    widgets::DateTickEdit* dtptoDate;
    QCheckBox* CheckBox2;
    widgets::DateTickEdit* dtpfromDate1;
    widgets::DateTickEdit* dtptoDate1;
    QPushButton* Button1;
    QPushButton* Button2;

    /// Runs the dialog: the statement of its criteria when it closes with "查询(&P)", empty text
    /// when it closes any other way.
    QString AskSearchSql();

    /// What the controls ask for now.
    SearchCriteria criteria() const;

public Q_SLOTS:
    /// The category picker for edtType, starting from its text.
    void SpeedButton3Click();
    /// The department picker for edtUseDept.
    void SpeedButton1Click();

private:
    void pickPath(QLineEdit* edit, int mode, const QString& manageAction);

    std::unique_ptr<Ui::TDLGsetCX> m_ui;
    widgets::KeyFilter* m_keys;
};

/// Creates the dialog over the owner, asks it for a statement and frees it: what the main
/// window's "高级查找..." button runs.
QString AskAdvancedSearch(QWidget* owner);

} // namespace reg
