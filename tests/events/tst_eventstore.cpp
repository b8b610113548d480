#include "tst_eventstore.h"

#include "dberror.h"
#include "dmdata.h"
#include "eventstore.h"
#include "testdb.h"

using namespace Qt::StringLiterals;
using events::EventKind;
using events::EventRecord;

namespace {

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

} // namespace

void TstEventStore::init()
{
    QVERIFY(m_fx.setUp());
}

void TstEventStore::cleanup()
{
    m_fx.tearDown();
}

void TstEventStore::recordsOfEachKind()
{
    db::Dataset& q = m_fx.dm().QryPub;
    const EventRecord repair{u"P-1"_s,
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
    EQ_NO_DB_ERROR(events::saveEvent(q, EventKind::Maintenance, 0, repair));
    EventRecord acceptance{u"V-2"_s,
                           u"闸阀"_s,
                           {{u"YSdate"_s, u"2024-02-03"_s},
                            {u"OLDstatus"_s, u"新"_s},
                            {u"NewStatus"_s, u"在用"_s},
                            {u"YSemp"_s, u"赵"_s},
                            {u"Memo1"_s, QString()}}};
    EQ_NO_DB_ERROR(events::saveEvent(q, EventKind::Acceptance, 0, acceptance));
    QCOMPARE(m_fx.text(u"select F_WXtype from t_WXrec"_s), u"大修"_s);
    QCOMPARE(m_fx.text(u"select F_NewStatus from t_YSrec"_s), u"在用"_s);

    const qint64 id = m_fx.dm().LookupInt(u"select F_ID from t_YSrec"_s);
    acceptance.values[2].second = u"报废"_s;
    EQ_NO_DB_ERROR(events::saveEvent(q, EventKind::Acceptance, id, acceptance));
    QCOMPARE(m_fx.count(u"t_YSrec"_s), 1);
    QCOMPARE(m_fx.text(u"select F_NewStatus from t_YSrec"_s), u"报废"_s);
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
    m_fx.dm().ExecSql(u"update SETs set F_code = '' where F_code = 'V-2'"_s);
    EQ_NO_DB_ERROR(events::saveEvent(m_fx.dm().QryPub, EventKind::Transfer, 0, transfer(code)));
    QCOMPARE(m_fx.count(u"t_DBrec"_s), 1);
    QCOMPARE(m_fx.text(u"select F_useDept from SETs where F_code = 'P-1'"_s), pumpDept);
    if (!code.isEmpty()) {
        QCOMPARE(m_fx.text(u"select F_useEmp from SETs where F_code = 'P-1'"_s), u"李"_s);
        QCOMPARE(m_fx.text(u"select F_address from SETs where F_code = 'P-1'"_s), u"二号楼"_s);
    }
    QCOMPARE(m_fx.text(u"select F_useDept from SETs where F_code = ''"_s), u"\\\\二车间"_s);
}

// The move runs after the record in the same transaction: when it fails, the record goes too.
void TstEventStore::failedMoveWritesNoRecord()
{
    m_fx.dm().ExecSql(u"alter table SETs rename to SETs_away"_s);
    QVERIFY_THROWS_EXCEPTION(db::DbError, events::saveEvent(m_fx.dm().QryPub, EventKind::Transfer,
                                                            0, transfer(u"P-1"_s)));
    QVERIFY(!m_fx.dm().ADOcnn.inTransaction());
    m_fx.dm().ExecSql(u"alter table SETs_away rename to SETs"_s);
    QCOMPARE(m_fx.count(u"t_DBrec"_s), 0);
}
