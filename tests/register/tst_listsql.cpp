/*
 * Checks the equipment list's SQL builders by comparing whole statement texts: reg::buildListSql
 * for combinations of EquipmentFilter, reg::listOrderClause per backend dialect, the code-list
 * page queries and the count label. Each _data slot builds rows, mostly with the local filter
 * helper, and its paired slot fetches and compares them. The last test ties the list's search
 * patterns to the columns the schema indexes for PostgreSQL, so a field that searches anywhere in
 * a text cannot appear without an index on that column.
 */
#include "tst_listsql.h"

#include "dialect.h"
#include "listpage.h"
#include "listsql.h"
#include "schema.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using reg::EquipmentFilter;

// Registers the filter struct as a metatype, which QTest::addColumn and QFETCH need to carry it
// through the QVariant-based test data.
Q_DECLARE_METATYPE(EquipmentFilter)

namespace {

// Sets only the search field index and text; every other member keeps its default, which by the
// "nothing chosen" row yields just the enabled-only clause.
EquipmentFilter filter(int field, const QString& text)
{
    EquipmentFilter f;
    f.searchField = field;
    f.searchText = text;
    return f;
}

} // namespace

void TstListSql::statement_data()
{
    QTest::addColumn<EquipmentFilter>("filter");
    QTest::addColumn<QString>("sql");

    // Every expected statement opens with this prefix; enabledOnly follows unless includeDisabled
    // is set, as the "every filter" row shows.
    const QString start = u"select * from Sets where (1=1) "_s;
    const QString enabledOnly = u"and isNull(F_useFlag,0) = 0 "_s;

    QTest::newRow("nothing chosen") << EquipmentFilter{} << start + enabledOnly;
    QTest::newRow("text without a field filters nothing")
        << filter(-1, u"abc"_s) << start + enabledOnly;

    // One expected prefix per search field 0 to 7: fields 0, 2 and 5 match from the start of the
    // column, the others anywhere in it. For field 0 the loop expects like '泵 A%', with the outer
    // blanks trimmed and the inner one kept.
    const QStringList pieces{
        u"and isNull(f_code,'') like '"_s,     u"and isNull(f_name,'') like '%"_s,
        u"and isNull(F_spec,'') like '"_s,     u"and isNull(F_JScode,'') like '%"_s,
        u"and isNull(F_factory,'') like '%"_s, u"and isNull(F_address,'') like '"_s,
        u"and isNull(F_memo1,'') like '%"_s,   u"and isNull(F_memo2,'') like '%"_s};
    for (int i = 0; i < pieces.size(); ++i) {
        QTest::addRow("field %d, text trimmed", i)
            << filter(i, u"  泵 A "_s) << start + pieces[i] + u"泵 A%' "_s + enabledOnly;
    }
    // A null text still emits the clause; '%%' matches every value isNull leaves, so the rows
    // equal those of no search while the statement text differs.
    QTest::newRow("field with empty text still narrows by pattern")
        << filter(1, QString()) << start + u"and isNull(f_name,'') like '%%' "_s + enabledOnly;
    // Only the quote is doubled; % and _ reach the LIKE pattern unescaped, so typed wildcards act
    // as wildcards.
    QTest::newRow("quote doubled, % and _ kept")
        << filter(0, u"O'B%_1"_s)
        << start + u"and isNull(f_code,'') like 'O''B%_1%' "_s + enabledOnly;

    // With every filter set the clauses come in this order: search, category path, department
    // path, list; includeDisabled drops enabledOnly, and listType 2 compares F_operEmp by
    // equality, the three blanks before = being part of the expected text.
    EquipmentFilter all = filter(1, u"泵"_s);
    all.categoryPath = u"\\\\机械\\泵类"_s;
    all.departmentPath = u"\\\\一车间"_s;
    all.includeDisabled = true;
    all.listType = 2;
    all.listAll = false;
    all.listValue = u"李四"_s;
    QTest::newRow("every filter, in order")
        << all
        << start + u"and isNull(f_name,'') like '%泵%' "_s
               + u"and isNull(f_type,'') like '\\\\机械\\泵类%' "_s
               + u"and isNull(f_useDept,'') like '\\\\一车间%' "_s
               + u"and isNull(F_operEmp,'')   = '李四' "_s;

    // Quotes in a tree path are doubled as well; enabledOnly comes after the path clauses and, as
    // the list rows below show, before any list clause.
    EquipmentFilter dept = filter(1, u"x"_s);
    dept.departmentPath = u"\\\\O'Neil"_s;
    QTest::newRow("example: name, root category, department node, on 全部")
        << dept
        << start + u"and isNull(f_name,'') like '%x%' "_s
               + u"and isNull(f_useDept,'') like '\\\\O''Neil%' "_s + enabledOnly;

    // Indexed by listType 0 to 2; a chosen value adds an equality after enabledOnly, while listAll
    // adds nothing.
    const QStringList listPieces{u"and isNull(F_useStatus,'') = '"_s,
                                 u"and isNull(F_useEmp,'') = '"_s,
                                 u"and isNull(F_operEmp,'')   = '"_s};
    for (int type = 0; type < 3; ++type) {
        EquipmentFilter list;
        list.listType = type;
        list.listAll = false;
        list.listValue = u"在用"_s;
        QTest::addRow("list type %d", type)
            << list << start + enabledOnly + listPieces[type] + u"在用' "_s;
        list.listAll = true;
        QTest::addRow("list type %d on 全部", type) << list << start + enabledOnly;
    }
    // The list type stays at its default here, and that adds no list clause even with a value
    // chosen.
    EquipmentFilter noType;
    noType.listAll = false;
    noType.listValue = u"在用"_s;
    QTest::newRow("list row without a list type") << noType << start + enabledOnly;
}

void TstListSql::statement()
{
    QFETCH(EquipmentFilter, filter);
    QFETCH(QString, sql);
    // buildListSql ends in a blank and the order clause begins with one, which gives the two
    // blanks checked below.
    QCOMPARE(reg::buildListSql(filter), sql);
    // The ordering clause follows after two blanks.
    const auto postgres = db::Dialect::create(db::Backend::Postgres);
    QVERIFY((reg::buildListSql(filter) + reg::listOrderClause(filter, *postgres))
                .endsWith(u"  order by F_code"_s));
}

// Searched for a fragment anywhere in a text, the list on SQLite is sorted rather than walked in
// code order over every row; the other backends choose by their statistics.
void TstListSql::orderClause_data()
{
    // Backends travel as int and the slot casts them back. On SQLite only a non-empty trimmed text
    // in an anywhere field (1 and 7 here) gives +F_code; a code prefix or a blank box keeps the
    // plain order, and Postgres keeps it even for a fragment.
    QTest::addColumn<EquipmentFilter>("filter");
    QTest::addColumn<int>("backend");
    QTest::addColumn<QString>("order");
    const int sqlite = int(db::Backend::Sqlite);
    QTest::newRow("no search") << EquipmentFilter{} << sqlite << u" order by F_code"_s;
    QTest::newRow("name fragment") << filter(1, u"厢式"_s) << sqlite << u" order by +F_code"_s;
    QTest::newRow("remark fragment") << filter(7, u"年检"_s) << sqlite << u" order by +F_code"_s;
    QTest::newRow("code prefix") << filter(0, u"SB-"_s) << sqlite << u" order by F_code"_s;
    QTest::newRow("empty search box") << filter(1, u"  "_s) << sqlite << u" order by F_code"_s;
    QTest::newRow("name fragment on postgres")
        << filter(1, u"厢式"_s) << int(db::Backend::Postgres) << u" order by F_code"_s;
}

void TstListSql::orderClause()
{
    QFETCH(EquipmentFilter, filter);
    QFETCH(int, backend);
    QFETCH(QString, order);
    QCOMPARE(reg::listOrderClause(filter, *db::Dialect::create(db::Backend(backend))), order);
}

// Pages 1 to 3 read t_code by their own F_type; page 0 yields an empty text. The count is written
// without digit grouping, so 92134 stays 92134.
void TstListSql::listPage()
{
    QCOMPARE(
        reg::listPageSql(1),
        u"select distinct F_name from t_code where (F_name <> '') and F_type = 'usestatus' "_s);
    QCOMPARE(reg::listPageSql(2),
             u"select distinct F_name from t_code where (F_name <> '') and F_type = 'useemp' "_s);
    QCOMPARE(reg::listPageSql(3),
             u"select distinct F_name from t_code where (F_name <> '') and F_type = 'operemp' "_s);
    QVERIFY(reg::listPageSql(0).isEmpty());
    QCOMPARE(reg::equipmentCountText(92134), u"设备总数： 92134 件 "_s);
}

// For each search field the regex captures the column and whether its pattern starts with %; only
// the leading-% ones count as anywhere. Both sides are lower-cased so spelling case cannot make
// them differ, and QCOMPARE also demands the same order.
void TstListSql::anywhereSearchesHaveServerIndexes()
{
    // PostgreSQL answers the "anywhere in the text" searches from trigram indexes, which the
    // schema creates for a list of columns; every such search field must be on it, and only those.
    const QRegularExpression piece(uR"(isNull\((\w+),''\) like '(%?)x%')"_s);
    QStringList anywhere;
    for (int field = 0; field < reg::searchFieldCaptions().size(); ++field) {
        const auto m = piece.match(reg::buildListSql(filter(field, u"x"_s)));
        QVERIFY2(m.hasMatch(), qPrintable(reg::searchFieldCaptions().at(field)));
        if (!m.captured(2).isEmpty())
            anywhere.append(m.captured(1).toLower());
    }
    QStringList indexed;
    for (const QString& column : data::anywhereSearchColumns())
        indexed.append(column.toLower());
    QCOMPARE(anywhere, indexed);
    // postgresListIndexes(true) must hold exactly one index beyond those for the anywhere columns.
    QCOMPARE(data::postgresListIndexes(true).size(), indexed.size() + 1);
}
