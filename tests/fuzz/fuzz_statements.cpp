// The statements built from typed values (the equipment list's filter and the advanced search),
// as each backend receives them after the dialect's rewriting: every typed value must sit whole
// inside the literal the builder meant for it, and nothing of it may reach the code around.
//
// The check does not quote anything itself. Each statement is built a second time with a marker
// in place of every typed value; a small lexer cuts both statements into code and literals. The
// code must be the same, and each literal must be the marker's literal with the marker replaced
// by the typed value as the builder documents it (trimmed where it says so, NULs dropped, half
// characters replaced).
// SQLite must also accept the statement as a whole.

#include "dialect.h"
#include "fuzzsupport.h"
#include "listsql.h"
#include "searchsql.h"
#include "sqltext.h"

#include <QDate>

#include <QRegularExpression>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

struct Lexed
{
    QStringList code;     // the code before each literal, and after the last
    QStringList literals; // their values, doubled quotes undone
    bool complete = true; // false when a literal is not closed
};

Lexed lex(const QString& sql)
{
    Lexed out;
    QString code;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        if (sql.at(i) != u'\'') {
            code += sql.at(i);
            continue;
        }
        QString literal;
        qsizetype j = i + 1;
        for (;; ++j) {
            if (j >= sql.size()) {
                out.complete = false;
                return out;
            }
            if (sql.at(j) == u'\'') {
                if (j + 1 < sql.size() && sql.at(j + 1) == u'\'') {
                    literal += u'\'';
                    ++j;
                    continue;
                }
                break;
            }
            literal += sql.at(j);
        }
        out.code.append(code);
        code.clear();
        out.literals.append(literal);
        i = j;
    }
    out.code.append(code);
    return out;
}

// One typed value: what it is, what the builder gets for the marked build, and what a literal
// must hold of it.
struct TypedValue
{
    QString typed;
    QString marker; // the typed value itself when the builder leaves it out
    QString meant;
    bool used = false;
};

// What a literal holds of a text: no NULs, and U+FFFD for each half of a character that has no
// other half beside it.
QString storable(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool pair =
            c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        if (pair) {
            out += c;
            out += text.at(++i);
        } else if (c.isSurrogate()) {
            out += QChar(QChar::ReplacementCharacter);
        } else if (!c.isNull()) {
            out += c;
        }
    }
    return out;
}

TypedValue typedValue(const QString& typed, int index, bool trimmed, bool usedWhenEmpty)
{
    const QString meant = storable(trimmed ? typed.trimmed() : typed);
    const bool used = usedWhenEmpty || !(trimmed ? typed.trimmed() : typed).isEmpty();
    // Private-use characters: no builder or dialect treats them specially.
    const QString marker = used ? QString(QChar(0xE000)) + QChar(0xE100 + index) : typed;
    return {typed, marker, meant, used};
}

sqlite3* sqliteWithRegister()
{
    static sqlite3* handle = [] {
        sqlite3* db = nullptr;
        if (sqlite3_open(":memory:", &db) != SQLITE_OK
            || sqlite3_exec(db,
                            "create table SETs(F_ID integer primary key, F_code, F_name, F_JScode, "
                            "F_type, F_spec, F_factory, F_address, F_useDept, F_useStatus, "
                            "F_useEmp, F_OperEmp, F_memo1, F_memo2, F_useFlag, F_buyDate, "
                            "F_beginDate)",
                            nullptr, nullptr, nullptr)
                   != SQLITE_OK)
            fuzz::fail(u"cannot make the SQLite check database"_s);
        return db;
    }();
    return handle;
}

void requireSqliteAccepts(const QString& sql)
{
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare16_v2(sqliteWithRegister(), sql.utf16(), int(sql.size() * 2),
                                        &statement, nullptr);
    const QString message = QString::fromUtf8(sqlite3_errmsg(sqliteWithRegister()));
    sqlite3_finalize(statement);
    if (rc != SQLITE_OK)
        fuzz::fail(u"SQLite refuses the statement (%1): %2"_s.arg(message, sql));
}

// On PostgreSQL a pattern without cased letters is compared with like and any other with ilike:
// the one change to the code around the literals that a typed value may make.
QStringList withLikeForIlike(QStringList code)
{
    static const QRegularExpression likeOperator(u"\\bi?like\\b"_s,
                                                 QRegularExpression::CaseInsensitiveOption);
    for (QString& piece : code)
        piece.replace(likeOperator, u"like"_s);
    return code;
}

void check(const QString& built, const QString& marked, const QList<TypedValue>& values)
{
    for (const db::Backend backend :
         {db::Backend::Sqlite, db::Backend::Postgres, db::Backend::SqlServer}) {
        const auto dialect = db::Dialect::create(backend);
        const QString sql = dialect->translate(built);
        const Lexed real = lex(sql);
        const Lexed expected = lex(dialect->translate(marked));
        if (!real.complete)
            fuzz::fail(u"a literal is not closed: "_s + sql);
        if (withLikeForIlike(real.code) != withLikeForIlike(expected.code))
            fuzz::fail(u"a typed value changed the code around the literals: "_s + sql);
        for (qsizetype i = 0; i < expected.literals.size(); ++i) {
            QString literal = expected.literals.at(i);
            for (const TypedValue& value : values) {
                if (value.used)
                    literal.replace(value.marker, value.meant);
            }
            if (real.literals.at(i) != literal)
                fuzz::fail(u"literal %1 holds \"%2\" instead of \"%3\": %4"_s.arg(i).arg(
                    real.literals.at(i), literal, sql));
        }
        const db::sqltext::ParameterScan scan = db::sqltext::scanParameters(
            sql, backend == db::Backend::Postgres ? db::sqltext::PlaceholderStyle::DollarNumber
                                                  : db::sqltext::PlaceholderStyle::QuestionMark);
        if (!scan.names.isEmpty())
            fuzz::fail(
                u"a typed value reads as the parameter :%1: %2"_s.arg(scan.names.first(), sql));
        if (backend == db::Backend::Sqlite)
            requireSqliteAccepts(sql);
    }
}

void checkListStatement(fuzz::InputReader& input)
{
    reg::EquipmentFilter filter;
    filter.searchField = input.choice(10) - 1;
    filter.includeDisabled = input.flag();
    filter.listType = input.choice(4) - 1;
    filter.listAll = input.flag();
    const QList<TypedValue> values{
        typedValue(input.text(), 0, true, true),   // the search text
        typedValue(input.text(), 1, false, false), // the category path
        typedValue(input.text(), 2, false, false), // the department path
        typedValue(input.text(), 3, false, true),  // the list page's value
    };
    reg::EquipmentFilter marked = filter;
    filter.searchText = values[0].typed;
    filter.categoryPath = values[1].typed;
    filter.departmentPath = values[2].typed;
    filter.listValue = values[3].typed;
    marked.searchText = values[0].marker;
    marked.categoryPath = values[1].marker;
    marked.departmentPath = values[2].marker;
    marked.listValue = values[3].marker;
    check(reg::buildListSql(filter), reg::buildListSql(marked), values);
}

void checkSearchStatement(fuzz::InputReader& input)
{
    static const QList<QString reg::SearchCriteria::*> texts{
        &reg::SearchCriteria::code,       &reg::SearchCriteria::name,
        &reg::SearchCriteria::hostNumber, &reg::SearchCriteria::category,
        &reg::SearchCriteria::spec,       &reg::SearchCriteria::factory,
        &reg::SearchCriteria::address,    &reg::SearchCriteria::department,
        &reg::SearchCriteria::useStatus,  &reg::SearchCriteria::useEmp,
        &reg::SearchCriteria::operEmp,    &reg::SearchCriteria::memo1,
        &reg::SearchCriteria::memo2};
    reg::SearchCriteria criteria;
    reg::SearchCriteria marked;
    QList<TypedValue> values;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        values.append(typedValue(input.text(), int(i), true, false));
        criteria.*texts.at(i) = values.last().typed;
        marked.*texts.at(i) = values.last().marker;
    }
    criteria.useState = static_cast<reg::UseState>(input.choice(3));
    for (reg::SearchDateRange* range : {&criteria.purchase, &criteria.startOfUse}) {
        range->enabled = input.flag();
        if (input.flag())
            range->from = QDate(1900, 1, 1).addDays(input.byte() * 200);
        if (input.flag())
            range->to = QDate(1900, 1, 1).addDays(input.byte() * 200);
    }
    marked.useState = criteria.useState;
    marked.purchase = criteria.purchase;
    marked.startOfUse = criteria.startOfUse;
    check(reg::buildSearchSql(criteria), reg::buildSearchSql(marked), values);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::InputReader input(data, size);
    if (input.flag())
        checkSearchStatement(input);
    else
        checkListStatement(input);
    return 0;
}
