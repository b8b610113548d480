/*
 * Drives the data module's query services (integer and text lookups, exec and delete, query
 * opening, pick lists, rights checks and the operation log) against a fresh database built for
 * each test by init. Every service catches database errors itself and reports them through shown
 * messages, so each test opens a ScriptedMessages to record them and compares the log with none or
 * exactly one expected error text. Setup rows go in through the connection directly, where a
 * failure throws instead of showing a message, and the results are read back through the services
 * or a Dataset.
 */
#include "tst_services.h"

#include "appvalues.h"
#include "connection.h"
#include "corva.h"
#include "dataset.h"
#include "dberror.h"
#include "dmdata.h"
#include "schema.h"
#include "scriptedmessages.h"
#include "sqlquote.h"
#include "testdb.h"

#include <QComboBox>
#include <QDateTime>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using corva::ScriptedMessages;
using corva::ShownMessage;

namespace {

// The error texts the services show; a data row names one of these, or leaves its message empty
// when no message may appear.
const QString DeleteFailed = QStringLiteral("删除操作失败，请检查数据连接... ");
const QString OperationFailed = QStringLiteral("操作失败，请检查数据连接... ");
const QString OpenFailed = QStringLiteral("打开操作失败，请检查数据连接... ");

// The messages a service is expected to show: none, or one error with the text.
QList<ShownMessage> errorMessages(const QString& text)
{
    // An empty text stands for a call that must show nothing, which is how the data tables mark
    // the successful rows.
    if (text.isEmpty())
        return {};
    return {ShownMessage{text, corva::Error}};
}

// The list is taken by value, so the caller's list keeps its order; results of a query without an
// order by are compared this way.
QStringList sorted(QStringList list)
{
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace

TstServices::TstServices() = default;
TstServices::~TstServices() = default;

void TstServices::init()
{
    // Replacing the pointer destroys the previous test's directory and its database file, so every
    // test starts from an empty schema.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_dm = std::make_unique<data::TdmData>();
    try {
        m_dm->ADOcnn.open(eqtest::freshDatabase(*m_dir));
        data::createSchema(m_dm->ADOcnn);
    } catch (const db::DbError& e) {
        // A setup failure surfaces as the backend's message rather than as an uncaught exception.
        QFAIL(qPrintable(e.message()));
    }
    // Marks the module as connected by hand, since the connection was opened directly on the
    // connection object rather than through a login path.
    m_dm->IsConnected = true;
    // The operator is global; clearing it keeps one test's login from leaking into the rights and
    // log checks of the next.
    app::CurrentOperator.clear();
}

void TstServices::cleanup()
{
    // The module and its open connection go first, while the database file is still there; the
    // directory itself is only replaced by the next init.
    m_dm.reset();
    app::CurrentOperator.clear();
}

// Rows get identity keys in insertion order on a fresh table, so three calls give F_ID 1, 2 and 3,
// which the data rows below rely on.
void TstServices::insertCode(const QString& type, const QString& name)
{
    db::Params p;
    p.set(QStringLiteral("type"), type);
    p.set(QStringLiteral("name"), name);
    m_dm->ADOcnn.exec(QStringLiteral("insert into t_code(F_type,F_name) values(:type,:name)"), p);
}

// Reads through a Dataset rather than LookupInt, so a failure throws at once and no message is
// added to a test's log.
qint64 TstServices::codeCount()
{
    db::Dataset q(&m_dm->ADOcnn);
    q.setSql(QStringLiteral("select count(*) from t_code"));
    q.open();
    return q.field(0).asInteger();
}

void TstServices::lookupInt_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<qint64>("expected");
    QTest::addColumn<QString>("message");

    // Rows a, b, c get F_ID 1, 2, 3, so the first column of the row named b is 2; the second
    // column is ignored.
    QTest::newRow("first column of the first row")
        << "select F_ID, F_name from t_code where F_name = 'b' " << qint64(2) << "";
    // All three rows inserted by lookupInt share this type, hence the count of 3.
    QTest::newRow("count") << "select count(*) from t_code where F_type = '状态' " << qint64(3)
                           << "";
    // An empty result and a NULL value both come back as 0, and neither shows a message.
    QTest::newRow("no row") << "select F_ID from t_code where F_name = 'none' " << qint64(0) << "";
    QTest::newRow("NULL") << "select max(F_ID) from t_code where F_name = 'none' " << qint64(0)
                          << "";
    // Broken statements and missing tables both return 0 and show the general failure text.
    QTest::newRow("syntax error") << "selec F_ID frm t_code " << qint64(0) << OperationFailed;
    QTest::newRow("missing table")
        << "select F_ID from NoSuchTable " << qint64(0) << OperationFailed;
}

void TstServices::lookupInt()
{
    QFETCH(QString, sql);
    QFETCH(qint64, expected);
    QFETCH(QString, message);
    for (const char* name : {"a", "b", "c"})
        insertCode(QStringLiteral("状态"), QString::fromLatin1(name));

    // Created after the setup rows, so only what LookupInt shows lands in its log.
    ScriptedMessages messages;
    QCOMPARE(m_dm->LookupInt(sql), expected);
    QCOMPARE(messages.log(), errorMessages(message));
}

void TstServices::lookupText_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("message");

    // The stored name carries a space on each side, and the service must return it without
    // trimming.
    QTest::newRow("text kept untrimmed") << "select F_name from t_code where F_ID = 1 "
                                         << " 在用 "
                                         << "";
    QTest::newRow("number as text") << "select F_ID from t_code where F_ID = 1 "
                                    << "1"
                                    << "";
    // Row 2 is inserted without a type in lookupText, so its F_type is NULL, which reads as an
    // empty string.
    QTest::newRow("NULL") << "select F_type from t_code where F_ID = 2 "
                          << ""
                          << "";
    QTest::newRow("no row") << "select F_name from t_code where F_ID = 99 "
                            << ""
                            << "";
    // The isNull call is rewritten for the backend in use, and the NULL type of row 2 gives the
    // fallback text.
    QTest::newRow("isNull translated") << "select isNull(F_type, '无') from t_code where F_ID = 2 "
                                       << "无"
                                       << "";
    // An incomplete where clause fails, returning an empty string with the general failure text.
    QTest::newRow("syntax error") << "select F_name from t_code where "
                                  << "" << OperationFailed;
}

void TstServices::lookupText()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QFETCH(QString, message);
    insertCode(QStringLiteral("状态"), QStringLiteral(" 在用 "));
    // Leaving F_type out makes row 2's type NULL for the NULL and isNull rows.
    m_dm->ADOcnn.exec(QStringLiteral("insert into t_code(F_name) values('无类型')"));

    ScriptedMessages messages;
    QCOMPARE(m_dm->LookupText(sql), expected);
    QCOMPARE(messages.log(), errorMessages(message));
}

void TstServices::execAndDelete_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("rowsLeft");
    QTest::addColumn<QString>("message");

    // Three rows are inserted first; deleting key 2 leaves two.
    QTest::newRow("existing row") << "t_code" << qint64(2) << true << qint64(2) << "";
    // The table name reaches the backend in another case and still names t_code.
    QTest::newRow("table name in other case") << "T_CODE" << qint64(1) << true << qint64(2) << "";
    // Deleting a key with no row counts as success and leaves all three rows.
    QTest::newRow("no such key") << "t_code" << qint64(42) << true << qint64(3) << "";
    // Only a failed statement returns false, and it shows the delete text rather than the general
    // one.
    QTest::newRow("missing table")
        << "NoSuchTable" << qint64(1) << false << qint64(3) << DeleteFailed;
}

void TstServices::execAndDelete()
{
    QFETCH(QString, table);
    QFETCH(qint64, id);
    QFETCH(bool, ok);
    QFETCH(qint64, rowsLeft);
    QFETCH(QString, message);

    ScriptedMessages messages;
    const QString insert = QStringLiteral("insert into t_code(F_type,F_name) values('t','n') ");
    for (int i = 0; i < 3; ++i)
        QVERIFY(m_dm->ExecSql(insert));
    // Successful ExecSql calls must show nothing, so the log is checked before the delete.
    QVERIFY(messages.log().isEmpty());

    QCOMPARE(m_dm->DeleteById(table, id), ok);
    QCOMPARE(messages.log(), errorMessages(message));
    QCOMPARE(codeCount(), rowsLeft);
    // Only when the delete reported success must the key be gone; a failure leaves the row count
    // as it was.
    if (ok)
        QCOMPARE(
            m_dm->LookupInt(QStringLiteral("select count(*) from t_code where F_ID = %1 ").arg(id)),
            qint64(0));

    // Clears the delete's message so the log below holds just the failing update's.
    messages.clear();
    // An update naming an unknown column makes ExecSql return false and show the general text, not
    // the delete text.
    QVERIFY(!m_dm->ExecSql(QStringLiteral("update t_code set F_nope = 1 ")));
    QCOMPARE(messages.log(), errorMessages(OperationFailed));
}

void TstServices::openQuery_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("message");

    // Two rows of type x are inserted by openQuery, so the list has 2 rows and type y has none.
    QTest::newRow("list") << "select * from t_code where (1=1) and F_type = 'x' " << true << 2
                          << "";
    QTest::newRow("empty list") << "select * from t_code where (1=1) and F_type = 'y' " << true << 0
                                << "";
    // The top clause is rewritten for the backend in use and still limits the result to one row.
    QTest::newRow("top translated")
        << "select top 1 * from t_code order by F_ID " << true << 1 << "";
    // A failure leaves the dataset closed with no rows and shows the open text.
    QTest::newRow("unknown column")
        << "select * from t_code where F_nope = 1 " << false << 0 << OpenFailed;
}

void TstServices::openQuery()
{
    QFETCH(QString, sql);
    QFETCH(bool, ok);
    QFETCH(int, rows);
    QFETCH(QString, message);
    insertCode(QStringLiteral("x"), QStringLiteral("1"));
    insertCode(QStringLiteral("x"), QStringLiteral("2"));

    // The dataset is already open on two rows, so the checks show OpenQuery replacing an open
    // query rather than filling a new one.
    db::Dataset query(&m_dm->ADOcnn);
    query.setSql(QStringLiteral("select * from t_code"));
    query.open();
    QCOMPARE(query.recordCount(), 2);

    ScriptedMessages messages;
    QCOMPARE(m_dm->OpenQuery(sql, query), ok);
    QCOMPARE(query.isOpen(), ok);
    QCOMPARE(query.recordCount(), rows);
    // The dataset keeps the statement it was given even when opening fails.
    QCOMPARE(query.sql(), sql);
    QCOMPARE(messages.log(), errorMessages(message));
}

void TstServices::fillPickList()
{
    // Rows A, NULL, blank and B with a trailing space, in that order of F_ID.
    for (const QString& name :
         {QStringLiteral("A"), QString(), QStringLiteral("  "), QStringLiteral("B ")})
        insertCode(QStringLiteral("状态"), name);
    const QString sql = QStringLiteral("select F_name from t_code where F_type = '状态' "
                                       "order by F_ID ");

    QComboBox list;
    // An editable box, so the typed text can be checked apart from the items.
    list.setEditable(true);
    list.addItems({QStringLiteral("old 1"), QStringLiteral("old 2")});
    list.setEditText(QStringLiteral("已输入"));

    ScriptedMessages messages;
    m_dm->FillPickList(sql, &list);
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items.append(list.itemText(i));
    // The old items are gone, the NULL and blank-only names are skipped, and the trailing space of
    // B stays.
    QCOMPARE(items, (QStringList{QStringLiteral("A"), QStringLiteral("B ")}));
    // Filling the items does not disturb the text the user had typed.
    QCOMPARE(list.currentText(), QStringLiteral("已输入"));
    QVERIFY(messages.log().isEmpty());

    // A failing query leaves the items from the last fill in place, the typed text untouched, and
    // shows the general text.
    m_dm->FillPickList(QStringLiteral("select F_nope from t_code "), &list);
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.itemText(1), QStringLiteral("B "));
    QCOMPARE(list.currentText(), QStringLiteral("已输入"));
    QCOMPARE(messages.log(), errorMessages(OperationFailed));
}

void TstServices::hasRight_data()
{
    QTest::addColumn<QString>("oper");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("expected");

    // Rights are granted by name: OperLimit links an operator to the name of a Limits row, and
    // code 101 is the row with that name.
    QTest::newRow("granted") << "张三"
                             << "101" << true;
    // The operator's one granted name belongs to code 101, so code 102 is refused.
    QTest::newRow("granted by name, other code") << "张三"
                                                 << "102" << false;
    // The name granted to this operator has no Limits row, so no code reaches it.
    QTest::newRow("right no longer in Limits") << "李四"
                                               << "101" << false;
    // The grant is stored for admin2 in lower case, and the upper-case operator still matches it.
    QTest::newRow("name compared without case") << "ADMIN2"
                                                << "101" << true;
    // Stored with a doubled quote in the insert below, so a quoted name must be matched as a
    // literal.
    QTest::newRow("operator with a quote") << "O'Brien"
                                           << "101" << true;
    // If the operator name were pasted into the query unquoted, this value would make the
    // condition always true; it must match no grant.
    QTest::newRow("quote must not widen the match") << "x' or '1'='1"
                                                    << "101" << false;
    // With no operator set, every right is refused.
    QTest::newRow("nobody logged in") << ""
                                      << "101" << false;
}

void TstServices::hasRight()
{
    QFETCH(QString, oper);
    QFETCH(QString, code);
    QFETCH(bool, expected);

    auto exec = [this](const QString& sql) { m_dm->ADOcnn.exec(sql); };
    exec(QStringLiteral("insert into Limits(F_code,F_name,F_flag) values('101','设备增加',0)"));
    exec(QStringLiteral("insert into Limits(F_code,F_name,F_flag) values('102','设备修改',0)"));
    exec(QStringLiteral("insert into OperLimit(F_OperName,F_lmtName) values('张三','设备增加')"));
    exec(QStringLiteral("insert into OperLimit(F_OperName,F_lmtName) values('李四','已撤销')"));
    exec(QStringLiteral("insert into OperLimit(F_OperName,F_lmtName) values('admin2','设备增加')"));
    exec(QStringLiteral(
        "insert into OperLimit(F_OperName,F_lmtName) values('O''Brien','设备增加')"));

    app::CurrentOperator = oper;
    ScriptedMessages messages;
    QCOMPARE(m_dm->HasRight(code), expected);
    // A refused right is an answer, not an error, so no message may appear in any row.
    QVERIFY(messages.log().isEmpty());
}

void TstServices::writeLog_data()
{
    QTest::addColumn<QString>("oper");
    QTest::addColumn<QString>("operation");

    // An empty operator is written as it is, for a login that failed before anyone was known.
    QTest::newRow("first login failed") << ""
                                        << "登录失败！";
    QTest::newRow("change of operator failed") << "张三"
                                               << "更换操作员失败！";
    QTest::newRow("quote in the name") << "O'Brien"
                                       << "更换操作员失败！";
}

void TstServices::writeLog()
{
    QFETCH(QString, oper);
    QFETCH(QString, operation);

    app::CurrentOperator = oper;
    ScriptedMessages messages;
    // The stored time has whole seconds only, so a one-second margin on either side keeps a
    // truncated time inside the window.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    m_dm->WriteLog(operation);
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    QVERIFY(messages.log().isEmpty());

    db::Dataset q(&m_dm->ADOcnn);
    q.setSql(QStringLiteral("select F_EmpName, F_OperType, F_OperDate, F_OperTime from LogRec"));
    q.open();
    // A fresh database has no log rows, so exactly one row must come from this call.
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(q.field(QStringLiteral("F_EmpName")).asString(), oper);
    QCOMPARE(q.field(QStringLiteral("F_OperType")).asString(), operation);
    const QString date = q.field(QStringLiteral("F_OperDate")).asString();
    const QString time = q.field(QStringLiteral("F_OperTime")).asString();
    // Date and time are stored as separate text columns in fixed formats, checked before they are
    // parsed.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d$")).match(date).hasMatch(),
             qPrintable(date));
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(time).hasMatch(),
             qPrintable(time));
    const QDateTime written =
        QDateTime::fromString(date + u' ' + time, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // A time that failed to parse gives an invalid QDateTime, which fails this range check along
    // with a wrong time.
    QVERIFY2(written >= before && written <= after, qPrintable(date + u' ' + time));
}

void TstServices::writeLogFailsSilently()
{
    // The table is dropped through the dialect's own statement, so the write below hits a missing
    // table on any backend.
    m_dm->ADOcnn.exec(m_dm->ADOcnn.dialect().dropTableSql(QStringLiteral("LogRec")));
    ScriptedMessages messages;
    // Writing the log must fail without showing anything.
    m_dm->WriteLog(QStringLiteral("登录失败！"));
    QVERIFY(messages.log().isEmpty());
    // QryTemp serves the next caller as if nothing had happened.
    QCOMPARE(m_dm->LookupText(QStringLiteral("select count(*) from t_code ")), QStringLiteral("0"));
    QVERIFY(messages.log().isEmpty());
}

void TstServices::hostileValues_data()
{
    QTest::addColumn<QString>("value");

    // Each value is quoted with sqlValue and then pasted into insert, select, count and update
    // statements in turn.
    QTest::newRow("single quote") << "O'Brien";
    QTest::newRow("only quotes") << "'''";
    QTest::newRow("statement after the literal") << "x'; delete from t_code; --";
    QTest::newRow("comment") << "a -- b";
    QTest::newRow("semicolon") << "a;b";
    QTest::newRow("backslash before quote") << "a\\'b";
    QTest::newRow("trailing backslash") << "C:\\数据\\";
    QTest::newRow("percent") << "100%";
    QTest::newRow("underscore") << "a_b";
    QTest::newRow("chinese and typographic quotes") << "“设备”‘台账’'";
    QTest::newRow("block comment") << "/* x */'";
}

void TstServices::hostileValues()
{
    QFETCH(QString, value);
    // A second row that must survive untouched if any value escaped its literal.
    insertCode(QStringLiteral("guard"), QStringLiteral("stays"));
    const QString quoted = db::sqlValue(value);

    ScriptedMessages messages;
    QVERIFY(m_dm->ExecSql(QStringLiteral("insert into t_code(F_type,F_name) values('hostile', '")
                          + quoted + QStringLiteral("') ")));
    // Reading back by the quoted value proves it was stored exactly and compares equal to itself.
    QCOMPARE(m_dm->LookupText(QStringLiteral("select F_name from t_code where F_name = '") + quoted
                              + QStringLiteral("' ")),
             value);
    // Exactly one row matches, so the value neither widened the condition nor matched the guard
    // row.
    QCOMPARE(m_dm->LookupInt(QStringLiteral("select count(*) from t_code where F_type = "
                                            "'hostile' and F_name = '")
                             + quoted + QStringLiteral("' ")),
             qint64(1));
    QVERIFY(m_dm->ExecSql(QStringLiteral("update t_code set F_type = 'moved' where F_name = '")
                          + quoted + QStringLiteral("' ")));
    QCOMPARE(m_dm->LookupInt(QStringLiteral("select count(*) from t_code where F_type = 'moved' ")),
             qint64(1));
    QVERIFY(messages.log().isEmpty());
    // Nothing but the one statement ran: the other row is there, untouched.
    QCOMPARE(codeCount(), qint64(2));
    QCOMPARE(m_dm->LookupText(QStringLiteral("select F_type from t_code where F_name = 'stays' ")),
             QStringLiteral("guard"));
}

void TstServices::likePatterns_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("matches");

    const QStringList none;
    // sqlValue only handles quotes, so a percent sign stays a wildcard and 100% also matches 1000.
    QTest::newRow("percent is a wildcard") << "100%" << QStringList{u"100%"_s, u"1000"_s};
    // The underscore stays a single-character wildcard, matching axb as well as a_b.
    QTest::newRow("underscore is one character") << "a_b" << QStringList{u"a_b"_s, u"axb"_s};
    // A backslash is not an escape character here; it matches only a backslash, so backxslash is
    // not found.
    QTest::newRow("backslash matches itself") << "back\\slash" << QStringList{u"back\\slash"_s};
    // In this pattern the backslash is a literal between two wildcards, so only the name holding a
    // backslash matches.
    QTest::newRow("backslash inside a pattern") << "%\\%" << QStringList{u"back\\slash"_s};
    QTest::newRow("quote in a prefix") << "O'B%" << QStringList{u"O'Brien"_s};
    QTest::newRow("chinese prefix") << "设备%" << QStringList{u"设备台账"_s};
    // The lower-case pattern finds the mixed-case name because text compares without case.
    QTest::newRow("without case") << "o'brien" << QStringList{u"O'Brien"_s};
    // The quote is kept as part of the pattern, and no name holds a quote followed by anything, so
    // nothing matches.
    QTest::newRow("nothing") << "x'%" << none;
}

void TstServices::likePatterns()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, matches);
    // All these names are ASCII, so fromUtf8 reads them as written; the backslash entry is one
    // backslash between back and slash.
    for (const char* name : {"100%", "1000", "a_b", "axb", "back\\slash", "backxslash", "O'Brien"})
        insertCode(QStringLiteral("like"), QString::fromUtf8(name));
    insertCode(QStringLiteral("like"), QStringLiteral("设备台账"));

    db::Dataset query(&m_dm->ADOcnn);
    ScriptedMessages messages;
    QVERIFY(m_dm->OpenQuery(QStringLiteral("select F_name from t_code where F_name like '")
                                + db::sqlValue(pattern) + QStringLiteral("' "),
                            query));
    QStringList found;
    for (query.first(); !query.eof(); query.next())
        found.append(query.field(0).asString());
    // The statement has no order by, so both sides are sorted before comparison.
    QCOMPARE(sorted(found), sorted(matches));
    QVERIFY(messages.log().isEmpty());
}

void TstServices::tooLongText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ok");

    // F_name of t_code holds 50 characters, counted as characters on every backend.
    QTest::newRow("50 letters") << QString(50, u'x') << true;
    // Width is counted in characters, so 50 Chinese characters fit just as 50 letters do.
    QTest::newRow("50 chinese characters") << QString(50, u'设') << true;
    // One character over the width must fail rather than be cut short.
    QTest::newRow("51 letters") << QString(51, u'x') << false;
    QTest::newRow("51 chinese characters") << QString(51, u'设') << false;
}

void TstServices::tooLongText()
{
    QFETCH(QString, name);
    QFETCH(bool, ok);

    ScriptedMessages messages;
    QCOMPARE(m_dm->ExecSql(QStringLiteral("insert into t_code(F_type,F_name) values('long','")
                           + db::sqlValue(name) + QStringLiteral("') ")),
             ok);
    // A refused value shows the general text, and a stored one shows nothing.
    QCOMPARE(messages.log(), errorMessages(ok ? QString() : OperationFailed));
    // A refused insert leaves no row, so the lookup finds nothing and returns an empty string.
    QCOMPARE(m_dm->LookupText(QStringLiteral("select F_name from t_code where F_type = 'long' ")),
             ok ? name : QString());
}

void TstServices::lostServer()
{
    // Stopping and starting the server is only possible on the PostgreSQL backend.
    if (!eqtest::usingPostgres())
        QSKIP("a lost server needs the PostgreSQL backend");
    insertCode(QStringLiteral("状态"), QStringLiteral("在用"));
    // A first log row written while the server is up, so the count after the restart must reach 2.
    m_dm->ADOcnn.exec(QStringLiteral("insert into LogRec(F_EmpName) values('before')"));

    QComboBox list;
    list.setEditable(true);
    list.addItem(QStringLiteral("在用"));
    db::Dataset query(&m_dm->ADOcnn);
    const QString count = QStringLiteral("select count(*) from t_code ");

    QVERIFY(eqtest::stopPostgres());
    // If a check below fails and leaves the function early, the guard still restarts the server
    // for the tests that follow.
    auto restart = qScopeGuard([] { eqtest::startPostgres(); });
    {
        ScriptedMessages messages;
        // Every service must return its empty or false result while the server is down, without
        // throwing.
        QVERIFY(!m_dm->DeleteById(QStringLiteral("t_code"), 1));
        QVERIFY(!m_dm->ExecSql(QStringLiteral("delete from t_code ")));
        QCOMPARE(m_dm->LookupText(count), QString());
        QCOMPARE(m_dm->LookupInt(count), qint64(0));
        QVERIFY(!m_dm->OpenQuery(count, query));
        QVERIFY(!query.isOpen());
        m_dm->FillPickList(QStringLiteral("select F_name from t_code "), &list);
        // The failed fill leaves the single item that was already in the box.
        QCOMPARE(list.count(), 1);
        // WriteLog fails silently, so it adds no entry; the seven expected messages come from the
        // other seven calls, in call order.
        m_dm->WriteLog(QStringLiteral("登录失败！"));
        app::CurrentOperator = QStringLiteral("张三");
        QVERIFY(!m_dm->HasRight(QStringLiteral("101")));
        // Delete shows the delete text, ExecSql and the two lookups the general text, OpenQuery
        // the open text, and the pick list and the rights check the general text.
        const QList<ShownMessage> expected = {
            {DeleteFailed, corva::Error},    {OperationFailed, corva::Error},
            {OperationFailed, corva::Error}, {OperationFailed, corva::Error},
            {OpenFailed, corva::Error},      {OperationFailed, corva::Error},
            {OperationFailed, corva::Error},
        };
        QCOMPARE(messages.log(), expected);
    }

    // Dismissed before the explicit start so the server is not started a second time when the
    // function ends.
    restart.dismiss();
    QVERIFY(eqtest::startPostgres());
    ScriptedMessages messages;
    // The delete while the server was down failed, so the one row inserted before is still there.
    QCOMPARE(m_dm->LookupInt(count), qint64(1));
    QVERIFY(m_dm->ExecSql(QStringLiteral("insert into t_code(F_type,F_name) values('x','y') ")));
    QVERIFY(m_dm->OpenQuery(count, query));
    QCOMPARE(query.field(0).asInteger(), qint64(2));
    m_dm->WriteLog(QStringLiteral("登录失败！"));
    // The log row written before the stop plus this one give 2, proving WriteLog works again after
    // the reconnect.
    QCOMPARE(m_dm->LookupInt(QStringLiteral("select count(*) from LogRec ")), qint64(2));
    QVERIFY(messages.log().isEmpty());
}
