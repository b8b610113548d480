#pragma once
// The equipment picker: chooses one piece of equipment in use for an event record, by category
// tree and three text filters, and can add a new record through the equipment editor.

#include "dataset.h"

#include <QDialog>
#include <QString>

#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTreeWidgetItem;

namespace Ui {
class TDLGsetXZ;
}
namespace codes {
class CodeTreeView;
}
namespace grid {
class DBGridEh;
}

namespace reg {

class EquipmentHost;

/// The modal picker "设备选择". The caller creates it, calls PickEquipment and frees it; nothing
/// outlives the dialog. The host (the main window) is what the add button's editor works with;
/// without one the button is disabled.
class TDLGsetXZ : public QDialog
{
    Q_OBJECT
public:
    explicit TDLGsetXZ(EquipmentHost* host, QWidget* parent = nullptr);
    ~TDLGsetXZ() override;

    /// The listed equipment (static cursor over SETs), shown read-only by DBGridEh1.
    db::Dataset QryTable;

    QFrame* Panel1;
    QLabel* Label1;
    QLineEdit* edtCode;
    QLabel* Label2;
    QLineEdit* edtName;
    QLabel* Label3;
    QLineEdit* edtAddress;
    QPushButton* BitBtn3;
    QSplitter* Splitter1;
    codes::CodeTreeView* tvTree;
    grid::DBGridEh* DBGridEh1;
    QFrame* Panel2;
    QPushButton* BitBtn4;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    /// Loads the category tree, lists once and runs the dialog: the code of the current row when
    /// it closes with OK over a non-empty list, the start value otherwise.
    QString PickEquipment(const QString& startValue);

public Q_SLOTS:
    /// Re-opens the list from the filters and the selected node; does nothing while no node is
    /// selected.
    void QueryEquipment();
    /// "新增单位": adds a record with the equipment editor; the list is not re-run.
    void BitBtn4Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setUpGrid();

    std::unique_ptr<Ui::TDLGsetXZ> m_ui;
    EquipmentHost* m_host;
    bool m_placed = false;
};

} // namespace reg
