/*
 * Checks a register database for faults its windows rely on but the database does not enforce,
 * returning one line per fault for the user. CheckRegister first takes the database's own
 * integrity report, then runs four query-based checks that each append to the one shared list. The
 * checks build their SQL from table and column names, walk the result through forEachRow and turn
 * each row into a CheckFinding. Findings come grouped by check in a fixed order, and by F_ID or
 * key within a check. An exception from any query leaves CheckRegister without returning the
 * findings gathered so far.
 */
#include "registercheck.h"

#include "backupservice.h"
#include "connection.h"
#include "dataset.h"
#include "maintenanceops.h"
#include "schema.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace maint {

namespace {

using Kind = CheckFinding::Kind;

// The path of a tree's root node; equipment filed there names no node of the table.
const QString RootPath = u"\\\\"_s;

// Runs the query and hands each row to `row`.
template <typename RowFn> void forEachRow(db::Connection& connection, const QString& sql, RowFn row)
{
    db::Dataset query(&connection);
    query.prepare(sql);
    query.open();
    // Walks from the first row until eof, so an empty result never calls `row`.
    for (query.first(); !query.eof(); query.next())
        row(query);
}

// Details filed under a key that no equipment carries: accessories and documents hang on the
// equipment's link key, pictures on its row key.
void findOrphans(db::Connection& connection, QList<CheckFinding>& found)
{
    // One detail table: its name, the word the user sees for it, and the SETs column its F_mainID
    // must match.
    struct Detail
    {
        QString table;
        QString what;
        QString equipmentKey;
    };
    const QList<Detail> details{{u"t_setREC"_s, u"附件"_s, u"F_cltID"_s},
                                {u"t_fileREC"_s, u"文档"_s, u"F_cltID"_s},
                                {u"t_imageREC"_s, u"图片"_s, u"F_ID"_s}};
    for (const Detail& d : details) {
        forEachRow(connection,
                   u"select d.F_ID, d.F_mainID from "_s + d.table
                       + u" d where d.F_mainID is null or not exists (select 1 from SETs s "
                         "where s."_s
                       + d.equipmentKey + u" = d.F_mainID) order by d.F_ID"_s,
                   [&](const db::Dataset& q) {
                       // A null F_mainID is shown as "(空)" rather than as an empty key.
                       found.append({Kind::OrphanDetail,
                                     u"%1（%2 表 F_ID=%3）的关联键 %4 没有对应的设备"_s.arg(
                                         d.what, d.table, q.field(0).asString(),
                                         q.field(1).isNull() ? u"(空)"_s : q.field(1).asString())});
                   });
    }
}

// Collects every F_cltID that more than one SETs row carries, with its count. It then runs a
// second query per key for those rows' F_code in F_ID order. For example, key 7 on three rows
// gives one finding naming 3 devices and their three codes joined by "、".
void findSharedLinkKeys(db::Connection& connection, QList<CheckFinding>& found)
{
    QList<std::pair<QString, qint64>> shared;
    forEachRow(connection,
               u"select F_cltID, count(*) from SETs group by F_cltID having count(*) > 1 "
               "order by F_cltID"_s,
               [&](const db::Dataset& q) {
                   shared.append({q.field(0).asString(), q.field(1).asInteger()});
               });
    // All shared keys are gathered before any per-key query opens.
    for (const auto& [key, count] : shared) {
        QStringList codes;
        forEachRow(connection,
                   u"select F_code from SETs where F_cltID = "_s + key + u" order by F_ID"_s,
                   [&](const db::Dataset& q) { codes.append(q.field(0).asString()); });
        found.append({Kind::SharedLinkKey, u"%1 台设备共用关联键 %2：设备编号 %3"_s.arg(count).arg(
                                               key, codes.join(u"、"_s))});
    }
}

// Reports equipment whose category or department path names no t_treecode node carrying that
// column's flag, matched on F_likecode.
void findUnknownPaths(db::Connection& connection, QList<CheckFinding>& found)
{
    struct PathColumn
    {
        QString column;
        QString flag;
        QString what;
    };
    const QList<PathColumn> columns{{u"F_type"_s, u"type"_s, u"设备类型"_s},
                                    {u"F_useDept"_s, u"depttype"_s, u"使用部门"_s}};
    for (const PathColumn& c : columns) {
        // isNull(column,'') <> '' skips both NULL and empty paths, and RootPath is excluded
        // because the root is no row of the tree table.
        forEachRow(connection,
                   u"select F_ID, F_code, "_s + c.column + u" from SETs where isNull("_s + c.column
                       + u",'') <> '' and "_s + c.column + u" <> '"_s + RootPath
                       + u"' and not exists (select 1 from t_treecode t where t.F_flag = '"_s
                       + c.flag + u"' and t.F_likecode = SETs."_s + c.column + u") order by F_ID"_s,
                   [&](const db::Dataset& q) {
                       found.append({Kind::UnknownTreePath,
                                     u"设备 %1（SETs 表 F_ID=%2）的%3“%4”没有对应的树节点"_s.arg(
                                         q.field(1).asString(), q.field(0).asString(), c.what,
                                         q.field(2).asString())});
                   });
    }
}

// Texts that a database without width checks, or one filled by other means, holds beyond the
// width the windows and the other backends allow.
void findLongTexts(db::Connection& connection, QList<CheckFinding>& found)
{
    // Only text columns with a positive width are tested, with one query per table that picks rows
    // where any such column is too long.
    for (const db::TableDef& table : data::registerTables()) {
        QList<const db::ColumnDef*> texts;
        QStringList tests;
        for (const db::ColumnDef& column : table.columns) {
            if (column.type == db::ColumnType::Text && column.width > 0) {
                texts.append(&column);
                tests.append(u"len("_s + column.name + u") > "_s + QString::number(column.width));
            }
        }
        // A table with no width-limited text column runs no query.
        if (texts.isEmpty())
            continue;
        QStringList names;
        for (const db::ColumnDef* column : std::as_const(texts))
            names.append(column->name);
        forEachRow(connection,
                   u"select F_ID, "_s + names.join(u", "_s) + u" from "_s + table.name
                       + u" where "_s + tests.join(u" or "_s) + u" order by F_ID"_s,
                   [&](const db::Dataset& q) {
                       // The SQL picked the row if any column was too long, so each column is
                       // checked again and only the over-wide ones are reported.
                       for (qsizetype i = 0; i < texts.size(); ++i) {
                           // Counted in UCS-4 code points, so a character stored as a UTF-16
                           // surrogate pair counts once. A 12-character value in a width-10 column
                           // reports 12 against 10.
                           const qsizetype length = q.field(int(i) + 1).asString().toUcs4().size();
                           if (length <= texts[i]->width)
                               continue;
                           found.append({Kind::TextTooLong,
                                         u"%1 表 F_ID=%2 的 %3 有 %4 个字符，超过列宽 %5"_s
                                             .arg(table.name, q.field(0).asString(), texts[i]->name)
                                             .arg(length)
                                             .arg(texts[i]->width)});
                       }
                   });
    }
}

} // namespace

// Integrity problems go first, each prefixed "数据库自检：", and are followed by the four checks in call
// order.
QList<CheckFinding> CheckRegister(db::Connection& connection)
{
    QList<CheckFinding> found;
    for (const QString& problem : db::checkIntegrity(connection, RegisterTableNames()))
        found.append({Kind::Integrity, u"数据库自检："_s + problem});
    findOrphans(connection, found);
    findSharedLinkKeys(connection, found);
    findUnknownPaths(connection, found);
    findLongTexts(connection, found);
    return found;
}

} // namespace maint
