#pragma once
#include "connection.h"

#include <QString>

namespace bench {

/// A backup and a restore of the register at `path` through the program's maintenance operations
/// against the floor of copying the database file once each way. False when the figures could
/// not be taken.
bool benchBackup(const QString& path, const QString& label);

/// The same on a PostgreSQL register against pg_dump into a file and pg_restore of it into a new
/// database, run directly.
bool benchPostgresBackup(const db::ConnectionSettings& settings, const QString& label);

} // namespace bench
