#pragma once
#include <QString>

namespace bench {

/// The spreadsheet import of a worksheet of `count` rows (preview filled and inserted with the
/// link keys set) against the floor: the same rows inserted through one bare prepared SQLite
/// statement in one transaction. False when the figures could not be taken.
bool benchImport(int count, const QString& label);

} // namespace bench
