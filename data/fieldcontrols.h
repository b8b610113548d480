#pragma once
// Showing a record's fields in an editor's controls, one table of control and field name per
// editor instead of a line per control.

#include <QList>
#include <QString>

#include <utility>

class QWidget;

namespace db {
class Dataset;
}

namespace data {

/// A control and the field it shows.
using FieldControl = std::pair<QWidget*, QString>;

/// Shows the current row's fields in their controls: a number edit takes the number, any other
/// line edit (a pick edit too) the text, an editable drop-down its edit text, a memo its plain
/// text and a check box the flag.
void showFields(const db::Dataset& row, const QList<FieldControl>& controls);

/// Empties the controls the way showFields fills them: no text, 0, unchecked.
void clearControls(const QList<QWidget*>& controls);

} // namespace data
