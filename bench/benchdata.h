#pragma once
#include "connection.h"

#include <QString>

namespace bench {

/// A SQLite register of `count` pieces of equipment (with accessories, documents and event
/// records in proportion) in `folder`, generated once and kept for later runs.
QString registerDatabase(const QString& folder, int count);

/// Milliseconds dbprep's set-up takes to make the register `settings` name with a sample of
/// `count` pieces of equipment (none when `count` is 0); -1 after printing why it failed.
double timedRegister(const db::ConnectionSettings& settings, int count);

/// Milliseconds dbprep's set-up takes for a new SQLite register with a sample of `count` pieces
/// of equipment, made in a temporary folder; -1 when it failed.
double sqliteRegisterTime(int count);

} // namespace bench
