/*
 * Tests the register's schema against a fresh database for each test. init opens m_conn on a new
 * database and cleanup closes it, so every test function starts from an empty database. Some
 * functions instead open their own Connection on freshDatabase settings, to run the set-up
 * program's prepareDatabase or the demo filler. The checks cover what the tables accept, the rows
 * seeding and upgrades leave, the row-version triggers, and the consistency of demo data.
 */
#include "tst_schema.h"

#include "corva.h"
#include "dataset.h"
#include "dberror.h"
#include "demodata.h"
#include "inifile.h"
#include "rowversion.h"
#include "schema.h"
#include "setup.h"
#include "testdb.h"
#include "transaction.h"

#include <QFile>
#include <QImage>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;
using db::ColumnType;

namespace {

void openQuery(const QString& sql, db::Dataset& query)
{
    // Any DbError from open propagates to the calling test.
    query.setSql(sql);
    query.open();
}

qint64 scalar(db::Connection& c, const QString& sql)
{
    db::Dataset q(&c);
    openQuery(sql, q);
    // Reads the first field of the row the dataset is on after opening, so it is meant for queries
    // returning one row, such as count(*).
    return q.field(0).asInteger();
}

QStringList column(db::Connection& c, const QString& sql)
{
    db::Dataset q(&c);
    openQuery(sql, q);
    QStringList out;
    // Collects the first column of every row, in the order the query returns them.
    for (q.first(); !q.eof(); q.next())
        out.append(q.field(0).asString());
    return out;
}

// One value of each column type that also reaches the column's limits.
QVariant sampleValue(const db::ColumnDef& c)
{
    switch (c.type) {
    // A Text value fills the column's full declared width with a Chinese character, so a column
    // that was narrower, or that counted bytes, would reject it. LongText gets 3000 characters.
    case ColumnType::Text: return QString(c.width, u'档');
    case ColumnType::LongText: return QString(3000, u'备');
    case ColumnType::Integer: return 42;
    case ColumnType::Float: return 12.5;
    case ColumnType::Bit: return 1;
    case ColumnType::DateTime: return QDate(2021, 3, 9);
    // The explicit length of 8 keeps both zero bytes; read as a C string, the literal would end at
    // its first byte.
    case ColumnType::Blob: return QByteArray("\x00\xff\x10jpeg\x00", 8);
    // Identity gets no sample value: the database assigns it, and the insert leaves such columns
    // out.
    case ColumnType::Identity: break;
    }
    return {};
}

QStringList rightCodes()
{
    QStringList codes;
    // Each pair is a group base and a count, so 100 gives 101 to 106 and 500 gives 501 to 505.
    // That makes 6+10+11+4+5 = 36 codes, all three digits long, so text order matches numeric
    // order.
    for (const auto& [group, last] : {std::pair{100, 6}, {200, 10}, {300, 11}, {400, 4}, {500, 5}})
        for (int i = 1; i <= last; ++i)
            codes.append(QString::number(group + i));
    return codes;
}

} // namespace

void TstSchema::init()
{
    QVERIFY(m_dir.isValid());
    // Every test gets its own database. m_dir is shared, but freshDatabase numbers each SQLite
    // file anew.
    m_conn = eqtest::openFreshDatabase(m_dir);
}

void TstSchema::cleanup()
{
    m_conn.reset();
}

void TstSchema::everyTableTakesItsColumns_data()
{
    QTest::addColumn<QString>("table");
    // One data row per table in registerTables, named after the table.
    for (const db::TableDef& t : data::registerTables())
        QTest::newRow(qPrintable(t.name)) << t.name;
}

void TstSchema::everyTableTakesItsColumns()
{
    QFETCH(QString, table);
    data::createSchema(*m_conn);
    const db::TableDef& def = *data::findTable(table);

    QStringList names;
    QStringList placeholders;
    db::Params p;
    for (const db::ColumnDef& c : def.columns) {
        if (c.type == ColumnType::Identity)
            continue;
        names.append(c.name);
        // Placeholders are numbered ":v1", ":v2" and so on, and Params takes the name without the
        // colon, which mid(1) strips off.
        placeholders.append(u":v"_s + QString::number(names.size()));
        p.set(placeholders.last().mid(1), sampleValue(c));
    }
    m_conn->exec(
        u"insert into %1(%2) values(%3)"_s.arg(table, names.join(u','), placeholders.join(u',')),
        p);

    db::Dataset q(m_conn.get());
    openQuery(u"select * from "_s + table, q);
    QCOMPARE(q.recordCount(), 1);
    for (const db::ColumnDef& c : def.columns) {
        const db::Field f = q.field(c.name);
        const QVariant expected = sampleValue(c);
        switch (c.type) {
        // The row is the first one in a new table, so its identity value is 1.
        case ColumnType::Identity: QCOMPARE(f.asInteger(), 1); break;
        case ColumnType::Text:
        case ColumnType::LongText: QCOMPARE(f.asString(), expected.toString()); break;
        case ColumnType::Integer:
        case ColumnType::Bit: QCOMPARE(f.asInteger(), expected.toLongLong()); break;
        case ColumnType::Float: QCOMPARE(f.asFloat(), expected.toDouble()); break;
        // The date is read back as text and must come out as exactly "2021-03-09", the value of
        // QDate(2021, 3, 9).
        case ColumnType::DateTime: QCOMPARE(f.asString(), u"2021-03-09"_s); break;
        case ColumnType::Blob: QCOMPARE(f.asBytes(), expected.toByteArray()); break;
        }
    }
}

void TstSchema::textWidthEnforced_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("columnName");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("accepted");
    // For each column, one row sits exactly at the width and one goes a single character past it.
    QTest::newRow("equipment code 50") << u"SETs"_s << u"F_code"_s << 50 << true;
    QTest::newRow("equipment code 51") << u"SETs"_s << u"F_code"_s << 51 << false;
    QTest::newRow("address 10") << u"SysInfo"_s << u"F_Name"_s << 10 << true;
    QTest::newRow("address 11") << u"SysInfo"_s << u"F_Name"_s << 11 << false;
}

void TstSchema::textWidthEnforced()
{
    QFETCH(QString, table);
    QFETCH(QString, columnName);
    QFETCH(int, length);
    QFETCH(bool, accepted);
    data::createSchema(*m_conn);
    db::Params p;
    // Chinese characters: the limit counts characters, not bytes.
    p.set(u"v"_s, QString(length, u'址'));
    const QString insert = u"insert into %1(%2) values(:v)"_s.arg(table, columnName);
    // An over-long value must raise DbError rather than be cut short, so the table stays empty and
    // the count is 0.
    if (accepted)
        m_conn->exec(insert, p);
    else
        QVERIFY_THROWS_EXCEPTION(db::DbError, m_conn->exec(insert, p));
    QCOMPARE(scalar(*m_conn, u"select count(*) from "_s + table), accepted ? 1 : 0);
}

void TstSchema::namesAndTextIgnoreCase()
{
    data::createSchema(*m_conn);
    // The table is queried as OperList and T_wxREC and the columns as F_name and f_setcode, while
    // values match in another case. Names and text comparisons must ignore case on both backends.
    m_conn->exec(u"insert into OperList(F_Name) values('admin')"_s);
    QCOMPARE(column(*m_conn, u"select F_Name from OperList where F_name = 'ADMIN'"_s),
             QStringList{u"admin"_s});

    m_conn->exec(u"insert into t_WXrec(F_SETcode) values('SB-2020-0001')"_s);
    QCOMPARE(scalar(*m_conn, u"select count(*) from T_wxREC where f_setcode like 'sb-2020%'"_s), 1);

    // The quick search's pieces, as the list statement writes them.
    m_conn->exec(u"insert into SETs(F_code,F_name) values('SB-1','CNC数控车床')"_s);
    // isNull and like with a lower-case pattern must run on both backends and match the mixed-case
    // stored text.
    QCOMPARE(
        scalar(*m_conn, u"select count(*) from SETs where isNull(F_name,'') like '%cnc数控%'"_s),
        1);
    QCOMPARE(scalar(*m_conn, u"select count(*) from SETs where isNull(f_code,'') like 'sb-%'"_s),
             1);
}

void TstSchema::listIndexesCreatedAndUpgraded()
{
    // QSKIP ends the function as skipped on SQLite.
    if (m_conn->backend() != db::Backend::Postgres)
        QSKIP("the list's own indexes are PostgreSQL's");
    data::createSchema(*m_conn);
    data::addListIndexes(*m_conn);
    const QString names = u"select indexname from pg_indexes where tablename = 'sets' "
                          "and indexname in ('ix_sets_inuse_code','ix_sets_f_name_trgm') "
                          "order by indexname"_s;
    const QStringList both{u"ix_sets_f_name_trgm"_s, u"ix_sets_inuse_code"_s};
    QCOMPARE(column(*m_conn, names), both);
    // A register made before these indexes gets them at its next upgrade.
    m_conn->exec(u"drop index ix_sets_inuse_code"_s);
    m_conn->exec(u"drop index ix_sets_f_name_trgm"_s);
    // upgradeSchema must create both dropped indexes again.
    data::upgradeSchema(*m_conn);
    QCOMPARE(column(*m_conn, names), both);
}

void TstSchema::keysAndDefaults()
{
    data::createSchema(*m_conn);
    for (int i = 0; i < 3; ++i)
        m_conn->exec(u"insert into LogRec(F_EmpName) values('x')"_s);
    // Deleting the highest key, 3, does not free it: the next row gets 4, so keys are never
    // reused.
    m_conn->exec(u"delete from LogRec where F_ID = 3"_s);
    m_conn->exec(u"insert into LogRec(F_EmpName) values('y')"_s);
    QCOMPARE(scalar(*m_conn, u"select F_ID from LogRec where F_EmpName = 'y'"_s), 4);

    // Imported rows leave F_cltID out and are found afterwards by its default.
    m_conn->exec(u"insert into SETs(F_code) values('SB-1')"_s);
    // The default stores 0 as F_cltID when an insert leaves the column out.
    QCOMPARE(column(*m_conn, u"select F_cltID from SETs"_s), QStringList{u"0"_s});
}

void TstSchema::seedRows()
{
    data::createSchema(*m_conn);
    data::seedSchema(*m_conn);

    // Seeding leaves exactly one SysInfo row.
    QCOMPARE(scalar(*m_conn, u"select count(*) from SysInfo"_s), 1);

    // The flagged rights equal rightCodes, and the total count is also 36, so every Limits row has
    // F_flag = 1.
    QCOMPARE(column(*m_conn, u"select F_code from Limits where F_flag = 1 order by F_code"_s),
             rightCodes());
    QCOMPARE(scalar(*m_conn, u"select count(*) from Limits"_s), 36);
    QCOMPARE(column(*m_conn, u"select F_name from Limits where F_code in ('101','501') "
                             "order by F_code"_s),
             (QStringList{u"公司信息"_s, u"导入合同资料"_s}));

    const QStringList stored =
        column(*m_conn, u"select F_PassWord from OperList where F_Name = 'admin'"_s);
    QCOMPARE(stored.size(), 1);
    QVERIFY(!stored.first().isEmpty());
    // The admin's password is stored encoded, so the column is not empty, yet it decodes to the
    // empty password.
    QCOMPARE(corva::GetPass(stored.first()), QString());

    db::Dataset mapping(m_conn.get());
    openQuery(u"select S_Field, F_FieldName, F_Field from cfg_import "
              "where (F_tablename = 'sets')and(F_iFlag = 1) "_s,
              mapping);
    // Each of the 23 import mappings for sets must name a real SETs column and carry the same text
    // in F_Field and F_FieldName.
    QCOMPARE(mapping.recordCount(), 23);
    const db::TableDef& equipment = *data::findTable(u"SETs"_s);
    QHash<QString, QString> titles;
    for (mapping.first(); !mapping.eof(); mapping.next()) {
        const QString field = mapping.field(u"S_Field"_s).asString();
        const bool known = std::any_of(equipment.columns.begin(), equipment.columns.end(),
                                       [&](const db::ColumnDef& c) { return c.name == field; });
        QVERIFY2(known, qPrintable(field));
        QCOMPARE(mapping.field(u"F_Field"_s).asString(),
                 mapping.field(u"F_FieldName"_s).asString());
        titles.insert(field, mapping.field(u"F_FieldName"_s).asString());
    }
    QCOMPARE(titles.value(u"F_unit"_s), u"单位"_s);
    QCOMPARE(titles.value(u"F_OperEmp"_s), u"制单人员"_s);
    QCOMPARE(titles.value(u"F_SZ1"_s), u"其他费用"_s);
}

void TstSchema::registerTablesDetected()
{
    QVERIFY(!data::hasRegisterTables(*m_conn));
    // One table left over from a broken set-up counts as well.
    for (const QString& sql : m_conn->dialect().createTableSql(*data::findTable(u"LogRec"_s)))
        m_conn->exec(sql);
    QVERIFY(data::hasRegisterTables(*m_conn));
    // dropSchema removes the register even when only part of it exists.
    data::dropSchema(*m_conn);
    QVERIFY(!data::hasRegisterTables(*m_conn));
    data::createSchema(*m_conn);
    QVERIFY(data::hasRegisterTables(*m_conn));
}

void TstSchema::sqliteFileFromConfig_data()
{
    QTest::addColumn<QString>("configLines");
    QTest::addColumn<QString>("fileName");
    // With no Database key, a fixed default file name is used; a bare name gets ".db" appended; a
    // name with its own extension is kept. Only one row names a driver, so SQLite is also what a
    // missing driver gives.
    QTest::newRow("no key") << u"[DBconn]\n"_s << u"vaVEVezi.db"_s;
    QTest::newRow("bare name") << u"[DBconn]\ndriver=sqlite\nDatabase=Plant2\n"_s << u"Plant2.db"_s;
    QTest::newRow("own extension")
        << u"[DBconn]\nDatabase=register.sqlite\n"_s << u"register.sqlite"_s;
}

void TstSchema::sqliteFileFromConfig()
{
    QFETCH(QString, configLines);
    QFETCH(QString, fileName);
    QTemporaryDir folder;
    QFile file(folder.filePath(u"Config.ini"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(configLines.toUtf8());
    file.close();

    const auto settings = dbprep::settingsFromConfig(app::IniFile(file.fileName()));
    QVERIFY(settings);
    QCOMPARE(settings->backend, db::Backend::Sqlite);
    // The database file lies in the same folder as Config.ini.
    QCOMPARE(settings->database, folder.filePath(fileName));

    // The missing file is created, and the register set up in it.
    const dbprep::SetupOutcome outcome = dbprep::prepareDatabase(*settings, {});
    // Done, with the single seeded operator in OperList, shows the fresh file was set up in full.
    QCOMPARE(outcome.code, dbprep::Done);
    db::Connection c;
    c.open(*settings);
    QCOMPARE(scalar(c, u"select count(*) from OperList"_s), 1);
}

void TstSchema::existingTablesNeedForce()
{
    const db::ConnectionSettings settings = eqtest::freshDatabase(m_dir);
    QCOMPARE(dbprep::prepareDatabase(settings, {}).code, dbprep::Done);
    db::Connection c;
    c.open(settings);
    c.exec(u"insert into SETs(F_code) values('KEEP')"_s);

    // A second run on a register that already has tables is refused, points to --force, and leaves
    // both the user rows and the seeded rights alone.
    const dbprep::SetupOutcome refused = dbprep::prepareDatabase(settings, {});
    QCOMPARE(refused.code, dbprep::Refused);
    QVERIFY(refused.message.contains(u"--force"_s));
    QCOMPARE(scalar(c, u"select count(*) from SETs where F_code = 'KEEP'"_s), 1);
    QCOMPARE(scalar(c, u"select count(*) from Limits"_s), 36);

    dbprep::SetupOptions force;
    force.force = true;
    // With force the register is rebuilt: the kept equipment row is gone and Limits is seeded
    // again with 36 rows.
    QCOMPARE(dbprep::prepareDatabase(settings, force).code, dbprep::Done);
    QCOMPARE(scalar(c, u"select count(*) from SETs"_s), 0);
    QCOMPARE(scalar(c, u"select count(*) from Limits"_s), 36);
}

void TstSchema::moneyFormatsSeededAndUpgraded()
{
    const db::ConnectionSettings settings = eqtest::freshDatabase(m_dir);
    QCOMPARE(dbprep::prepareDatabase(settings, {}).code, dbprep::Done);
    db::Connection c;
    c.open(settings);
    // Each row reads "grid.field format", sorted so the comparison does not depend on table order.
    const auto formats = [&c] {
        QStringList rows = column(
            c, u"select F_name || '.' || F_fieldname || ' ' || F_displayFormat from cfg_Grid "
               "where F_fieldname in ('F_OriginValue','F_price','F_totalprice','F_WXprice')"_s);
        rows.sort();
        return rows;
    };
    const QStringList seeded{
        u"detail1.F_price #,##0.00"_s,       u"detail1.F_totalprice #,##0.00"_s,
        u"setmain.F_OriginValue #,##0.00"_s, u"setmain.F_price #,##0.00"_s,
        u"setmain.F_totalprice #,##0.00"_s,  u"wxdetailtj.F_WXprice #,##0.00"_s,
        u"wxrecgl.F_WXprice #,##0.00"_s,
    };
    QCOMPARE(formats(), seeded);

    // A register seeded by an earlier version, in which users shaped two columns themselves.
    c.exec(u"update cfg_Grid set F_displayFormat = '0.00' where F_fieldname = 'F_price'"_s);
    c.exec(u"update cfg_Grid set F_displayFormat = '0.000' "
           "where F_name = 'detail1' and F_fieldname = 'F_price'"_s);
    c.exec(u"update cfg_Grid set F_displayFormat = '0.00' "
           "where F_name = 'setmain' and F_fieldname = 'F_OriginValue'"_s);
    QStringList expected = seeded;
    expected.replaceInStrings(u"detail1.F_price #,##0.00"_s, u"detail1.F_price 0.000"_s);
    expected.replaceInStrings(u"setmain.F_OriginValue #,##0.00"_s, u"setmain.F_OriginValue 0.00"_s);
    // The set-up program upgrades a register it does not rebuild, as often as it runs.
    for (int run = 0; run < 2; ++run) {
        // The run is Refused because the tables exist, yet the format upgrade still applies, and a
        // second run gives the same formats.
        QCOMPARE(dbprep::prepareDatabase(settings, {}).code, dbprep::Refused);
        QCOMPARE(formats(), expected);
    }
}

// Whatever statement updates a guarded row moves its version: the stores' updates, the list's
// edits, the transfer's move, the renames of code lists and tree nodes, statements to come.
void TstSchema::rowVersionsMoveOnEveryUpdate()
{
    EQ_NO_DB_ERROR(data::createSchema(*m_conn));
    QStringList guarded;
    for (const db::TableDef& table : data::registerTables()) {
        if (!table.versioned)
            continue;
        guarded.append(table.name);
        const QString version = u"select F_Version from "_s + table.name;
        // Every versioned table takes an insert that names only F_memo1, and a new row starts at
        // version 0.
        EQ_NO_DB_ERROR(m_conn->exec(u"insert into "_s + table.name + u"(F_memo1) values('a')"_s));
        QCOMPARE(scalar(*m_conn, version), 0);
        EQ_NO_DB_ERROR(m_conn->exec(u"update "_s + table.name + u" set F_memo1 = 'b'"_s));
        QCOMPARE(scalar(*m_conn, version), 1);
        // An update that leaves every value as it was is a write all the same.
        qint64 changed = 0;
        EQ_NO_DB_ERROR(changed = m_conn->exec(u"update "_s + table.name + u" set F_memo1 = 'b'"_s));
        QCOMPARE(changed, 1); // the trigger's own write is not counted
        QCOMPARE(scalar(*m_conn, version), 2);
    }
    // Exactly these six tables are versioned, listed in the order registerTables gives them.
    QCOMPARE(guarded, (QStringList{u"SETs"_s, u"t_setREC"_s, u"t_fileREC"_s, u"t_wxREC"_s,
                                   u"t_dbREC"_s, u"t_ysREC"_s}));
}

// A register made before row versions gets them, with their triggers, from the upgrade; its
// rows start at version 0; a second upgrade changes nothing.
void TstSchema::upgradeAddsRowVersions()
{
    // The register is first built without F_Version columns and without versioning, all within one
    // transaction.
    EQ_NO_DB_ERROR(db::runInTransaction(*m_conn, [&] {
        // Each table is copied by value, so clearing versioned and removing the column leave the
        // real definitions untouched.
        for (db::TableDef table : data::registerTables()) {
            table.versioned = false;
            table.columns.removeIf(
                [](const db::ColumnDef& c) { return c.name == db::rowVersionColumn(); });
            for (const QString& statement : m_conn->dialect().createTableSql(table))
                m_conn->exec(statement);
        }
    }));
    EQ_NO_DB_ERROR(m_conn->exec(u"insert into SETs(F_code) values('SB-1')"_s));
    for (int run = 0; run < 2; ++run)
        EQ_NO_DB_ERROR(data::upgradeSchema(*m_conn));
    // The row inserted before the upgrade starts at 0, and the second upgrade did not move it.
    QCOMPARE(scalar(*m_conn, u"select F_Version from SETs"_s), 0);
    EQ_NO_DB_ERROR(m_conn->exec(u"update SETs set F_name = 'x'"_s));
    QCOMPARE(scalar(*m_conn, u"select F_Version from SETs"_s), 1);
    EQ_NO_DB_ERROR(m_conn->exec(u"insert into t_ysREC(F_memo1) values('a')"_s));
    EQ_NO_DB_ERROR(m_conn->exec(u"update t_ysREC set F_memo1 = 'b'"_s));
    QCOMPARE(scalar(*m_conn, u"select F_Version from t_ysREC"_s), 1);
}

// The sample's records are numbered on from the largest key; where the table's counter has
// moved past it, each record still ends up filed under its own key.
void TstSchema::demoKeysFollowAnAdvancedCounter()
{
    const db::ConnectionSettings settings = eqtest::freshDatabase(m_dir);
    db::Connection c;
    c.open(settings);
    EQ_NO_DB_ERROR(data::createSchema(c));
    EQ_NO_DB_ERROR(data::seedSchema(c));
    // Inserting and then deleting a row moves the key counter to 1 while SETs is empty. The demo's
    // first record therefore gets key 2 rather than 1, and F_cltID still equals F_ID on every row.
    EQ_NO_DB_ERROR(c.exec(u"insert into SETs(F_code) values('gone')"_s));
    EQ_NO_DB_ERROR(c.exec(u"delete from SETs"_s));
    dbprep::DemoData demo(20);
    // No pictures are made, so only the equipment keys are checked.
    demo.setPictureCount(0);
    EQ_NO_DB_ERROR(demo.fill(c));
    QCOMPARE(scalar(c, u"select min(F_ID) from SETs"_s), 2);
    QCOMPARE(scalar(c, u"select count(*) from SETs where F_cltID <> F_ID"_s), 0);
}

void TstSchema::demoRegisterIsConsistent()
{
    const db::ConnectionSettings settings = eqtest::freshDatabase(m_dir);
    dbprep::SetupOptions options;
    options.demo = true;
    options.count = 60;
    const dbprep::SetupOutcome outcome = dbprep::prepareDatabase(settings, options);
    QVERIFY2(outcome.code == dbprep::Done, qPrintable(outcome.message));
    db::Connection c;
    c.open(settings);

    // Every node's parent is stored, and its path is built from the names on the way down.
    QHash<QString, QSet<QString>> paths;
    // Both trees are checked the same way: equipment types under "type" and departments under
    // "depttype".
    for (const QString& flag : {u"type"_s, u"depttype"_s}) {
        db::Dataset nodes(&c);
        openQuery(u"select F_code, F_name, F_likecode from t_treecode where F_flag = '"_s + flag
                      + u"' order by F_code"_s,
                  nodes);
        QVERIFY(nodes.recordCount() >= 12);
        QHash<QString, QString> nameOf;
        int deepest = 0;
        for (nodes.first(); !nodes.eof(); nodes.next()) {
            const QString code = nodes.field(u"F_code"_s).asString();
            // Codes grow by three characters per level, so the 3-, 6- and 9-character prefixes of
            // a code are its ancestors. Ordering by F_code brings each parent before its children.
            QVERIFY2(!code.isEmpty() && code.size() % 3 == 0, qPrintable(code));
            nameOf.insert(code, nodes.field(u"F_name"_s).asString());
            QStringList names;
            for (qsizetype n = 3; n <= code.size(); n += 3) {
                QVERIFY2(nameOf.contains(code.left(n)), qPrintable(code));
                names.append(nameOf.value(code.left(n)));
            }
            // The expected path is two backslashes followed by the names from the root down,
            // joined by single backslashes.
            QCOMPARE(nodes.field(u"F_likecode"_s).asString(), u"\\\\"_s + names.join(u'\\'));
            paths[flag].insert(nodes.field(u"F_likecode"_s).asString());
            deepest = std::max(deepest, int(code.size() / 3));
        }
        // The deepest node has a 9-character code, which is three levels.
        QCOMPARE(deepest, 3);
    }

    QCOMPARE(scalar(c, u"select count(*) from SETs"_s), 60);
    // Every type and department stored on equipment must be one of the tree paths built above.
    for (const QString& type : column(c, u"select distinct F_type from SETs"_s))
        QVERIFY2(paths[u"type"_s].contains(type), qPrintable(type));
    for (const QString& dept : column(c, u"select distinct F_useDept from SETs"_s))
        QVERIFY2(paths[u"depttype"_s].contains(dept), qPrintable(dept));
    QCOMPARE(scalar(c, u"select count(*) from SETs where F_cltID <> F_ID"_s), 0);

    // The demo fills exactly these twelve code-list types.
    QCOMPARE(column(c, u"select distinct F_type from t_code order by F_type"_s),
             (QStringList{u"empname"_s, u"filetype"_s, u"operemp"_s, u"pzemp"_s, u"stemp"_s,
                          u"unit"_s, u"usedept"_s, u"useemp"_s, u"usestatus"_s, u"wxfactory"_s,
                          u"wxtype"_s, u"ysstatus"_s}));

    // Attached rows and events point at equipment that exists.
    for (const QString& table : {u"t_setREC"_s, u"t_fileREC"_s}) {
        // Attachment rows point to equipment through F_mainID = F_cltID, while event rows below
        // match on the pair of code and name.
        QVERIFY(scalar(c, u"select count(*) from "_s + table) > 0);
        QCOMPARE(scalar(c, u"select count(*) from "_s + table
                               + u" r where not exists (select 1 from SETs s "
                                 "where s.F_cltID = r.F_mainID)"_s),
                 0);
    }
    for (const QString& table : {u"t_wxREC"_s, u"t_dbREC"_s, u"t_ysREC"_s}) {
        QVERIFY(scalar(c, u"select count(*) from "_s + table) > 0);
        QCOMPARE(scalar(c, u"select count(*) from "_s + table
                               + u" e where not exists (select 1 from SETs s "
                                 "where s.F_code = e.F_SETcode and s.F_name = e.F_SETname)"_s),
                 0);
    }

    db::Dataset pictures(&c);
    openQuery(u"select i.F_SETimage, i.F_FileExt from t_imageREC i "
              "join SETs s on s.F_ID = i.F_mainID"_s,
              pictures);
    // The join keeps as many rows as the table holds, so every picture belongs to an existing
    // equipment row by F_ID.
    QCOMPARE(pictures.recordCount(), int(scalar(c, u"select count(*) from t_imageREC"_s)));
    QVERIFY(pictures.recordCount() > 0);
    for (pictures.first(); !pictures.eof(); pictures.next()) {
        QCOMPARE(pictures.field(u"F_FileExt"_s).asString(), u".jpg"_s);
        // Each stored blob must decode as an image.
        QVERIFY(!QImage::fromData(pictures.field(u"F_SETimage"_s).asBytes()).isNull());
    }
}
