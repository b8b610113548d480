#pragma once
// The document editor: adds or edits one t_fileREC row of the main window's current equipment.

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace Ui {
class TfrmFileRecEdit;
}
namespace widgets {
class KeyFilter;
class PickEdit;
} // namespace widgets

namespace reg {

class TFrmMain;

/// "设备文档信息编辑": one document with its storage place, beside the equipment summary. Adds
/// rows for the current equipment (optionally one after another) or edits the documents list.
class TfrmFileRecEdit : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmFileRecEdit(reg::TFrmMain* main, QWidget* parent = nullptr);
    ~TfrmFileRecEdit() override;

    QPlainTextEdit* Memo3;
    QDateEdit* dtpFileDate;
    QComboBox* cbbFileType;
    QComboBox* cbbEmpName;
    QLineEdit* edtFileName;
    widgets::PickEdit* cbeAddress;
    QPushButton* BitBtn1;
    QPlainTextEdit* memo1;
    QPlainTextEdit* Memo2;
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

    /// 0 adds a row for the current equipment, 1 edits the current document; runs modally.
    int EditDocument(int mode);
    void SetEditMode(bool editing);

public Q_SLOTS:
    /// "确定": checks the name, writes the row in one transaction, re-opens the list and closes
    /// or clears.
    void Button1Click();
    /// Moves the documents list (first, prior, next, last) and shows the row it lands on.
    void NavigatorClick(int move);
    /// The file button: a chosen file gives the storage place and the document name.
    void cbeAddressButtonClick();
    /// "打开": the storage place opened the way the desktop opens it.
    void BitBtn1Click();

protected:

private:
    void clearFields();
    void loadFields();

    std::unique_ptr<Ui::TfrmFileRecEdit> m_ui;
    reg::TFrmMain* m_main;
    widgets::KeyFilter* m_keys;
};

} // namespace reg
