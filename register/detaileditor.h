#pragma once
// What the accessory and document editors share: the window frame, the record navigator over
// the detail list and the key a new detail row is filed under.

#include <QtGlobal>

#include <functional>

class QDialog;
class QToolButton;

namespace db {
class Dataset;
}

namespace reg {

/// The moves of the record navigator, in the order of its buttons.
enum NavigatorMove { NavFirst = 0, NavPrior = 1, NavNext = 2, NavLast = 3 };

/// Single fixed border with only the system menu.
void setFixedEditorFrame(QDialog* dialog);

/// Connects the record navigator's four buttons: `move` runs with NavFirst ... NavLast.
void connectNavigator(QObject* context, QToolButton* first, QToolButton* prior,
                      QToolButton* next, QToolButton* last, const std::function<void(int)>& move);

/// Moves the list's current row; false when the list has no rows.
bool moveDetail(db::Dataset& list, int move);

/// Re-reads a list after a committed save and returns to the saved row, `key`, or to the last
/// row for a new one (key 0). A list that cannot be re-read is reported by the data module and
/// stays closed: the save stands, so the caller goes on as after any save.
void reopenAtSavedRow(db::Dataset& list, qint64 key);

/// What an editor does once its save has committed: re-reads the list at the saved row, then
/// closes the editor (`closes`) or, adding one row after another, clears it for the next.
void finishSave(QDialog& editor, db::Dataset& list, qint64 key, bool closes,
                const std::function<void()>& clearForNext);

/// Enables the four navigator buttons for the list's current position.
void updateNavigatorButtons(const db::Dataset& list, QToolButton* first, QToolButton* prior,
                            QToolButton* next, QToolButton* last);

/// The F_mainID a new accessory or document row of the current equipment takes: its F_cltID,
/// or its F_ID while the link key was never set (0), so the row does not vanish from its list.
qint64 detailOwnerKey(const db::Dataset& equipment);

} // namespace reg
