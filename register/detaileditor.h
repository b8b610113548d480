#pragma once
// What the accessory and document editors share: the window frame, the record navigator over
// the detail list, adding and editing modes, the save through the store and the key a new
// detail row is filed under.

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace db {
class Dataset;
class RecordConflict;
struct RowStamp;
} // namespace db

namespace reg {

class EquipmentHost;

/// The controls around the fields of every record editor, and the caption's first part
/// ("设备附件").
struct EditorControls
{
    QCheckBox* continuous;
    QWidget* navigator;
    QToolButton* first;
    QToolButton* prior;
    QToolButton* next;
    QToolButton* last;
    QPushButton* ok;
    QPushButton* cancel;
    QString recordName;
};

/// Gives a record editor its fixed frame with only the system menu: 确定 runs `save`, 取消
/// rejects, the navigator runs `move` with NavFirst ... NavLast, and the editor keys.
void setUpEditorControls(QDialog& editor, const EditorControls& controls,
                         const std::function<void()>& save, const std::function<void(int)>& move);
/// Adding shows the continuous-add box, editing the navigator; the caption says which.
void showEditMode(QDialog& editor, const EditorControls& controls, bool editing);

/// An editor of one row of a detail list of the host's current equipment (its accessories or
/// its documents). Adds rows, optionally one after another, or edits the list's rows. The
/// handlers work without the window being shown.
class DetailRecordEditor : public QDialog
{
    Q_OBJECT
public:
    /// True while an existing row is edited.
    bool EditMode = false;

    void SetEditMode(bool editing);

public Q_SLOTS:
    /// "确定": checks the fields, writes the row in one transaction, re-opens the list and
    /// closes or clears for the next row.
    void Button1Click();
    /// Moves the list (first, prior, next, last) and shows the row it lands on.
    void NavigatorClick(int move);

protected:
    /// The controls every detail editor has, and its texts.
    struct Frame
    {
        EditorControls controls;
        QPlainTextEdit* summary;
        QWidget* firstField; // the focus after a continuous add
    };

    DetailRecordEditor(EquipmentHost* host, QWidget* parent);
    /// Called once by the kind's constructor, after its form is set up.
    void setUp(const Frame& frame);
    /// 0 adds a row for the current equipment, 1 edits the current row; runs modally.
    int openEditor(int mode);
    EquipmentHost* host() const { return m_host; }

    /// The list this editor adds to and moves over.
    virtual db::Dataset& list() const = 0;
    virtual void clearFields() = 0;
    virtual void loadFields(const db::Dataset& row) = 0;
    /// Checks the fields before a save; says what is wrong and returns false.
    virtual bool checkFields() { return true; }
    /// Writes the fields through the store: the row as it was read, or a new row filed under
    /// `owner` when its key is 0.
    virtual void saveFields(db::Dataset& query, const db::RowStamp& row, qint64 owner) = 0;

private:
    /// The list's current row in the fields, or empty fields when the list has no rows.
    void showListRow();

    EquipmentHost* m_host;
    Frame m_frame{};
};

/// The moves of the record navigator, in the order of its buttons.
enum NavigatorMove { NavFirst = 0, NavPrior = 1, NavNext = 2, NavLast = 3 };

/// Moves the list's current row; false when the list has no rows.
bool moveDetail(db::Dataset& list, int move);

/// Re-reads a list after a committed save and returns to the saved row, `key`, or to the last
/// row for a new one (key 0). A list that cannot be re-read is reported by the data module and
/// stays closed: the save stands, so the caller goes on as after any save.
void reopenAtSavedRow(db::Dataset& list, qint64 key);

/// After a save found its row written or deleted by another client meanwhile: tells the user and,
/// when they want it (or the row is gone), re-reads the list at row `key`. True when the list
/// was re-read, so the editor shows it anew.
bool reloadAfterConflict(const db::RecordConflict& conflict, db::Dataset& list, qint64 key);

/// What an editor does once its save has committed: re-reads the list at the saved row, then
/// closes the editor (`closes`) or, adding one row after another, clears it for the next.
void finishSave(QDialog& editor, db::Dataset& list, qint64 key, bool closes,
                const std::function<void()>& clearForNext);

/// Enables the four navigator buttons for the list's current position.
void updateNavigatorButtons(const db::Dataset& list, const EditorControls& controls);

/// The F_mainID a new accessory or document row of the current equipment takes: its F_cltID,
/// or its F_ID while the link key was never set (0), so the row does not vanish from its list.
qint64 detailOwnerKey(const db::Dataset& equipment);

} // namespace reg
