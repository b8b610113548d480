/*
 * Builds the advanced search's statement by walking a static table of member pointers into
 * SearchCriteria, each paired with the Like piece for its column. It then appends the use-state
 * test and the two optional date ranges. Every filled-in text adds one condition; with nothing
 * filled in and UseState::All, the statement selects every row.
 */
#include "searchsql.h"

#include "sqlquote.h"

namespace reg {

using namespace Qt::StringLiterals;

namespace {

struct TextCriterion
{
    // A pointer to member, so one loop can read each text field of any criteria object.
    QString SearchCriteria::*text;
    QString piece; // ends where the typed text goes; "%" there for a match anywhere
};

// In the order the dialog shows them.
const QList<TextCriterion>& textCriteria()
{
    static const QList<TextCriterion> criteria{
        {&SearchCriteria::code, u"and isNull(F_code,'') Like '"_s},
        {&SearchCriteria::name, u"and isNull(F_name,'') Like '%"_s},
        {&SearchCriteria::hostNumber, u"and isNull(F_JScode,'') Like '"_s},
        // A category path matches anywhere, a department path only from its start; both take
        // in every node below the chosen one.
        {&SearchCriteria::category, u"and isNull(F_type,'') Like '%"_s},
        {&SearchCriteria::spec, u"and isNull(F_spec,'') like '%"_s},
        {&SearchCriteria::factory, u"and isNull(F_factory,'') like '%"_s},
        {&SearchCriteria::address, u"and isNull(F_address,'') like '%"_s},
        {&SearchCriteria::department, u"and isNull(F_useDept,'') like '"_s},
        {&SearchCriteria::useStatus, u"and isNull(F_useStatus,'') like '"_s},
        {&SearchCriteria::useEmp, u"and isNull(F_useEmp,'') like '"_s},
        {&SearchCriteria::operEmp, u"and isNull(F_OperEmp,'') like '"_s},
        {&SearchCriteria::memo1, u"and isNull(F_memo1,'') Like '%"_s},
        {&SearchCriteria::memo2, u"and isNull(F_memo2,'') Like '%"_s},
    };
    return criteria;
}

QString dateRangeSql(const SearchDateRange& range, const QString& column)
{
    // A switched-off range adds nothing even when its bounds are set; a switched-on range with
    // neither bound also adds nothing.
    if (!range.enabled)
        return QString();
    QString sql;
    if (range.from)
        sql += u"and "_s + column + u" >= '"_s + range.from->toString(u"yyyy-MM-dd"_s) + u"' "_s;
    if (range.to)
        sql += u"and "_s + column + u" <= '"_s + range.to->toString(u"yyyy-MM-dd"_s) + u"' "_s;
    return sql;
}

} // namespace

QString buildSearchSql(const SearchCriteria& criteria)
{
    QString sql = u"select * from SETs where (1=1) "_s;
    for (const TextCriterion& criterion : textCriteria()) {
        // The text is trimmed before the emptiness test, so blanks alone add no condition; a code
        // of " A1 " gives Like 'A1%'.
        const QString text = (criteria.*criterion.text).trimmed();
        if (!text.isEmpty())
            sql += criterion.piece + db::sqlValue(text) + u"%' "_s;
    }
    switch (criteria.useState) {
    case UseState::All: break;
    case UseState::InUse: sql += u"and isNull(F_useFlag,0) = 0 "_s; break;
    case UseState::Stopped: sql += u"and isNull(F_useFlag,0) = 1 "_s; break;
    }
    sql += dateRangeSql(criteria.purchase, u"F_buyDate"_s);
    sql += dateRangeSql(criteria.startOfUse, u"F_beginDate"_s);
    return sql;
}

} // namespace reg
