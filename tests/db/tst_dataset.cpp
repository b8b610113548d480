/*
 * Exercises the database layer directly: each test gets a fresh database with an items table
 * covering every column type and a details table, fills it through parameterised statements on the
 * connection, and reads results back through a Dataset cursor. Unlike the data module's services,
 * this layer throws DbError on failure, so the tests catch or expect that exception. Beyond round
 * trips of values, the tests cover cursor navigation and its signals, client-side sorting and
 * locating, editing and posting, master and detail datasets, text width and case rules, quoting,
 * transactions, prepared and batched inserts, error reporting, the item model over a dataset, and
 * PostgreSQL server loss and recovery.
 */
#include "tst_dataset.h"

#include "dataset.h"
#include "datasetmodel.h"
#include "dberror.h"
#include "sqlquote.h"
#include "testdb.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using db::ColumnType;

namespace {

// One column per column type for the round trip, with F_code only 10 characters wide so the width
// tests can overflow it, plus an index on F_code.
db::TableDef itemsTable()
{
    return {QStringLiteral("t_Items"),
            {{QStringLiteral("F_ID"), ColumnType::Identity},
             {QStringLiteral("F_code"), ColumnType::Text, 10},
             {QStringLiteral("F_name"), ColumnType::Text, 50},
             {QStringLiteral("F_value"), ColumnType::Float},
             {QStringLiteral("F_count"), ColumnType::Integer},
             {QStringLiteral("F_flag"), ColumnType::Bit},
             {QStringLiteral("F_date"), ColumnType::DateTime},
             {QStringLiteral("F_memo"), ColumnType::LongText},
             {QStringLiteral("F_pic"), ColumnType::Blob}},
            {{QStringLiteral("ix_items_code"), {QStringLiteral("F_code")}}}};
}

// Child rows hold the items' F_ID in F_mainID, which the master link test binds as its parameter.
db::TableDef detailsTable()
{
    return {QStringLiteral("t_Details"),
            {{QStringLiteral("F_ID"), ColumnType::Identity},
             {QStringLiteral("F_mainID"), ColumnType::Integer},
             {QStringLiteral("F_name"), ColumnType::Text, 20}},
            {}};
}

// Walks from the first row until eof and leaves the cursor past the last row, which the navigation
// test relies on.
QStringList columnTexts(db::Dataset& ds, const QString& field)
{
    QStringList out;
    for (ds.first(); !ds.eof(); ds.next())
        out.append(ds.field(field).asString());
    return out;
}

} // namespace

void TstDataset::init()
{
    QVERIFY(m_dir.isValid());
    m_conn = eqtest::openFreshDatabase(m_dir);
    // createTableSql returns a list of statements for one table, so the table and its index are
    // created by separate execs.
    for (const db::TableDef& t : {itemsTable(), detailsTable()}) {
        for (const QString& sql : m_conn->dialect().createTableSql(t))
            m_conn->exec(sql);
    }
}

void TstDataset::cleanup()
{
    m_conn.reset();
}

// The statement names :Name and :VALUE while the keys are set in lower case, so the insert works
// only because parameter names match without case.
void TstDataset::insertItem(const QString& code, const QString& name, double value)
{
    db::Params p;
    p.set(QStringLiteral("code"), code);
    p.set(QStringLiteral("name"), name);
    p.set(QStringLiteral("value"), value);
    m_conn->exec(
        QStringLiteral("insert into t_items(F_code, F_name, F_value) values(:code, :Name, :VALUE)"),
        p);
}

void TstDataset::valuesRoundTrip()
{
    // The explicit length keeps every byte, including those after an embedded zero byte, which a
    // plain C string would cut off.
    const QByteArray picture("\x89PNG\0\x01\xff binary", 15);
    db::Dataset ins(m_conn.get());
    ins.setSql(QStringLiteral(
        "insert into t_items(F_code,F_name,F_value,F_count,F_flag,F_date,F_memo,F_pic) "
        "values(:code,:name,:value,:count,:flag,:date,:memo,:pic)"));
    // Row A1 fills every column, A2 has an apostrophe and a date with a time, and A3 is mostly
    // NULL with its date given as text and an empty memo.
    const QList<QVariantList> rows = {
        {QStringLiteral("A1"), QStringLiteral("数控机床"), 1234.5, 7, 1,
         QVariant(QDate(2024, 1, 5)), QStringLiteral("第一行\n第二行"), picture},
        {QStringLiteral("A2"), QStringLiteral("it's"), 100.0, 0, 0,
         QVariant(QDateTime(QDate(2024, 1, 5), QTime(10, 30))), QVariant(), QVariant()},
        {QStringLiteral("A3"), QVariant(), QVariant(), QVariant(), QVariant(),
         QStringLiteral("1900-08-14"), QString(), QVariant()},
    };
    const QStringList names{QStringLiteral("code"),  QStringLiteral("name"),
                            QStringLiteral("value"), QStringLiteral("count"),
                            QStringLiteral("flag"),  QStringLiteral("date"),
                            QStringLiteral("memo"),  QStringLiteral("pic")};
    for (const QVariantList& row : rows) {
        // The same dataset runs each row; setting each parameter again replaces the previous row's
        // value.
        for (int i = 0; i < names.size(); ++i)
            ins.setParam(names[i], row[i]);
        // execSql returns the number of affected rows, one per insert.
        QCOMPARE(ins.execSql(), 1);
    }

    db::Dataset ds(m_conn.get());
    ds.setSql(QStringLiteral("select * from T_ITEMS order by F_code"));
    ds.open();
    QCOMPARE(ds.recordCount(), 3);
    // Field names match without case; F_name is index 2 after F_ID and F_code.
    QCOMPARE(ds.fieldIndex(QStringLiteral("f_NAME")), 2);
    QCOMPARE(ds.fieldIndex(QStringLiteral("missing")), -1);
    // fieldIndex signals a missing field with -1, while field throws.
    QVERIFY_THROWS_EXCEPTION(db::DbError, ds.field(QStringLiteral("missing")));

    QCOMPARE(ds.field(QStringLiteral("F_name")).asString(), QStringLiteral("数控机床"));
    // A float reads as text without trailing zeros, so 1234.5 stays 1234.5 and 100.0 below reads
    // as 100.
    QCOMPARE(ds.field(QStringLiteral("F_value")).asString(), QStringLiteral("1234.5"));
    QCOMPARE(ds.field(QStringLiteral("F_value")).asFloat(), 1234.5);
    QCOMPARE(ds.field(QStringLiteral("F_count")).asInteger(), 7);
    QVERIFY(ds.field(QStringLiteral("F_flag")).asBool());
    // A date without a time reads back as a bare date, while A2's value with a time keeps its
    // seconds.
    QCOMPARE(ds.field(QStringLiteral("F_date")).asString(), QStringLiteral("2024-01-05"));
    QCOMPARE(ds.field(QStringLiteral("F_memo")).asString(), QStringLiteral("第一行\n第二行"));
    QCOMPARE(ds.field(QStringLiteral("F_pic")).asBytes(), picture);

    ds.next();
    QCOMPARE(ds.field(QStringLiteral("F_name")).asString(), QStringLiteral("it's"));
    QCOMPARE(ds.field(QStringLiteral("F_value")).asString(), QStringLiteral("100"));
    QCOMPARE(ds.field(QStringLiteral("F_date")).asString(), QStringLiteral("2024-01-05 10:30:00"));
    QCOMPARE(ds.field(QStringLiteral("F_date")).asDateTime(),
             QDateTime(QDate(2024, 1, 5), QTime(10, 30)));
    QVERIFY(ds.field(QStringLiteral("F_memo")).isNull());
    QVERIFY(!ds.field(QStringLiteral("F_flag")).asBool());

    ds.next();
    QVERIFY(ds.field(QStringLiteral("F_name")).isNull());
    QCOMPARE(ds.field(QStringLiteral("F_name")).asString(), QString());
    // NULL reads as 0 for a number and as an empty string for text.
    QCOMPARE(ds.field(QStringLiteral("F_value")).asFloat(), 0.0);
    QCOMPARE(ds.field(QStringLiteral("F_date")).asString(), QStringLiteral("1900-08-14"));
    QVERIFY(!ds.field(QStringLiteral("F_memo")).isNull()); // empty text is not NULL

    // A parameter that the statement names but the caller never set is an error, not a NULL.
    db::Dataset missing(m_conn.get());
    missing.setSql(QStringLiteral("select * from t_items where F_code = :code"));
    // The failed open leaves the dataset closed rather than half open.
    QVERIFY_THROWS_EXCEPTION(db::DbError, missing.open());
    QVERIFY(!missing.isOpen());
}

void TstDataset::navigationAndSignals()
{
    for (int i = 1; i <= 3; ++i)
        insertItem(QStringLiteral("C%1").arg(i), QStringLiteral("n%1").arg(i), i);
    db::Dataset ds(m_conn.get());
    QSignalSpy opened(&ds, &db::Dataset::afterOpen);
    QSignalSpy scrolled(&ds, &db::Dataset::afterScroll);
    ds.setSql(QStringLiteral("select F_code from t_items order by F_code"));
    ds.open();
    // Opening emits afterOpen once and afterScroll once, for landing on the first row.
    QCOMPARE(opened.count(), 1);
    QCOMPARE(scrolled.count(), 1);
    // bof is set on the first row right after open while eof stays clear.
    QVERIFY(ds.bof());
    QVERIFY(!ds.eof());
    QCOMPARE(columnTexts(ds, QStringLiteral("F_code")),
             (QStringList{QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3")}));
    QVERIFY(ds.eof());
    // Walking past the end sets eof while recNo stays on the last row, index 2 of 3; prior then
    // lands on index 1.
    QCOMPARE(ds.recNo(), 2);
    ds.prior();
    QCOMPARE(ds.recNo(), 1);
    QVERIFY(!ds.eof());
    ds.first();
    // Moving before the first row sets bof and keeps recNo at 0.
    ds.prior();
    QVERIFY(ds.bof());
    QCOMPARE(ds.recNo(), 0);
    scrolled.clear();
    ds.last();
    QCOMPARE(scrolled.count(), 1);
    // Positions are zero-based, so 1 is C2 and 3 is past the last of three rows; the failed move
    // leaves C2 current.
    QVERIFY(ds.moveTo(1));
    QVERIFY(!ds.moveTo(3));
    QCOMPARE(ds.field(QStringLiteral("F_code")).asString(), QStringLiteral("C2"));

    ds.setSql(QStringLiteral("select F_code from t_items where F_code = 'none'"));
    // Setting a new statement closes the dataset.
    QVERIFY(!ds.isOpen());
    ds.open();
    QVERIFY(ds.isEmpty());
    QVERIFY(ds.bof() && ds.eof());
    // An empty result has both bof and eof set and recNo -1, and there is no current row whose
    // field could be read.
    QCOMPARE(ds.recNo(), -1);
    QVERIFY_THROWS_EXCEPTION(db::DbError, ds.field(QStringLiteral("F_code")));
}

void TstDataset::sortAndLocate()
{
    // Inserted as B (F_ID 1, value 2), a (F_ID 2, value 2) and C (F_ID 3, value 10).
    insertItem(QStringLiteral("B"), QStringLiteral("beta"), 2);
    insertItem(QStringLiteral("a"), QStringLiteral("Alpha"), 2);
    insertItem(QStringLiteral("C"), QStringLiteral("gamma"), 10);
    db::Dataset ds(m_conn.get());
    ds.setSql(QStringLiteral("select * from t_items order by F_ID"));
    ds.open();
    ds.moveTo(1); // "a"
    // Descending by value puts C first; among the two rows with value 2 the text compares without
    // case, so a comes before B.
    ds.setSort(QStringLiteral("F_value DESC, f_code asc"));
    QCOMPARE(columnTexts(ds, QStringLiteral("F_code")),
             (QStringList{QStringLiteral("C"), QStringLiteral("a"), QStringLiteral("B")}));
    // Names also sort without case: Alpha, beta, gamma.
    ds.setSort(QStringLiteral("F_name"));
    QCOMPARE(
        columnTexts(ds, QStringLiteral("F_name")),
        (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("gamma")}));

    // Under the name sort the first row is Alpha, whose code is a.
    ds.first();
    // Clearing the sort restores the statement's order by F_ID while the current row stays on a.
    ds.setSort(QString());
    QCOMPARE(ds.field(QStringLiteral("F_code")).asString(), QStringLiteral("a")); // stays current
    QCOMPARE(columnTexts(ds, QStringLiteral("F_code")),
             (QStringList{QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("C")}));
    // A sort on an unknown column throws.
    QVERIFY_THROWS_EXCEPTION(db::DbError, ds.setSort(QStringLiteral("F_nothing")));

    // With the options {true, true} the prefix GAM in upper case finds gamma; without options the
    // full upper-case name is not found.
    QVERIFY(ds.locate(QStringLiteral("F_name"), QStringLiteral("GAM"), {true, true}));
    QCOMPARE(ds.field(QStringLiteral("F_code")).asString(), QStringLiteral("C"));
    QVERIFY(!ds.locate(QStringLiteral("F_name"), QStringLiteral("GAMMA")));
    QCOMPARE(ds.field(QStringLiteral("F_code")).asString(), QStringLiteral("C")); // no move
    // The cursor sits on C, the last row, yet locating value 2 lands on B, the first row in order
    // with that value.
    QVERIFY(ds.locate(QStringLiteral("F_value"), 2));
    QCOMPARE(ds.field(QStringLiteral("F_code")).asString(), QStringLiteral("B"));

    // A sort lasts until the query is opened again, which gives the statement's order back.
    ds.setSort(QStringLiteral("F_code desc"));
    // Reopening clears the sort, so the rows come back in the statement's F_ID order.
    ds.open();
    QVERIFY(ds.sort().isEmpty());
    ds.first();
    QCOMPARE(ds.field(QStringLiteral("F_code")).asString(), QStringLiteral("B")); // first by F_ID
}

void TstDataset::editAndPost()
{
    insertItem(QStringLiteral("E1"), QStringLiteral("old"), 1);
    insertItem(QStringLiteral("E2"), QStringLiteral("other"), 2);
    db::Dataset ds(m_conn.get());
    ds.setSql(QStringLiteral("select * from t_items order by F_code"));
    ds.open();
    QSignalSpy changed(&ds, &db::Dataset::rowChanged);
    // The first row in F_code order is E1, which is the row edited.
    ds.edit();
    ds.setValue(QStringLiteral("f_name"), QStringLiteral("新名称"));
    ds.setValue(QStringLiteral("F_value"), 3.25);
    ds.post();
    // One post emits one rowChanged, however many fields were set.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(ds.field(QStringLiteral("F_name")).asString(), QStringLiteral("新名称"));
    QCOMPARE(ds.field(QStringLiteral("F_value")).asFloat(), 3.25);

    // A second dataset reads the table afresh, proving the post reached the database and not only
    // the cursor.
    db::Dataset check(m_conn.get());
    check.setSql(QStringLiteral("select F_name, F_value from t_items order by F_code"));
    check.open();
    QCOMPARE(columnTexts(check, QStringLiteral("F_name")),
             (QStringList{QStringLiteral("新名称"), QStringLiteral("other")}));

    // A value the column refuses fails the post and leaves the row as stored.
    ds.edit();
    // Eleven characters, one more than F_code holds.
    ds.setValue(QStringLiteral("F_code"), QStringLiteral("ELEVEN_CHAR"));
    QVERIFY_THROWS_EXCEPTION(db::DbError, ds.post());
    // After the refused post the field shows the stored value again, not the edited one.
    QCOMPARE(ds.field(QStringLiteral("F_code")).asString(), QStringLiteral("E1"));
}

void TstDataset::masterLink()
{
    insertItem(QStringLiteral("M1"), QStringLiteral("one"), 1);
    insertItem(QStringLiteral("M2"), QStringLiteral("two"), 2);
    // Items M1 and M2 get F_ID 1 and 2; details a and b belong to 1 and c to 2.
    m_conn->exec(QStringLiteral(
        "insert into t_details(F_mainID, F_name) values(1, 'a'), (1, 'b'), (2, 'c')"));
    db::Dataset master(m_conn.get());
    db::Dataset detail(m_conn.get());
    master.setSql(QStringLiteral("select * from t_items order by F_ID"));
    detail.setSql(
        QStringLiteral("select * from t_details where F_mainID = :mainid order by F_name"));
    // The detail's parameter is bound from the master's F_ID, with MainID matching the statement's
    // :mainid without case.
    detail.setMaster(&master, QStringLiteral("F_ID"), QStringLiteral("MainID"));
    // Opening the master opens the detail for its first row, so only a and b appear.
    master.open();
    QCOMPARE(columnTexts(detail, QStringLiteral("F_name")),
             (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // Moving the master reopens the detail for F_ID 2.
    master.next();
    QCOMPARE(columnTexts(detail, QStringLiteral("F_name")), QStringList{QStringLiteral("c")});
    master.setSql(QStringLiteral("select * from t_items where 1=0"));
    // Setting the master's statement closes the master and the detail follows it.
    QVERIFY(!detail.isOpen());
    master.open();
    // A master with no rows still opens the detail, which is then empty.
    QVERIFY(detail.isOpen());
    QVERIFY(detail.isEmpty());
}

void TstDataset::textWidthEnforced_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("10 latin") << QStringLiteral("ABCDEFGHIJ") << true;
    // Width counts characters, so ten Chinese characters fit a 10-wide column.
    QTest::newRow("10 chinese") << QStringLiteral("设备设备设备设备设备") << true;
    // Eleven characters must be refused rather than cut to ten.
    QTest::newRow("11 latin") << QStringLiteral("ABCDEFGHIJK") << false;
    QTest::newRow("11 chinese") << QStringLiteral("设备设备设备设备设备设") << false;
}

void TstDataset::textWidthEnforced()
{
    QFETCH(QString, code);
    QFETCH(bool, accepted);
    bool thrown = false;
    try {
        insertItem(code, QStringLiteral("n"), 1);
    } catch (const db::DbError&) {
        thrown = true;
    }
    QCOMPARE(!thrown, accepted);
    db::Dataset ds(m_conn.get());
    ds.setSql(QStringLiteral("select F_code from t_items"));
    ds.open();
    // A refused insert leaves the table empty, and an accepted one stores the value whole.
    QCOMPARE(ds.recordCount(), accepted ? 1 : 0);
    if (accepted)
        QCOMPARE(ds.field(QStringLiteral("F_code")).asString(), code);
}

void TstDataset::textComparesWithoutCase()
{
    insertItem(QStringLiteral("k1"), QStringLiteral("Admin"), 1);
    db::Dataset ds(m_conn.get());
    // Equality, mixed-case table and column names, like through isNull, and in lists all ignore
    // case, each finding the one row.
    for (const QString& sql :
         {QStringLiteral("select * from t_items where F_name = 'admin'"),
          QStringLiteral("select * from T_ITEMS where f_NAME = 'ADMIN'"),
          QStringLiteral("select * from t_iTeMs where isNull(F_name,'') like 'adm%'"),
          QStringLiteral("select * from t_items where F_code in ('K1')")}) {
        ds.setSql(sql);
        ds.open();
        QVERIFY2(ds.recordCount() == 1, qPrintable(sql));
    }
}

void TstDataset::hostileValuesStayInTheirLiteral_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("quote") << QStringLiteral("O'Brien");
    QTest::newRow("statement end") << QStringLiteral("x'; delete from t_items; --");
    QTest::newRow("comment") << QStringLiteral("a -- b /* c */");
    // In the C++ literal this is two backslashes, a, a backslash and a quote, b, and a trailing
    // backslash.
    QTest::newRow("backslashes") << QStringLiteral("\\\\a\\'b\\");
    QTest::newRow("pattern characters") << QStringLiteral("50%_off");
    QTest::newRow("doubled quotes") << QStringLiteral("''''");
    QTest::newRow("chinese and semicolon") << QStringLiteral("设备；'；");
}

void TstDataset::hostileValuesStayInTheirLiteral()
{
    QFETCH(QString, value);
    insertItem(QStringLiteral("keep"), QStringLiteral("kept"), 1);
    m_conn->exec(QStringLiteral("insert into t_items(F_code, F_name) values('h', '")
                 + db::sqlValue(value) + QStringLiteral("')"));
    db::Dataset ds(m_conn.get());
    ds.setSql(QStringLiteral("select F_name from t_items where F_name = '") + db::sqlValue(value)
              + QStringLiteral("' "));
    ds.open();
    QCOMPARE(ds.recordCount(), 1);
    QCOMPARE(ds.field(QStringLiteral("F_name")).asString(), value);
    ds.setSql(QStringLiteral("select count(*) from t_items"));
    ds.open();
    // Exactly two rows, the kept one and the hostile one, show that nothing beyond the single
    // insert ran.
    QCOMPARE(ds.field(0).asInteger(), 2);
}

void TstDataset::likePatterns_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("found");
    // The pattern is the stored path prefix with a percent sign after the last backslash; a
    // backslash is no escape, so the percent stays a wildcard and finds both paths.
    QTest::newRow("prefix by path") << QStringLiteral("\\\\生产设备\\%")
                                    << QStringList{QStringLiteral("p1"), QStringLiteral("p2")};
    // Only p1's name ends in a backslash followed by that word.
    QTest::newRow("backslash matches itself")
        << QStringLiteral("%\\机床") << QStringList{QStringLiteral("p1")};
    QTest::newRow("percent is a pattern")
        << QStringLiteral("%折%") << QStringList{QStringLiteral("p4")};
    // The underscore matches any one character, so abc and a_c both match.
    QTest::newRow("underscore is one character")
        << QStringLiteral("a_c") << QStringList{QStringLiteral("p3"), QStringLiteral("p5")};
}

void TstDataset::likePatterns()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, found);
    insertItem(QStringLiteral("p1"), QStringLiteral("\\\\生产设备\\机床"), 1);
    insertItem(QStringLiteral("p2"), QStringLiteral("\\\\生产设备\\车辆"), 1);
    insertItem(QStringLiteral("p3"), QStringLiteral("abc"), 1);
    insertItem(QStringLiteral("p4"), QStringLiteral("八折"), 1);
    insertItem(QStringLiteral("p5"), QStringLiteral("a_c"), 1);
    db::Dataset ds(m_conn.get());
    ds.setSql(QStringLiteral("select F_code from t_items where isNull(F_name,'') like '")
              + db::sqlValue(pattern) + QStringLiteral("' order by F_code"));
    ds.open();
    QCOMPARE(columnTexts(ds, QStringLiteral("F_code")), found);
}

void TstDataset::identityNeverReused()
{
    insertItem(QStringLiteral("i1"), QStringLiteral("a"), 1);
    insertItem(QStringLiteral("i2"), QStringLiteral("b"), 1);
    // i1 and i2 took keys 1 and 2; deleting i2 frees key 2.
    m_conn->exec(QStringLiteral("delete from t_items where F_code = 'i2'"));
    insertItem(QStringLiteral("i3"), QStringLiteral("c"), 1);
    db::Dataset ds(m_conn.get());
    ds.setSql(QStringLiteral("select max(F_ID) from t_items"));
    ds.open();
    // The next insert gets 3, not the freed 2, so keys of deleted rows are never handed out again.
    QCOMPARE(ds.field(0).asInteger(), 3);
}

void TstDataset::rollbackUndoes()
{
    m_conn->begin();
    insertItem(QStringLiteral("r1"), QStringLiteral("a"), 1);
    // A transaction cannot be nested; begin throws while one is open.
    QVERIFY_THROWS_EXCEPTION(db::DbError, m_conn->begin());
    // The rollback takes back r1, and the failed begin did not end the outer transaction before
    // it.
    m_conn->rollback();
    QVERIFY(!m_conn->inTransaction());
    m_conn->begin();
    insertItem(QStringLiteral("r2"), QStringLiteral("b"), 1);
    m_conn->commit();
    db::Dataset ds(m_conn.get());
    ds.setSql(QStringLiteral("select F_code from t_items"));
    ds.open();
    // Only r2, inserted and committed in the second transaction, remains.
    QCOMPARE(columnTexts(ds, QStringLiteral("F_code")), QStringList{QStringLiteral("r2")});
}

// The prepared-once path: every run with its own values, in order; a failing run stops the
// batch, and the transaction around it takes back the runs before it.
void TstDataset::execEachRunsEveryRow()
{
    const QString insert =
        QStringLiteral("insert into t_items(F_code, F_name, F_value) values(:code, :name, :value)");
    // Runs are numbered from 0, so three runs give e0, e1 and e2, and run 2's value is 2 times
    // 1.5, which reads as 3.
    auto values = [](int run) {
        return QVariantList{QStringLiteral("e%1").arg(run), QStringLiteral("名'%1").arg(run),
                            run * 1.5};
    };
    m_conn->execEach(insert, 3, values);
    db::Dataset ds(m_conn.get());
    ds.setSql(QStringLiteral("select F_code, F_name, F_value from t_items order by F_code"));
    ds.open();
    QCOMPARE(columnTexts(ds, QStringLiteral("F_code")),
             (QStringList{QStringLiteral("e0"), QStringLiteral("e1"), QStringLiteral("e2")}));
    // The quote inside the name is bound as a value, so it needs no doubling.
    QCOMPARE(columnTexts(ds, QStringLiteral("F_name")).last(), QStringLiteral("名'2"));
    QCOMPARE(columnTexts(ds, QStringLiteral("F_value")).last(), QStringLiteral("3"));

    m_conn->begin();
    // Run 2 binds 300 characters into the 50-wide F_name and fails after f0 and f1 went in; run 3
    // never happens.
    auto tooLongAtTwo = [](int run) {
        return QVariantList{QStringLiteral("f%1").arg(run),
                            run == 2 ? QString(300, QLatin1Char('x')) : QStringLiteral("ok"), 0.0};
    };
    QVERIFY_THROWS_EXCEPTION(db::DbError, m_conn->execEach(insert, 4, tooLongAtTwo));
    // Rolling back removes f0 and f1, so only the three rows from the first batch remain.
    m_conn->rollback();
    ds.open();
    QCOMPARE(ds.recordCount(), 3);
}

// Which call a data row drives; it passes through the data table as an int and is cast back in the
// switch.
enum class FailingCall { Fetch, Exec, ExecEach };

void TstDataset::errorNamesStatement_data()
{
    QTest::addColumn<int>("call");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message"); // the start of our own text; empty: the backend's
    // The statement is the program's own text, before the dialect rewrote isNull.
    QTest::newRow("fetch, no such column")
        << int(FailingCall::Fetch) << QStringLiteral("select isNull(F_missing, 0) from t_items")
        << QString();
    QTest::newRow("fetch, no such table")
        << int(FailingCall::Fetch) << QStringLiteral("select F_code from t_missing") << QString();
    QTest::newRow("exec, text too long")
        << int(FailingCall::Exec) << QStringLiteral("insert into t_items(F_code) values(:code)")
        << QString();
    // This statement's parameter is never set, so the failure is reported with the layer's own
    // text instead of the backend's.
    QTest::newRow("exec, no value for a parameter")
        << int(FailingCall::Exec) << QStringLiteral("update t_items set F_name = :missing")
        << QStringLiteral("no value for parameter :missing");
    QTest::newRow("execEach, text too long in the second run")
        << int(FailingCall::ExecEach) << QStringLiteral("insert into t_items(F_code) values(:code)")
        << QString();
}

void TstDataset::errorNamesStatement()
{
    QFETCH(int, call);
    QFETCH(QString, sql);
    QFETCH(QString, message);
    // 300 characters overflow F_code, which holds 10.
    const QString tooLong(300, QLatin1Char('x'));
    try {
        switch (FailingCall(call)) {
        case FailingCall::Fetch: {
            db::Dataset ds(m_conn.get());
            ds.setSql(sql);
            ds.open();
            break;
        }
        case FailingCall::Exec: {
            db::Params params;
            params.set(QStringLiteral("code"), tooLong);
            m_conn->exec(sql, params);
            break;
        }
        case FailingCall::ExecEach:
            // Run 0 binds a short code and run 1 the long one, so the second run fails.
            m_conn->execEach(sql, 2, [&](int run) {
                return QVariantList{run == 1 ? tooLong : QStringLiteral("ok")};
            });
            break;
        }
        // Reached only when no exception was thrown; a thrown DbError skips it.
        QFAIL("the statement did not fail");
    } catch (const db::DbError& e) {
        // The error carries the statement exactly as the caller gave it.
        QCOMPARE(e.statement(), sql);
        QVERIFY(!e.message().trimmed().isEmpty());
        if (!message.isEmpty())
            QCOMPARE(e.message(), message);
    }
}

void TstDataset::modelOverDataset()
{
    // Codes m0 to m4 get names with the digit reversed, so sorting by name puts m4 first, and m4's
    // value is 4.
    for (int i = 0; i < 5; ++i)
        insertItem(QStringLiteral("m%1").arg(i), QStringLiteral("名称%1").arg(4 - i), i);
    db::Dataset ds(m_conn.get());
    db::DatasetModel model(&ds);
    // The tester checks every change the model reports for consistency and fails the test through
    // QtTest.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    ds.setSql(QStringLiteral("select F_code, F_name, F_value from t_items order by F_code"));
    ds.open();
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(model.columnCount(), 3);
    // The header is compared in lower case because the backend may return the column name in
    // another case.
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString().toLower(), QStringLiteral("f_name"));
    // Sorting the dataset reorders the model's rows with it.
    ds.setSort(QStringLiteral("F_name"));
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("m4"));
    QCOMPARE(model.index(0, 2).data(Qt::EditRole).toDouble(), 4.0);
    // Closing the dataset empties the model.
    ds.close();
    QCOMPARE(model.rowCount(), 0);
}

void TstDataset::lostServerComesBack()
{
    if (!eqtest::usingPostgres())
        QSKIP("the server can only go away on PostgreSQL");
    insertItem(QStringLiteral("s1"), QStringLiteral("a"), 1);
    // A full batch of rows goes through a statement the session keeps prepared; the new session
    // after the server's return prepares it afresh.
    const auto insertBatch = [&](const QString& prefix) {
        QList<db::Params> rows(1000);
        for (int i = 0; i < rows.size(); ++i)
            rows[i].set(QStringLiteral("code"), prefix + QString::number(i));
        m_conn->insertRows(QStringLiteral("insert into t_items(F_code) values(:code)"), rows);
    };
    // The first batch goes through before the server stops, on the session that is later lost.
    insertBatch(QStringLiteral("before"));
    db::Dataset ds(m_conn.get());
    ds.setSql(QStringLiteral("select F_code from t_items where F_code like 's%'"));
    ds.open();
    QVERIFY(eqtest::stopPostgres());
    // While the server is down, the open throws and leaves the dataset closed.
    QVERIFY_THROWS_EXCEPTION(db::DbError, ds.open());
    QVERIFY(!ds.isOpen());
    QVERIFY_THROWS_EXCEPTION(db::DbError, insertItem(QStringLiteral("s2"), QStringLiteral("b"), 1));
    QVERIFY(eqtest::startPostgres());
    // After the restart the same dataset opens again; only s1 starts with s, since the batch codes
    // start with before.
    ds.open();
    QCOMPARE(ds.recordCount(), 1);
    insertItem(QStringLiteral("s2"), QStringLiteral("b"), 1);
    ds.open();
    // The insert of s2 that failed during the outage is repeated and now succeeds, giving 2 rows.
    QCOMPARE(ds.recordCount(), 2);
    EQ_NO_DB_ERROR(insertBatch(QStringLiteral("after")));
    ds.setSql(QStringLiteral("select count(*) from t_items where F_code like 'after%'"));
    ds.open();
    // The whole batch after the restart went in, all 1000 rows.
    QCOMPARE(ds.field(0).asInteger(), 1000);
}

// The rows arrive one by one: a statement that fails after its first rows still fails as a
// whole and leaves the connection ready for the next; of several statements the last one's
// rows are the result.
void TstDataset::streamedResultsOnPostgres()
{
    if (!eqtest::usingPostgres())
        QSKIP("several statements in one text and generate_series are PostgreSQL's");
    db::RowStore rows;
    QVERIFY_THROWS_EXCEPTION(
        db::DbError,
        m_conn->fetch(QStringLiteral("select 10 / (x - 3) from generate_series(1, 5) x"), {},
                      rows));
    // The same RowStore is reused; only the rows of the last statement remain, 3 rows of columns b
    // and c.
    m_conn->fetch(
        QStringLiteral("select 1 as a; select x as b, 'y' as c from generate_series(1, 3) x"), {},
        rows);
    QCOMPARE(rows.rowCount(), 3);
    QCOMPARE(rows.columnCount(), 2);
    QCOMPARE(rows.fields().at(1).name, QStringLiteral("c"));
    // Row 2, the third, holds x = 3 in column 0.
    QCOMPARE(rows.integer(2, 0), 3);
    // An empty result still reports its one column.
    m_conn->fetch(QStringLiteral("select x from generate_series(1, 0) x"), {}, rows);
    QCOMPARE(rows.rowCount(), 0);
    QCOMPARE(rows.columnCount(), 1);
}

// Many rows through one insert: on a server several rows per statement, with the literals of the
// values tuple and each row's own values (quotes and all) kept; a missing value fails the call.
void TstDataset::insertRowsInBatches()
{
    QList<db::Params> rows;
    for (int i = 0; i < 2500; ++i) {
        db::Params p;
        // Codes are zero-padded to four digits, b0000 to b2499, within the 10-character F_code.
        p.set(QStringLiteral("code"), QStringLiteral("b%1").arg(i, 4, 10, QLatin1Char('0')));
        // The key Value matches the statement's :value without case; the values sum to 0.5 times 0
        // to 2499, which is 2499 times 2500 divided by 4.
        p.set(QStringLiteral("Value"), i * 0.5);
        rows.append(p);
    }
    // A quote, a comma and parentheses inside one row's value must not break the multi-row
    // statement the batch is built into.
    rows[7].set(QStringLiteral("code"), QStringLiteral("it's, (7)"));
    m_conn->insertRows(QStringLiteral("insert into t_items(F_code, F_name, F_value) "
                                      "values(:code, 'x:y', :value)"),
                       rows);
    db::Dataset ds(m_conn.get());
    ds.setSql(
        QStringLiteral("select count(*), sum(F_value), min(F_name), max(F_name) from t_items"));
    ds.open();
    QCOMPARE(ds.field(0).asInteger(), 2500);
    QCOMPARE(ds.field(1).asFloat(), 2499 * 2500 / 4.0);
    // The literal x:y is not taken for a parameter, so every row stores it as written and min and
    // max agree.
    QCOMPARE(ds.field(2).asString(), QStringLiteral("x:y"));
    QCOMPARE(ds.field(3).asString(), QStringLiteral("x:y"));
    ds.setSql(QStringLiteral("select F_value from t_items where F_code = 'it''s, (7)'"));
    ds.open();
    // Row 7's value is 7 times 0.5.
    QCOMPARE(ds.field(0).asFloat(), 3.5);
    // A batch of the same size of another statement is its own statement.
    m_conn->insertRows(QStringLiteral("insert into t_items(F_code, F_name, F_value) "
                                      "values(:code, 'other', :value)"),
                       rows.mid(0, 1000));
    ds.setSql(QStringLiteral("select count(*), sum(F_value) from t_items where F_name = 'other'"));
    ds.open();
    QCOMPARE(ds.field(0).asInteger(), 1000);
    // The first 1000 rows, values 0 to 499.5, sum to 999 times 1000 divided by 4.
    QCOMPARE(ds.field(1).asFloat(), 999 * 1000 / 4.0);

    rows.resize(3);
    // The third row has no values at all, so its :code and :value are missing and the whole call
    // throws.
    rows[2] = db::Params();
    QVERIFY_THROWS_EXCEPTION(
        db::DbError,
        m_conn->insertRows(
            QStringLiteral("insert into t_items(F_code, F_value) values(:code, :value)"), rows));
}
