#pragma once
#include "tabledef.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace db {

enum class Backend { Sqlite, Postgres, SqlServer };

/// What differs between the database backends: the rewriting of the few constructs of the
/// statements' own dialect (SQL Server's) that the other backends lack, and the DDL of a table.
/// Backup, restore and compaction are per-backend operations and live with the connection.
class Dialect
{
public:
    virtual ~Dialect() = default;

    static std::unique_ptr<Dialect> create(Backend backend);
    /// "sqlite", "postgres" or "sqlserver" (the values of the driver key); unknown = nullopt.
    static std::optional<Backend> backendFromName(const QString& name);

    virtual Backend backend() const = 0;
    virtual QString name() const = 0;

    /// Rewrites isNull(, len(, getdate() and "select top N" outside literals and names; on
    /// PostgreSQL a like pattern also gets an empty escape so backslashes match themselves, and
    /// "isNull(column,'') like" compares the column as text without case, as its trigram index
    /// is built.
    QString translate(const QString& sql) const;

    /// An ordering term on `column` that the planner sorts by rather than reading from an index
    /// in that order. A list filtered by a fragment anywhere in a text is far quicker scanned and
    /// its few rows sorted than walked in index order over every row; SQLite's planner cannot
    /// tell how few rows such a filter keeps, so there the term hides the index.
    virtual QString sortedWithoutIndex(const QString& column) const { return column; }

    QString columnSql(const ColumnDef& column) const;
    QStringList createTableSql(const TableDef& table) const;
    virtual QString dropTableSql(const QString& table) const;
    /// Adds a column to an existing table.
    virtual QString addColumnSql(const QString& table, const ColumnDef& column) const;
    /// The trigger (and what it needs) that moves the row version of `table` on every update,
    /// whatever statement makes it.
    virtual QStringList rowVersionSql(const QString& table) const = 0;

protected:
    virtual QString isNullName() const = 0;
    virtual QString lengthName() const = 0;
    virtual QString nowSql() const = 0;
    virtual bool rewritesTop() const { return true; }
    virtual bool addsLikeEscape() const { return false; }
    virtual bool rewritesTextLike() const { return false; }
    virtual QString typeSql(const ColumnDef& column) const = 0;
    virtual QString widthCheckSql(const ColumnDef& column) const;
};

} // namespace db
