/*
 * Data-driven tests of how SQL text is adapted per backend. translate checks that isNull, len,
 * top, getdate and like are rewritten for SQLite or PostgreSQL while string literals, comments and
 * longer identifiers stay as they are. parameters checks that named parameters become ? or $n
 * placeholders. columnDdl and sqlServerRowVersion compare generated DDL as text. quoting checks
 * sqlLiteral and then has an in-memory SQLite parse the literal. Backend and column type travel
 * through the data columns as int and are cast back in the test.
 */
#include "tst_dialect.h"

#include "dialect.h"
#include "sqlquote.h"
#include "sqltext.h"

#include <QTest>

#include <sqlite3.h>

using db::Backend;
using db::Dialect;

void TstDialect::translate_data()
{
    QTest::addColumn<int>("backend");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");

    // The same statement serves three backends: ifnull on SQLite, coalesce on PostgreSQL,
    // unchanged on SQL Server. The double blank before order by must survive, so only the function
    // token may change.
    const QString mainList = QStringLiteral(
        "select * from Sets where (1=1) and isNull(F_useFlag,0) = 0  order by F_code");
    QTest::newRow("sqlite isNull")
        << int(Backend::Sqlite) << mainList
        << QStringLiteral(
               "select * from Sets where (1=1) and ifnull(F_useFlag,0) = 0  order by F_code");
    QTest::newRow("postgres isNull")
        << int(Backend::Postgres) << mainList
        << QStringLiteral(
               "select * from Sets where (1=1) and coalesce(F_useFlag,0) = 0  order by F_code");
    QTest::newRow("sqlserver unchanged") << int(Backend::SqlServer) << mainList << mainList;
    // The name matches in any case and with a blank before the parenthesis, and the blank is kept.
    QTest::newRow("any case, blank before paren")
        << int(Backend::Sqlite) << QStringLiteral("select ISNULL (a,'') from t")
        << QStringLiteral("select ifnull (a,'') from t");
    // Text inside quotes is not rewritten, but len outside them still becomes char_length.
    QTest::newRow("inside a literal stays")
        << int(Backend::Postgres)
        << QStringLiteral("select 'isNull(x)' , len(F_name) from t where a = 'select top 5 '")
        << QStringLiteral(
               "select 'isNull(x)' , char_length(F_name) from t where a = 'select top 5 '");
    // Only whole words match, so myisNull and lens stay as they are.
    QTest::newRow("name containing the word stays")
        << int(Backend::Sqlite) << QStringLiteral("select myisNull(a), lens(b) from t")
        << QStringLiteral("select myisNull(a), lens(b) from t");
    // "top 10" leaves the select list and reappears as "limit 10" after order by, ahead of the
    // trailing blank.
    QTest::newRow("top at the end")
        << int(Backend::Sqlite) << QStringLiteral("select top 10 * from SETs order by F_code ")
        << QStringLiteral("select * from SETs order by F_code limit 10 ");
    QTest::newRow("top distinct") << int(Backend::Postgres)
                                  << QStringLiteral("select distinct top 3 F_name from t_code")
                                  << QStringLiteral("select distinct F_name from t_code limit 3");
    // The limit closes the subquery it came from, before its parenthesis, not the whole statement.
    QTest::newRow("top in a subquery")
        << int(Backend::Sqlite)
        << QStringLiteral(
               "select * from a where id in (select top 1 F_ID from b order by F_ID desc) and x=1")
        << QStringLiteral("select * from a where id in (select F_ID from b order by F_ID desc "
                          "limit 1) and x=1");
    QTest::newRow("top kept on sql server")
        << int(Backend::SqlServer) << QStringLiteral("select top 1 F_ID from b")
        << QStringLiteral("select top 1 F_ID from b");
    QTest::newRow("getdate") << int(Backend::Sqlite) << QStringLiteral("select getdate()")
                             << QStringLiteral("select datetime('now','localtime')");
    // With an empty-string default the column is cast to text and like becomes ilike. "escape ''"
    // is appended so PostgreSQL treats the backslashes as plain characters. The second like
    // already names its own escape and is left as it is.
    QTest::newRow("postgres like escape")
        << int(Backend::Postgres)
        << QStringLiteral("where isNull(f_type,'') like '\\\\a\\b%' and x not like 'c' escape '!'")
        << QStringLiteral(
               "where coalesce(f_type::text,'') ilike '\\\\a\\b%' escape '' and x not like "
               "'c' escape '!'");
    // A pattern without letters that have case keeps plain like, but still gets the cast and
    // "escape ''".
    QTest::newRow("postgres pattern without cased letters")
        << int(Backend::Postgres) << QStringLiteral("where isNull(f_name,'') like '%厢式_12%'")
        << QStringLiteral("where coalesce(f_name::text,'') like '%厢式_12%' escape ''");
    // A parameter's pattern is unknown when the text is translated, so it gets ilike and no escape
    // clause.
    QTest::newRow("postgres pattern from a parameter")
        << int(Backend::Postgres) << QStringLiteral("where isNull(f_name,'') like :fragment")
        << QStringLiteral("where coalesce(f_name::text,'') ilike :fragment");
    // A default other than '' gets no cast, so the comparison stays on the column's own type.
    QTest::newRow("postgres like on another default stays citext")
        << int(Backend::Postgres) << QStringLiteral("where isNull(f_type,'-') like 'a%'")
        << QStringLiteral("where coalesce(f_type,'-') like 'a%' escape ''");
    QTest::newRow("sqlite like untouched")
        << int(Backend::Sqlite) << QStringLiteral("where f_name like '%a_b%'")
        << QStringLiteral("where f_name like '%a_b%'");
    // A doubled quote does not end the literal, so only the isNull after it is rewritten.
    QTest::newRow("doubled quote inside literal")
        << int(Backend::Sqlite) << QStringLiteral("select 'it''s isNull(' , isNull(a,0)")
        << QStringLiteral("select 'it''s isNull(' , ifnull(a,0)");
    // A -- comment runs to the end of the line, so the isNull inside it is left alone.
    QTest::newRow("comment untouched")
        << int(Backend::Sqlite) << QStringLiteral("select 1 -- isNull(\nfrom t")
        << QStringLiteral("select 1 -- isNull(\nfrom t");
}

void TstDialect::translate()
{
    QFETCH(int, backend);
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    // The whole translated string is compared, so a stray change in spacing also fails.
    QCOMPARE(Dialect::create(Backend(backend))->translate(sql), expected);
}

void TstDialect::parameters_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("questionMarks");
    QTest::addColumn<QString>("dollars");

    // Names come out in order of appearance and without the colon. Dollar placeholders are
    // numbered in the same order.
    QTest::newRow("log insert") << QStringLiteral("values(:EmpName,:OperType)")
                                << QStringList{QStringLiteral("EmpName"),
                                               QStringLiteral("OperType")}
                                << QStringLiteral("values(?,?)") << QStringLiteral("values($1,$2)");
    // A colon inside quotes, the :: cast and '10:30' are not parameters, so only :y is replaced.
    QTest::newRow("literal and cast are no parameters")
        << QStringLiteral("where a = ':x' and b = :y and c::text = 'z' and t = '10:30'")
        << QStringList{QStringLiteral("y")}
        << QStringLiteral("where a = ':x' and b = ? and c::text = 'z' and t = '10:30'")
        << QStringLiteral("where a = ':x' and b = $1 and c::text = 'z' and t = '10:30'");
    // Names are not merged across case: :a and :A are listed twice and become $1 and $2.
    QTest::newRow("repeated name")
        << QStringLiteral(":a + :A") << QStringList{QStringLiteral("a"), QStringLiteral("A")}
        << QStringLiteral("? + ?") << QStringLiteral("$1 + $2");
}

void TstDialect::parameters()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, names);
    QFETCH(QString, questionMarks);
    QFETCH(QString, dollars);
    using namespace db::sqltext;
    // scanParameters yields the names and a list of edits. applyEdits applies those edits to the
    // unchanged original text, so each placeholder style is scanned separately.
    const ParameterScan q = scanParameters(sql, PlaceholderStyle::QuestionMark);
    QCOMPARE(q.names, names);
    QCOMPARE(applyEdits(sql, q.edits), questionMarks);
    QCOMPARE(applyEdits(sql, scanParameters(sql, PlaceholderStyle::DollarNumber).edits), dollars);
}

void TstDialect::columnDdl_data()
{
    QTest::addColumn<int>("backend");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("expected");
    // The width of 50 becomes a length check on SQLite and PostgreSQL and nvarchar(50) on SQL
    // Server. The nocase collation and citext make text compare without case.
    const int text = int(db::ColumnType::Text);
    QTest::newRow("sqlite text") << int(Backend::Sqlite) << text
                                 << QStringLiteral(
                                        "F_code text collate nocase check (length(F_code) <= 50)");
    QTest::newRow("postgres text")
        << int(Backend::Postgres) << text
        << QStringLiteral("F_code citext check (char_length(F_code) <= 50)");
    QTest::newRow("sqlserver text")
        << int(Backend::SqlServer) << text << QStringLiteral("F_code nvarchar(50)");
    // SQLite's autoincrement keeps the row ids of deleted rows from being handed out again.
    QTest::newRow("sqlite identity") << int(Backend::Sqlite) << int(db::ColumnType::Identity)
                                     << QStringLiteral("F_code integer primary key autoincrement");
    QTest::newRow("postgres identity")
        << int(Backend::Postgres) << int(db::ColumnType::Identity)
        << QStringLiteral("F_code integer generated by default as identity primary key");
}

void TstDialect::columnDdl()
{
    QFETCH(int, backend);
    QFETCH(int, type);
    QFETCH(QString, expected);
    // Every row uses the same column; only the backend and the type vary.
    const db::ColumnDef column{QStringLiteral("F_code"), db::ColumnType(type), 50, false, {}};
    QCOMPARE(Dialect::create(Backend(backend))->columnSql(column), expected);
}

// No SQL Server runs here: its row-version trigger and upgrade are checked as text; the other
// backends run theirs in test_data.
void TstDialect::sqlServerRowVersion()
{
    const auto dialect = Dialect::create(Backend::SqlServer);
    const db::ColumnDef version{QStringLiteral("F_Version"), db::ColumnType::Integer, 0, true,
                                QStringLiteral("0")};
    const db::TableDef table{
        QStringLiteral("t_x"),
        {{QStringLiteral("F_ID"), db::ColumnType::Identity, 0, false, {}}, version},
        {},
        true};
    // Creating the table yields two statements. The second is a trigger that adds one to F_Version
    // after each update, matching changed rows through inserted on F_ID.
    QCOMPARE(dialect->createTableSql(table),
             (QStringList{QStringLiteral("create table t_x (F_ID int identity(1,1) primary key, "
                                         "F_Version int not null default 0)"),
                          QStringLiteral("create trigger trg_t_x_version on t_x after update as "
                                         "begin set nocount on; update t set F_Version = "
                                         "t.F_Version + 1 from t_x t join inserted i on "
                                         "t.F_ID = i.F_ID; end")}));
    // Adding the column to an existing table yields only the alter statement, with no trigger.
    QCOMPARE(dialect->addColumnSql(QStringLiteral("t_x"), version),
             QStringLiteral("alter table t_x add F_Version int not null default 0"));
}

void TstDialect::quoting_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("literal");
    QTest::newRow("plain") << QStringLiteral("设备") << QStringLiteral("'设备'");
    // Each quote is doubled, so "O'Brien" becomes 'O''Brien'. In the next row the attempt to close
    // the quote stays inside the literal.
    QTest::newRow("quote") << QStringLiteral("O'Brien") << QStringLiteral("'O''Brien'");
    QTest::newRow("closing attempt")
        << QStringLiteral("x'; drop table t; --") << QStringLiteral("'x''; drop table t; --'");
    // %, _ and backslash are not escaped; patterns are handled by the like translation.
    QTest::newRow("pattern kept") << QStringLiteral("a%_b\\") << QStringLiteral("'a%_b\\'");
    QTest::newRow("nul dropped") << QStringLiteral("a") + QChar(0) + QStringLiteral("b")
                                 << QStringLiteral("'ab'");
    // A high surrogate with nothing after it becomes U+FFFD, so it cannot pair with the closing
    // quote.
    QTest::newRow("half a character before the quote")
        << QStringLiteral("x") + QChar(0xD800) << QStringLiteral("'x\uFFFD'");
    // A lone low surrogate is also replaced, and the quote after it is still doubled.
    QTest::newRow("second half alone")
        << QChar(0xDC00) + QStringLiteral("'") << QStringLiteral("'\uFFFD'''");
    QTest::newRow("whole character kept") << QStringLiteral("设备😀") << QStringLiteral("'设备😀'");
}

void TstDialect::quoting()
{
    QFETCH(QString, value);
    QFETCH(QString, literal);
    QCOMPARE(db::sqlLiteral(value), literal);
    // The literal is one piece of code: nothing after it is left outside the quotes.
    const auto pieces = db::sqltext::split(literal);
    QCOMPARE(pieces.size(), 1);
    QCOMPARE(pieces.first().kind, db::sqltext::Piece::StringLiteral);
    // SQLite reads it as one value through its UTF-16 interface too (Qt's own driver uses it).
    sqlite3* memory = nullptr;
    QCOMPARE(sqlite3_open(":memory:", &memory), SQLITE_OK);
    const QString sql = QStringLiteral("select ") + literal;
    sqlite3_stmt* statement = nullptr;
    // The length is in bytes, two per UTF-16 code unit of the QString.
    const int prepared =
        sqlite3_prepare16_v2(memory, sql.utf16(), int(sql.size() * 2), &statement, nullptr);
    // If preparing fails, statement stays null, so step and column count are skipped and finalize
    // receives null, which SQLite ignores.
    const int stepped = statement ? sqlite3_step(statement) : SQLITE_ERROR;
    const int columns = statement ? sqlite3_column_count(statement) : 0;
    sqlite3_finalize(statement);
    sqlite3_close(memory);
    // All handles are released before the checks, because a failing QCOMPARE returns from the test
    // at once.
    QCOMPARE(prepared, SQLITE_OK);
    QCOMPARE(stepped, SQLITE_ROW);
    // A single column shows the literal was read as one value.
    QCOMPARE(columns, 1);
}
