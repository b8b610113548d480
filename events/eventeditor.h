#pragma once
// What the maintenance, transfer and acceptance editors share: adding and editing modes, the
// record navigator over the register's list, the equipment picker, the pick lists, the keys and
// the save in one transaction.

#include "detaileditor.h"
#include "eventkinds.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace db {
class Dataset;
}
namespace reg {
class EquipmentHost;
}
namespace widgets {
class PickEdit;
}

namespace events {

/// An event record editor. Opened by its register over the register's list `table`, whose current
/// row is the record edited; `host` lists the equipment (the picker's add button, the equipment
/// list a transfer moves), or is null. The handlers work without the window being shown.
class EventEditor : public QDialog
{
    Q_OBJECT
public:
    EventEditor(db::Dataset& table, reg::EquipmentHost* host, QWidget* parent);
    ~EventEditor() override;

    /// False while adding, true while editing the register's current row.
    bool EditMode = false;

    /// Sets the mode, loads the record (or empties the fields) and runs the window modally.
    int OpenEditor(bool editMode);
    /// The continuous-add box while adding, the navigator while editing, and the caption.
    void SetEditMode(bool editMode);
    /// False empties the fields for a new record; true shows the register's current row.
    void LoadRecord(bool fromRegister);

public Q_SLOTS:
    /// "确定": checks the name, writes the record in one transaction, refreshes the register and
    /// closes or clears for the next record.
    void Button1Click();
    /// Moves the register's current row (first, prior, next, last) and shows it; what was typed
    /// is dropped.
    void DBNavigator1Click(int move);
    /// The equipment picker: a chosen code fills the code and what the editor takes from it.
    void cbeSETcodeButtonClick();

protected:
    /// The controls every editor has, and its texts.
    struct Frame
    {
        reg::EditorControls controls;
        widgets::PickEdit* code;
        QLineEdit* name;
        QWidget* dateField; // the focus after a continuous add
        EventKind kind;
    };
    /// Called once by the kind's constructor, after its form is set up.
    void setUp(const Frame& frame);
    /// The drop-down offers the code list's names, refilled each time it receives the focus.
    void addPickList(QComboBox* list, const QString& codeType);

    /// Empties the kind's fields for a new record: today's date, everything else empty.
    virtual void clearFields() = 0;
    /// Shows the register's current row in the kind's fields.
    virtual void loadFields(const db::Dataset& row) = 0;
    /// The record statement's parameters from the fields, by name.
    virtual QList<std::pair<QString, QVariant>> recordValues() const = 0;
    /// Runs once the save has committed.
    virtual void afterCommit();
    /// Fills what the editor takes from the equipment with this code (its name).
    virtual void showEquipment(const QString& code);

    reg::EquipmentHost* equipmentHost() const { return m_host; }

private:
    db::Dataset& m_table;
    reg::EquipmentHost* m_host;
    Frame m_frame{};
};

} // namespace events
