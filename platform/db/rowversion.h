#pragma once
// Guarded writes of rows that several clients edit: each such table carries a row version that
// every update moves on (a trigger does it on each backend, so no writer can forget it). A write
// that names the version it read changes nothing when someone else wrote the row meanwhile.

#include "dberror.h"

#include <QString>

namespace db {

class Dataset;

/// The row-version column of a guarded table.
QString rowVersionColumn();

/// A row as a client read it: its key and the version it had then. A zero key is no row yet.
struct RowStamp
{
    qint64 id = 0;
    qint64 version = 0;
};

/// The stamp of the list's current row; zero when the list is closed or empty.
RowStamp stampOf(const Dataset& list);

/// A guarded write found its row changed or deleted by another client since it was read.
class RecordConflict : public DbError
{
public:
    enum Kind { Changed, Deleted };
    RecordConflict(Kind kind, const QString& table, qint64 id);
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

/// Runs the update or delete prepared on `query`, whose condition names row `row.id` of `table`
/// and the version `row.version`. When it changes no row, throws RecordConflict saying whether
/// the row is still there (changed) or gone (deleted).
void execGuarded(Dataset& query, const QString& table, const RowStamp& row);

/// Deletes the row of `table` when it still has the version it was read with; RecordConflict
/// otherwise.
void deleteGuarded(Dataset& query, const QString& table, const RowStamp& row);

} // namespace db
