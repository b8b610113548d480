/*
 * Exercises events::saveEvent against a test database that the fixture sets up again for each
 * test. It covers inserts and updates of the three kinds, the transfer's update of its equipment
 * row in SETs, the rollback when that update fails, and the version check that refuses a save or
 * delete based on a stale read. The transfer, repair and acceptance helpers build the records, and
 * withValue varies one field. readRow takes a RowStamp, so a second db::Connection can act as
 * another client. Several tests also assert that the connection is left outside a transaction.
 */
#include "tst_eventstore.h"

#include "dataset.h"
#include "dberror.h"
#include "dmdata.h"
#include "equipmentstore.h"
#include "eventstore.h"
#include "rowversion.h"
#include "testdb.h"

#include <QThread>

#include <thread>

using namespace Qt::StringLiterals;
using events::EventKind;
using events::EventRecord;

namespace {

// The saved record's NewDept, NewEmp and NewAddress are what the checks later find in the
// equipment row's F_useDept, F_useEmp and F_address.
EventRecord transfer(const QString& code)
{
    return {code,
            u"离心泵"_s,
            {{u"DBdate"_s, u"2024-05-06"_s},
             {u"PZemp"_s, u"王"_s},
             {u"memo1"_s, QString()},
             {u"OLDdept"_s, u"一车间"_s},
             {u"OLDaddress"_s, QString()},
             {u"OLDemp"_s, QString()},
             {u"NewDept"_s, u"三车间"_s},
             {u"NewAddress"_s, u"二号楼"_s},
             {u"NewEmp"_s, u"李"_s},
             {u"Memo2"_s, QString()}}};
}

// WXprice is given as a number rather than text, so a record's values are not all strings.
EventRecord repair()
{
    return {u"P-1"_s,
            u"离心泵"_s,
            {{u"WXdate"_s, u"2024-01-02"_s},
             {u"WXtype"_s, u"大修"_s},
             {u"WXfactory"_s, QString()},
             {u"memo1"_s, QString()},
             {u"XFdate"_s, u"1900-08-14"_s},
             {u"memo2"_s, QString()},
             {u"WXprice"_s, 120.5},
             {u"STemp"_s, QString()},
             {u"PZemp"_s, QString()},
             {u"memo3"_s, QString()},
             {u"WXstatus"_s, u"完好"_s}}};
}

EventRecord acceptance()
{
    return {u"V-2"_s,
            u"闸阀"_s,
            {{u"YSdate"_s, u"2024-02-03"_s},
             {u"OLDstatus"_s, u"新"_s},
             {u"NewStatus"_s, u"在用"_s},
             {u"YSemp"_s, u"赵"_s},
             {u"Memo1"_s, QString()}}};
}

// Replaces the value of each pair whose key equals name exactly, case included. A name that is not
// present returns the record unchanged.
EventRecord withValue(EventRecord record, const QString& name, const QString& value)
{
    for (auto& [key, v] : record.values) {
        if (key == name)
            v = value;
    }
    return record;
}

// Opens the statement on the given connection and takes the stamp of the row it is on after open.
// The tests pass that stamp to saveEvent and deleteGuarded as the version that was read.
db::RowStamp readRow(db::Connection& connection, const QString& sql)
{
    db::Dataset list(&connection);
    list.setSql(sql);
    list.open();
    return db::stampOf(list);
}

} // namespace

void TstEventStore::init()
{
    // A failed setUp stops the test here, before it touches the database.
    QVERIFY(m_fx.setUp());
}

void TstEventStore::cleanup()
{
    m_fx.tearDown();
}

void TstEventStore::recordsOfEachKind()
{
    db::Dataset& q = m_fx.dm().QryPub;
    // An empty stamp makes saveEvent insert a new record.
    EQ_NO_DB_ERROR(events::saveEvent(q, EventKind::Maintenance, {}, repair()));
    EventRecord acceptance = ::acceptance();
    EQ_NO_DB_ERROR(events::saveEvent(q, EventKind::Acceptance, {}, acceptance));
    QCOMPARE(m_fx.text(u"select F_WXtype from t_WXrec"_s), u"大修"_s);
    QCOMPARE(m_fx.text(u"select F_NewStatus from t_YSrec"_s), u"在用"_s);

    const qint64 id = m_fx.dm().LookupInt(u"select F_ID from t_YSrec"_s);
    // Index 2 is the NewStatus pair in acceptance().
    acceptance.values[2].second = u"报废"_s;
    // The stamp built from the looked-up id turns the save into an update of that row, so the
    // count stays at 1.
    EQ_NO_DB_ERROR(events::saveEvent(q, EventKind::Acceptance, {id, 0}, acceptance));
    QCOMPARE(m_fx.count(u"t_YSrec"_s), 1);
    QCOMPARE(m_fx.text(u"select F_NewStatus from t_YSrec"_s), u"报废"_s);
    // saveEvent must close its transaction after a successful save too.
    QVERIFY(!m_fx.dm().ADOcnn.inTransaction());
}

void TstEventStore::transferMovesEquipment_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("pumpDept");
    QTest::newRow("the equipment's code") << u"P-1"_s << u"三车间"_s;
    // Imported rows may share an empty code: none of them moves.
    QTest::newRow("no code") << QString() << u"\\\\一车间"_s;
}

void TstEventStore::transferMovesEquipment()
{
    QFETCH(QString, code);
    QFETCH(QString, pumpDept);
    // Gives V-2 an empty code, so the final check shows that no transfer, even one without a code,
    // touches that row.
    m_fx.dm().ExecSql(u"update SETs set F_code = '' where F_code = 'V-2'"_s);
    EQ_NO_DB_ERROR(events::saveEvent(m_fx.dm().QryPub, EventKind::Transfer, {}, transfer(code)));
    QCOMPARE(m_fx.count(u"t_DBrec"_s), 1);
    QCOMPARE(m_fx.text(u"select F_useDept from SETs where F_code = 'P-1'"_s), pumpDept);
    if (!code.isEmpty()) {
        QCOMPARE(m_fx.text(u"select F_useEmp from SETs where F_code = 'P-1'"_s), u"李"_s);
        QCOMPARE(m_fx.text(u"select F_address from SETs where F_code = 'P-1'"_s), u"二号楼"_s);
    }
    QCOMPARE(m_fx.text(u"select F_useDept from SETs where F_code = ''"_s), u"\\\\二车间"_s);
}

// The move and the record are one transaction: when the move fails, no record is written.
void TstEventStore::failedMoveWritesNoRecord()
{
    // With SETs renamed away, the equipment update inside saveEvent fails. The DbError must
    // propagate and the transaction must roll back. The table is restored before the count, which
    // proves no transfer row was kept.
    m_fx.dm().ExecSql(u"alter table SETs rename to SETs_away"_s);
    QVERIFY_THROWS_EXCEPTION(db::DbError, events::saveEvent(m_fx.dm().QryPub, EventKind::Transfer,
                                                            {}, transfer(u"P-1"_s)));
    QVERIFY(!m_fx.dm().ADOcnn.inTransaction());
    m_fx.dm().ExecSql(u"alter table SETs_away rename to SETs"_s);
    QCOMPARE(m_fx.count(u"t_DBrec"_s), 0);
}

void TstEventStore::secondSaveRefused_data()
{
    // The kind travels as an int, so this file needs no metatype for EventKind; it is cast back in
    // the test.
    QTest::addColumn<int>("kindNumber");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::newRow("maintenance") << int(EventKind::Maintenance) << u"t_WXrec"_s << u"WXtype"_s;
    QTest::newRow("transfer") << int(EventKind::Transfer) << u"t_DBrec"_s << u"NewEmp"_s;
    QTest::newRow("acceptance") << int(EventKind::Acceptance) << u"t_YSrec"_s << u"NewStatus"_s;
}

// Two clients with their own connections edit the same record: the second save is refused and
// the first's values stay; so is the delete of the record the first changed.
void TstEventStore::secondSaveRefused()
{
    QFETCH(int, kindNumber);
    const auto kind = EventKind(kindNumber);
    QFETCH(QString, table);
    QFETCH(QString, field);
    const EventRecord record = kind == EventKind::Maintenance ? repair()
                               : kind == EventKind::Transfer  ? transfer(u"P-1"_s)
                                                              : acceptance();
    db::Dataset& q = m_fx.dm().QryPub;
    EQ_NO_DB_ERROR(events::saveEvent(q, kind, {}, record));
    db::Connection other;
    // A second connection opened with the same settings acts as another client.
    EQ_NO_DB_ERROR(other.open(m_fx.dm().ADOcnn.settings()));
    db::Dataset otherQuery(&other);
    const QString all = u"select * from "_s + table;
    db::RowStamp first;
    db::RowStamp second;
    // Both clients read the row before either writes, so both stamps describe the same version.
    EQ_NO_DB_ERROR(first = readRow(m_fx.dm().ADOcnn, all));
    EQ_NO_DB_ERROR(second = readRow(other, all));

    // The first client's save with its stamp succeeds and changes the row, which makes second
    // stale.
    EQ_NO_DB_ERROR(events::saveEvent(q, kind, first, withValue(record, field, u"一号改"_s)));
    try {
        // This must throw RecordConflict of kind Changed; if it returns, QFAIL ends the test.
        events::saveEvent(otherQuery, kind, second, withValue(record, field, u"二号改"_s));
        QFAIL("the second client's save went through");
    } catch (const db::RecordConflict& e) {
        QCOMPARE(e.kind(), db::RecordConflict::Changed);
    }
    QVERIFY_THROWS_EXCEPTION(db::RecordConflict, db::deleteGuarded(otherQuery, table, second));
    // The field name gets an F_ prefix to form the column, for example WXtype becomes F_WXtype.
    QCOMPARE(m_fx.text(u"select F_"_s + field + u" from "_s + table), u"一号改"_s);
    QCOMPARE(m_fx.count(table), 1);
}

// The transfer's move of its equipment is a write of the equipment record: an editor that read
// the record before it is refused.
void TstEventStore::transferMovesEquipmentVersion()
{
    db::Connection other;
    EQ_NO_DB_ERROR(other.open(m_fx.dm().ADOcnn.settings()));
    db::Dataset otherQuery(&other);
    db::RowStamp read;
    // The other client reads P-1 before the transfer writes to it.
    EQ_NO_DB_ERROR(read = readRow(other, u"select * from SETs where F_code = 'P-1'"_s));
    EQ_NO_DB_ERROR(
        events::saveEvent(m_fx.dm().QryPub, EventKind::Transfer, {}, transfer(u"P-1"_s)));
    reg::EquipmentRecord edited;
    edited.code = u"P-1"_s;
    edited.name = u"离心泵"_s;
    edited.useDept = u"一车间"_s;
    // Saving with the stamp read before the transfer must be refused, and the department keeps the
    // transfer's value rather than the edited one.
    QVERIFY_THROWS_EXCEPTION(db::RecordConflict,
                             reg::updateEquipment(otherQuery, read, read.id, edited));
    QCOMPARE(m_fx.text(u"select F_useDept from SETs where F_code = 'P-1'"_s), u"三车间"_s);
}

// Two clients transfer one piece of equipment at once. The first one's record is written slowly
// (a trigger sleeps), so the second transfer starts and ends while the first is under way: the
// equipment must show the newest record's values, whichever committed when.
void TstEventStore::newestTransferShown()
{
    if (!eqtest::usingPostgres())
        QSKIP("needs a statement that can be made slow; SQLite runs one transaction at a time");
    db::Connection& c = m_fx.dm().ADOcnn;
    // The trigger sleeps half a second after inserting a row whose F_PZemp is 'slow', which keeps
    // that transaction open while the other thread saves.
    EQ_NO_DB_ERROR(c.exec(u"create function eq_slow_insert() returns trigger language plpgsql as "
                          "$$ begin if new.F_PZemp = 'slow' then perform pg_sleep(0.5); end if; "
                          "return new; end $$"_s));
    EQ_NO_DB_ERROR(c.exec(u"create trigger trg_slow after insert on t_dbREC for each row "
                          "execute function eq_slow_insert()"_s));
    const db::ConnectionSettings settings = c.settings();
    // Each call opens its own connection from the copied settings. Any DbError is stored as text,
    // because an exception escaping a std::thread calls std::terminate; the failure surfaces
    // through QCOMPARE on the main thread instead.
    const auto transferOn = [settings](const QString& by, const QString& dept, QString& error) {
        try {
            db::Connection connection;
            connection.open(settings);
            db::Dataset query(&connection);
            events::saveEvent(
                query, EventKind::Transfer, {},
                withValue(withValue(transfer(u"P-1"_s), u"PZemp"_s, by), u"NewDept"_s, dept));
        } catch (const db::DbError& e) {
            error = e.message();
        }
    };
    QString slowError;
    QString quickError;
    std::thread slow([&] { transferOn(u"slow"_s, u"慢"_s, slowError); });
    // 150 ms lets the slow transfer reach its sleeping insert, well inside the 500 ms sleep,
    // before the quick one starts.
    QThread::msleep(150);
    std::thread quick([&] { transferOn(u"quick"_s, u"快"_s, quickError); });
    // Both threads must finish before the checks, and before the captured error strings go out of
    // scope.
    slow.join();
    quick.join();
    QCOMPARE(slowError, QString());
    QCOMPARE(quickError, QString());
    // The newest record is the one with the highest F_ID. The equipment's department must equal
    // that record's F_NewDept, whichever of the two values that is and whichever transaction
    // committed last.
    QCOMPARE(m_fx.text(u"select F_useDept from SETs where F_code = 'P-1'"_s),
             m_fx.text(u"select F_NewDept from t_dbREC where F_ID = "
                       "(select max(F_ID) from t_dbREC)"_s));
}
