#pragma once
// Shared pieces of the maintenance operations. Not part of the library's interface.
#include "connection.h"

namespace db {

/// The name a backup is written under until it is complete.
QString partialFileName(const QString& file);
/// Moves the finished copy over the file's name in one step; throws DbError.
void replaceFile(const QString& from, const QString& to);
/// Opens the connection again; on failure it stays closed and isOpen() tells.
void reopen(Connection& connection, const ConnectionSettings& settings);

void backupPostgres(Connection& connection, const QString& file);
void restorePostgres(Connection& connection, const QString& file,
                     const QStringList& requiredTables);
void endPostgresSessions(Connection& connection);

} // namespace db
