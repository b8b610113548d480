#pragma once
#include "connection.h"

#include <QString>
#include <optional>

namespace bench {

/// Opening each event register over one month of a table of 100k event records, end to end
/// through the register window, against the floor of its statement: on SQLite, and on the
/// PostgreSQL `server` when one is given. False when the figures could not be taken.
bool benchRegisterOpen(const QString& folder, const std::optional<db::ConnectionSettings>& server);

} // namespace bench
