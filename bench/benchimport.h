#pragma once
#include "connection.h"

#include <QString>
#include <optional>

namespace bench {

/// The spreadsheet import of a worksheet of `count` rows (preview filled and inserted with the
/// link keys set) against the floor: the same rows inserted through one bare prepared SQLite
/// statement in one transaction. With a PostgreSQL `server` also the import into a register
/// there against COPY of the same rows. False when the figures could not be taken.
bool benchImport(int count, const QString& label,
                 const std::optional<db::ConnectionSettings>& server);

} // namespace bench
