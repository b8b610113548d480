#pragma once
// The benchmarks on a PostgreSQL server and the floors of a statement on either backend.

#include "benchtiming.h"
#include "connection.h"

#include <functional>
#include <memory>
#include <optional>

struct pg_conn;

namespace bench {

/// The PostgreSQL server to measure on, from the EQ_TEST_PG_SERVER, _USER and _PASSWORD
/// variables that scripts/bench (and scripts/test) set; nullopt when none is given.
std::optional<db::ConnectionSettings> postgresServer();

/// A new register database `name` on that server (an earlier one is dropped), made as dbprep
/// makes it, with a sample register of `count` pieces of equipment when `count` is above 0;
/// `ms`, when given, gets the time. Nullopt after printing why it failed.
std::optional<db::ConnectionSettings> postgresRegister(const db::ConnectionSettings& server,
                                                       const QString& name, int count,
                                                       double* ms = nullptr);

/// A bare libpq connection to the database `settings` name, in UTF-8; null after printing why
/// it failed.
std::shared_ptr<pg_conn> libpqConnection(const db::ConnectionSettings& settings);

/// A statement run and every cell read through the backend's bare C API (sqlite3_step or
/// PQexec), with the connection opened once.
using StatementFloor = std::function<FloorResult(const QByteArray& statement)>;
StatementFloor statementFloor(const db::ConnectionSettings& settings);

/// "sqlite" or "postgres", as the figures name the backends.
QString backendLabel(const db::ConnectionSettings& settings);

/// Resident memory the process gained by opening the main list, measured in a child process of
/// its own (so neither earlier work nor the other backend's allocations count); -1 on failure.
double listMemoryMiB(const db::ConnectionSettings& settings, const QString& statement);

/// The child's side of listMemoryMiB: true when argv asks for it; the result goes to stdout.
bool runListMemoryChild(int argc, char** argv, int& exitCode);

} // namespace bench
