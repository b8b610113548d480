#pragma once
// What the equipment, accessory, document and event editors need of the window that lists the
// equipment. The main window implements it, so the editors below it never know the main window.

#include <QtGlobal>

class QPlainTextEdit;
class QString;
class QWidget;

namespace db {
class Dataset;
}

namespace reg {

class EquipmentHost
{
public:
    /// The equipment list; its current row is the equipment the editors work on.
    virtual db::Dataset& equipmentList() = 0;
    /// The accessories and the documents of the current equipment.
    virtual db::Dataset& accessoryList() = 0;
    virtual db::Dataset& documentList() = 0;

    /// The key handed between the equipment editor and the list: the key a new record is
    /// expected to receive, the edited record's key, and after a save the key it was saved under.
    virtual qint64 editId() const = 0;
    virtual void setEditId(qint64 key) = 0;

    /// Fills the memo with a summary of the current equipment.
    virtual void showEquipmentSummary(QPlainTextEdit* memo) = 0;
    /// Equipment was written: re-runs the list's statement, makes the row of `key` current again
    /// where the list has it (0 keeps the first row), and shows the new count.
    virtual void reopenEquipmentList(qint64 key) = 0;
    /// Whether the operator may run the host's command of this name (its rights).
    virtual bool mayRunCommand(const QString& name) const = 0;
    /// The window editors centre on.
    virtual QWidget* hostWindow() = 0;

protected:
    ~EquipmentHost() = default;
};

/// Whether a tree picker opened from the register may offer its editing commands: always for
/// admin, else only when the operator may run the tree's manage command ("Action105" for the
/// categories, "Action106" for the departments) in the host.
bool mayEditTree(const EquipmentHost* host, const QString& manageAction);

} // namespace reg
