#pragma once
// The document editor: adds or edits one t_fileREC row of the main window's current equipment.

#include "detaileditor.h"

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

/// "设备文档信息编辑": one document with its storage place, beside the equipment summary. Adds
/// rows for the current equipment (optionally one after another) or edits the documents list.
class TfrmFileRecEdit : public DetailRecordEditor
{
    Q_OBJECT
public:
    explicit TfrmFileRecEdit(EquipmentHost* host, QWidget* parent = nullptr);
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

    /// 0 adds a row for the current equipment, 1 edits the current document; runs modally.
    int EditDocument(int mode) { return openEditor(mode); }

public Q_SLOTS:
    /// The file button: a chosen file gives the storage place and the document name.
    void cbeAddressButtonClick();
    /// "打开": the storage place opened the way the desktop opens it.
    void BitBtn1Click();

protected:
    db::Dataset& list() const override;
    void clearFields() override;
    void loadFields(const db::Dataset& row) override;
    /// The document needs a name.
    bool checkFields() override;
    void saveFields(db::Dataset& query, const db::RowStamp& row, qint64 owner) override;

private:
    std::unique_ptr<Ui::TfrmFileRecEdit> m_ui;
};

} // namespace reg
