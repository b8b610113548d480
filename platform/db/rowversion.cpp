/*
 * Runs writes that succeed only while a row still has the version a client read. stampOf takes the
 * id and version from a list's current row, and deleteGuarded builds a delete conditioned on both.
 * execGuarded binds the version and runs the statement; when no row changes, it counts whether the
 * row still exists and throws a RecordConflict saying changed or deleted.
 */
#include "rowversion.h"

#include "dataset.h"

namespace db {

QString rowVersionColumn()
{
    return QStringLiteral("F_Version");
}

RowStamp stampOf(const Dataset& list)
{
    if (!list.isOpen() || list.isEmpty())
        return {};
    return {list.field(QStringLiteral("F_ID")).asInteger(),
            list.field(rowVersionColumn()).asInteger()};
}

RecordConflict::RecordConflict(Kind kind, const QString& table, qint64 id)
    : DbError(
        QStringLiteral("row %1 of %2 was %3 by another client since it was read")
            .arg(id)
            .arg(table, kind == Changed ? QStringLiteral("changed") : QStringLiteral("deleted"))),
      m_kind(kind)
{}

void execGuarded(Dataset& query, const QString& table, const RowStamp& row)
{
    // Saved before the existence query below replaces the prepared text, so the conflict reports
    // the write that failed.
    const QString statement = query.sql();
    query.setParam(rowVersionColumn(), row.version);
    if (query.execSql() > 0)
        return;
    // No row matched: a count of the id tells a changed row (count above 0) from a deleted one
    // (count 0).
    query.prepare(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where F_ID = ")
                  + QString::number(row.id));
    query.open();
    const bool exists = query.field(0).asInteger() > 0;
    query.close();
    RecordConflict conflict(exists ? RecordConflict::Changed : RecordConflict::Deleted, table,
                            row.id);
    conflict.setStatement(statement);
    throw conflict;
}

void deleteGuarded(Dataset& query, const QString& table, const RowStamp& row)
{
    query.prepare(QStringLiteral("delete from ") + table + QStringLiteral(" where F_ID = ")
                  + QString::number(row.id) + QStringLiteral(" and ") + rowVersionColumn()
                  + QStringLiteral(" = :") + rowVersionColumn());
    execGuarded(query, table, row);
}

} // namespace db
