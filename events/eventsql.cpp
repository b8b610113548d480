/*
 * Turns filter values into statement text. Each condition is appended to the kind's start
 * statement as its piece, the value passed through db::sqlValue and a closing ending, and the
 * ordering comes last.
 */
#include "eventsql.h"

#include "sqlquote.h"

using namespace Qt::StringLiterals;

namespace events {

QString sqlDate(const QDate& date)
{
    return date.toString(u"yyyy-MM-dd"_s);
}

QString registerListSql(EventKind kind, const RegisterFilter& filter)
{
    const RegisterDef& def = registerDef(kind);
    QString sql = def.startSql;
    // Each condition begins with "and", so startSql has to end at a point where such a condition
    // can follow; a date bound is quoted as sqlDate's "yyyy-MM-dd" text.
    if (filter.fromDate)
        sql += u"and "_s + def.dateColumn + u" >= '"_s + sqlDate(*filter.fromDate) + u"' "_s;
    if (filter.toDate)
        sql += u"and "_s + def.dateColumn + u" <= '"_s + sqlDate(*filter.toDate) + u"' "_s;
    if (filter.searchColumn >= 0 && filter.searchColumn < def.searchColumns.size()) {
        // A chosen search column adds its condition even for blank text, which leaves just the
        // piece followed by "%' ".
        sql += def.searchColumns[filter.searchColumn].piece
               + db::sqlValue(filter.searchText.trimmed()) + u"%' "_s;
    }
    // The list value ends with a plain quote rather than "%' "; 全部 leaves listValue empty and adds
    // nothing.
    if (filter.listValue && filter.listType >= 0 && filter.listType < def.listTypes.size())
        sql += def.listTypes[filter.listType].piece + db::sqlValue(*filter.listValue) + u"' "_s;
    return sql + u"order by F_ID"_s;
}

QString statisticsListSql(EventKind kind, const QMap<QString, QString>& values)
{
    const StatisticsDef& def = statisticsDef(kind);
    QString sql = def.startSql;
    for (const Criterion& c : def.criteria) {
        // A control missing from `values` reads as empty and is skipped, just like blank text.
        const QString value = values.value(c.control).trimmed();
        if (value.isEmpty())
            continue;
        sql +=
            c.piece + db::sqlValue(value) + (c.match == CriterionMatch::Date ? u"' "_s : u"%' "_s);
    }
    return sql + def.orderBy;
}

} // namespace events
