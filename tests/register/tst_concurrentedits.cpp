/*
 * Two connections to one temporary database act as two clients editing the same equipment,
 * accessory and document rows. A client that saves or deletes with a RowStamp read before the
 * other client changed or deleted the row must get RecordConflict. init creates one equipment with
 * one accessory and one document under it, plus the second connection and its dataset. cleanup
 * releases these in reverse order and clears the global data module and config path. RowKind gives
 * every kind of row the same save and remove calls, so each test runs once per kind.
 */
#include "tst_concurrentedits.h"

#include "appvalues.h"
#include "datamodule.h"
#include "dataset.h"
#include "detailstore.h"
#include "dmdata.h"
#include "endrequest.h"
#include "equipmentstore.h"
#include "rowversion.h"
#include "testdb.h"
#include "transaction.h"

#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using db::RecordConflict;
using db::RowStamp;

namespace {

/// One kind of guarded row: its table, the column a save writes, and the save itself.
struct RowKind
{
    QString table;
    QString column;
    std::function<void(db::Dataset&, const RowStamp&, const QString&)> save;
    // Deletes the row under the stamp. For accessories and documents it runs deleteGuarded inside
    // a transaction.
    std::function<void(db::Dataset&, const RowStamp&)> remove;
};

RowKind rowKind(const QString& name)
{
    // Any name other than equipment or accessory yields the document kind.
    if (name == u"equipment") {
        return {u"SETs"_s, u"F_name"_s,
                [](db::Dataset& q, const RowStamp& row, const QString& value) {
                    reg::EquipmentRecord r;
                    r.code = u"P-1"_s;
                    r.name = value;
                    // The stamp's id chooses the row, and the stamp guards the update.
                    reg::updateEquipment(q, row, row.id, r);
                },
                [](db::Dataset& q, const RowStamp& row) { reg::deleteEquipment(q, row, row.id); }};
    }
    // The table name is captured by value, so the lambda stays valid after rowKind returns.
    const auto remove = [table = name == u"accessory" ? u"t_setREC"_s : u"t_fileREC"_s](
                            db::Dataset& q, const RowStamp& row) {
        // The transaction uses the dataset's own connection, so each client deletes on its own
        // connection.
        db::runInTransaction(*q.connection(), [&] { db::deleteGuarded(q, table, row); });
    };
    if (name == u"accessory") {
        return {u"t_setREC"_s, u"F_name"_s,
                [](db::Dataset& q, const RowStamp& row, const QString& value) {
                    reg::saveAccessory(q, row, 0, {u"A-1"_s, value});
                },
                remove};
    }
    return {u"t_fileREC"_s, u"F_FileName"_s,
            [](db::Dataset& q, const RowStamp& row, const QString& value) {
                reg::DocumentRecord r;
                r.fileName = value;
                reg::saveDocument(q, row, 0, r);
            },
            remove};
}

void addKinds()
{
    QTest::addColumn<QString>("kind");
    // Gives each of the three kinds one data row; every _data slot here calls this.
    for (const char* kind : {"equipment", "accessory", "document"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

} // namespace

TstConcurrentEdits::TstConcurrentEdits() = default;
TstConcurrentEdits::~TstConcurrentEdits() = default;

void TstConcurrentEdits::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Store calls throw db::DbError, and the catch turns that into a failure carrying the message.
    try {
        m_dm = eqtest::openDataModule(*m_dir);
        reg::EquipmentRecord pump;
        pump.code = u"P-1"_s;
        pump.name = u"原名"_s;
        // The id returned here becomes the parent of the accessory and the document below.
        m_equipment = reg::insertEquipment(m_dm->QryPub, 0, pump);
        reg::saveAccessory(m_dm->QryPub, {}, m_equipment, {u"A-1"_s, u"原名"_s});
        reg::DocumentRecord document;
        document.fileName = u"原名"_s;
        reg::saveDocument(m_dm->QryPub, {}, m_equipment, document);
        // The second client connects with the same settings after the rows exist.
        m_other = std::make_unique<db::Connection>();
        m_other->open(m_dm->ADOcnn.settings());
        m_otherQuery = std::make_unique<db::Dataset>(m_other.get());
    } catch (const db::DbError& e) {
        QFAIL(qPrintable(e.message()));
    }
}

void TstConcurrentEdits::cleanup()
{
    // Each dataset is released before its connection, and the global dmData pointer is cleared
    // before the module it points to is destroyed.
    m_otherQuery.reset();
    m_other.reset();
    data::dmData = nullptr;
    m_dm.reset();
    app::ClearEndRequest();
    app::SetConfigPath(QString());
}

QString TstConcurrentEdits::valueOf(const QString& sql)
{
    db::Dataset q(m_other.get());
    q.setSql(sql);
    q.open();
    return q.isEmpty() ? u"<none>"_s : q.field(0).asString();
}

/// Both clients read the row as it is now.
static RowStamp readRow(db::Connection& connection, const QString& table)
{
    db::Dataset list(&connection);
    list.setSql(u"select * from "_s + table);
    list.open();
    // Each table holds only the row init made, so the stamp taken from the opened list is that
    // row's.
    return db::stampOf(list);
}

void TstConcurrentEdits::secondSaveRefused_data()
{
    addKinds();
}

void TstConcurrentEdits::secondSaveRefused()
{
    QFETCH(QString, kind);
    const RowKind k = rowKind(kind);
    RowStamp first;
    RowStamp second;
    EQ_NO_DB_ERROR(first = readRow(m_dm->ADOcnn, k.table));
    EQ_NO_DB_ERROR(second = readRow(*m_other, k.table));
    QCOMPARE(second.id, first.id);

    // The first client's save succeeds and moves the row on past the second client's stamp.
    EQ_NO_DB_ERROR(k.save(m_dm->QryPub, first, u"一号改"_s));
    try {
        // The second client still holds the stamp it read before the first save.
        k.save(*m_otherQuery, second, u"二号改"_s);
        QFAIL("the second client's save went through");
    } catch (const RecordConflict& e) {
        QCOMPARE(e.kind(), RecordConflict::Changed);
    }
    // The refused save leaves no transaction open on the second connection.
    QVERIFY(!m_other->inTransaction());
    const QString value = u"select "_s + k.column + u" from "_s + k.table;
    // The first client's value is still the stored one.
    QCOMPARE(valueOf(value), u"一号改"_s);

    // Read again, the second client's save goes through.
    EQ_NO_DB_ERROR(second = readRow(*m_other, k.table));
    EQ_NO_DB_ERROR(k.save(*m_otherQuery, second, u"二号改"_s));
    QCOMPARE(valueOf(value), u"二号改"_s);
}

void TstConcurrentEdits::deleteOfChangedRowRefused_data()
{
    addKinds();
}

void TstConcurrentEdits::deleteOfChangedRowRefused()
{
    QFETCH(QString, kind);
    const RowKind k = rowKind(kind);
    RowStamp first;
    RowStamp second;
    EQ_NO_DB_ERROR(first = readRow(m_dm->ADOcnn, k.table));
    EQ_NO_DB_ERROR(second = readRow(*m_other, k.table));
    EQ_NO_DB_ERROR(k.save(m_dm->QryPub, first, u"一号改"_s));
    try {
        // A delete with the stale stamp is refused as Changed, just as a save is.
        k.remove(*m_otherQuery, second);
        QFAIL("the second client deleted a row it had not seen as it is");
    } catch (const RecordConflict& e) {
        QCOMPARE(e.kind(), RecordConflict::Changed);
    }
    QCOMPARE(valueOf(u"select "_s + k.column + u" from "_s + k.table), u"一号改"_s);
    // Nothing filed under the equipment went with it.
    for (const QString& table : {u"SETs"_s, u"t_setREC"_s, u"t_fileREC"_s})
        QCOMPARE(valueOf(u"select count(*) from "_s + table), u"1"_s);
}

void TstConcurrentEdits::writesToDeletedRowRefused_data()
{
    addKinds();
}

void TstConcurrentEdits::writesToDeletedRowRefused()
{
    QFETCH(QString, kind);
    const RowKind k = rowKind(kind);
    RowStamp first;
    RowStamp second;
    EQ_NO_DB_ERROR(first = readRow(m_dm->ADOcnn, k.table));
    EQ_NO_DB_ERROR(second = readRow(*m_other, k.table));
    // The first client deletes the row both clients read.
    EQ_NO_DB_ERROR(k.remove(m_dm->QryPub, first));
    // Both a save and a delete from the stale stamp report Deleted rather than Changed.
    for (const bool deleting : {false, true}) {
        try {
            if (deleting)
                k.remove(*m_otherQuery, second);
            else
                k.save(*m_otherQuery, second, u"二号改"_s);
            QFAIL("the second client wrote a row that is gone");
        } catch (const RecordConflict& e) {
            QCOMPARE(e.kind(), RecordConflict::Deleted);
        }
    }
    // Nothing recreated the row.
    QCOMPARE(valueOf(u"select count(*) from "_s + k.table), u"0"_s);
}

// The bulk column change writes through the list, not the stores' update: it moves the version
// all the same, so an editor that read the row before it is refused.
void TstConcurrentEdits::bulkChangeMovesVersion()
{
    RowStamp second;
    // The stamp is taken before the bulk change.
    EQ_NO_DB_ERROR(second = readRow(*m_other, u"SETs"_s));
    db::Dataset list(&m_dm->ADOcnn);
    list.setSql(u"select * from SETs"_s);
    EQ_NO_DB_ERROR(list.open());
    // Changes F_useDept on row 0 of the list through the list itself.
    EQ_NO_DB_ERROR(reg::changeEquipmentColumn(list, {0}, u"F_useDept"_s, u"二车间"_s));
    QVERIFY_THROWS_EXCEPTION(RecordConflict,
                             rowKind(u"equipment"_s).save(*m_otherQuery, second, u"二号改"_s));
    QCOMPARE(valueOf(u"select F_useDept from SETs"_s), u"二车间"_s);
    // The refused save left the name as it was.
    QCOMPARE(valueOf(u"select F_name from SETs"_s), u"原名"_s);
}
