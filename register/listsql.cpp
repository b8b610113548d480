/*
 * Builds the equipment browser's list statement by appending one filter piece per filled-in
 * criterion to an always-true base, then a separate ordering clause. The search pieces come from
 * one static table: the caller's searchField indexes it, searchFieldCaptions exposes its captions
 * in the same order, and listOrderClause reads it again to see whether the chosen field matches
 * inside text.
 */
#include "listsql.h"

#include "dialect.h"
#include "sqlquote.h"

namespace reg {

namespace {

struct SearchField
{
    QString caption;
    QString piece; // ends where the typed text goes
};

const QList<SearchField>& searchFields()
{
    // Codes, model designations and places are matched from their start, the rest anywhere.
    static const QList<SearchField> fields{
        {QStringLiteral("设备编号"), QStringLiteral("and isNull(f_code,'') like '")},
        {QStringLiteral("设备名称"), QStringLiteral("and isNull(f_name,'') like '%")},
        {QStringLiteral("设备规格"), QStringLiteral("and isNull(F_spec,'') like '")},
        {QStringLiteral("主机编号"), QStringLiteral("and isNull(F_JScode,'') like '%")},
        {QStringLiteral("制造厂家"), QStringLiteral("and isNull(F_factory,'') like '%")},
        {QStringLiteral("安装地点"), QStringLiteral("and isNull(F_address,'') like '")},
        {QStringLiteral("验收使用情况"), QStringLiteral("and isNull(F_memo1,'') like '%")},
        {QStringLiteral("备注信息"), QStringLiteral("and isNull(F_memo2,'') like '%")},
    };
    return fields;
}

QString listTypePiece(int listType)
{
    switch (listType) {
    case 0: return QStringLiteral("and isNull(F_useStatus,'') = '");
    case 1: return QStringLiteral("and isNull(F_useEmp,'') = '");
    // The three blanks are the statement's own; kept so the text stays what it always was.
    case 2: return QStringLiteral("and isNull(F_operEmp,'')   = '");
    default: return QString();
    }
}

} // namespace

const QStringList& searchFieldCaptions()
{
    // Built once from the same table, so the caption indices always match the search pieces.
    static const QStringList captions = [] {
        QStringList list;
        for (const SearchField& field : searchFields())
            list.append(field.caption);
        return list;
    }();
    return captions;
}

QString buildListSql(const EquipmentFilter& filter)
{
    QString sql = QStringLiteral("select * from Sets where (1=1) ");
    // An out-of-range index, such as -1, adds no search piece even when text is typed.
    if (filter.searchField >= 0 && filter.searchField < searchFields().size()) {
        // The trimmed, quoted text is followed by %' so every field also matches longer values;
        // for example, a name of "pump" gives like '%pump%'.
        sql += searchFields().at(filter.searchField).piece
               + db::sqlValue(filter.searchText.trimmed()) + QStringLiteral("%' ");
    }
    if (!filter.categoryPath.isEmpty()) {
        // The path is used as a prefix, so a node also takes in every node below it.
        sql += QStringLiteral("and isNull(f_type,'') like '") + db::sqlValue(filter.categoryPath)
               + QStringLiteral("%' ");
    }
    if (!filter.departmentPath.isEmpty()) {
        sql += QStringLiteral("and isNull(f_useDept,'') like '")
               + db::sqlValue(filter.departmentPath) + QStringLiteral("%' ");
    }
    if (!filter.includeDisabled)
        sql += QStringLiteral("and isNull(F_useFlag,0) = 0 ");
    const QString piece = listTypePiece(filter.listType);
    // Selecting 全部 (listAll), or a list type outside 0 to 2, adds no list-page condition.
    if (!filter.listAll && !piece.isEmpty())
        sql += piece + db::sqlValue(filter.listValue) + QStringLiteral("' ");
    return sql;
}

QString listOrderClause(const EquipmentFilter& filter, const db::Dialect& dialect)
{
    // Only a piece ending in % with non-empty trimmed text counts; empty text matches every row,
    // so the plain code order is kept.
    const bool searchesInsideText = filter.searchField >= 0
                                    && filter.searchField < searchFields().size()
                                    && searchFields().at(filter.searchField).piece.endsWith(u'%')
                                    && !filter.searchText.trimmed().isEmpty();
    const QString code = QStringLiteral("F_code");
    return QStringLiteral(" order by ")
           + (searchesInsideText ? dialect.sortedWithoutIndex(code) : code);
}

QString equipmentCountText(int count)
{
    return QStringLiteral("设备总数： ") + QString::number(count) + QStringLiteral(" 件 ");
}

} // namespace reg
