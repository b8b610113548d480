/*
 * Tests the functions that write equipment rows and their details: insert, update and delete on
 * SETs, accessories in t_setREC, documents in t_fileREC, pictures in t_imageREC, and
 * changeEquipmentColumn over an open list. init opens a fresh data module in a temporary folder
 * for each test, and cleanup clears the global module pointer, any end request and the config
 * path. Updates and deletes take a RowStamp that stampOf builds from the row's current F_Version.
 * The checks read the tables back through LookupInt, LookupText and count. The failure tests break
 * a write on purpose and require a DbError, no open transaction afterwards, and no partial change
 * left behind.
 */
#include "tst_stores.h"

#include "appvalues.h"
#include "datamodule.h"
#include "dberror.h"
#include "detailstore.h"
#include "dmdata.h"
#include "endrequest.h"
#include "equipmentstore.h"
#include "picturestore.h"
#include "testdb.h"

#include <QTest>

using namespace Qt::StringLiterals;

TstStores::TstStores() = default;
TstStores::~TstStores() = default;

void TstStores::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    try {
        m_dm = eqtest::openDataModule(*m_dir);
    } catch (const db::DbError& e) {
        QFAIL(qPrintable(e.message()));
    }
}

void TstStores::cleanup()
{
    // The global pointer is cleared before the module it points to is destroyed.
    data::dmData = nullptr;
    m_dm.reset();
    app::ClearEndRequest();
    app::SetConfigPath(QString());
}

// QFAIL's bare return does not fit a function that returns a key, so the failure is recorded with
// qFail and 0 is returned. The name is built from the code, for example 设备P-1.
qint64 TstStores::addEquipment(const QString& code, qint64 linkKey)
{
    reg::EquipmentRecord record;
    record.code = code;
    record.name = u"设备"_s + code;
    try {
        return reg::insertEquipment(m_dm->QryPub, linkKey, record);
    } catch (const db::DbError& e) {
        QTest::qFail(qPrintable(e.message()), __FILE__, __LINE__);
        return 0;
    }
}

// Adds one accessory and one document under owner and one picture under pictureOwner. Two separate
// keys let deleteCascade tell details found by link key from pictures found by the row's own key.
void TstStores::addDetails(qint64 owner, qint64 pictureOwner)
{
    EQ_NO_DB_ERROR(reg::saveAccessory(m_dm->QryPub, {}, owner, {u"A"_s, u"配件"_s}));
    EQ_NO_DB_ERROR(
        reg::saveDocument(m_dm->QryPub, {}, owner, {u"2024-01-02"_s, u"手册"_s, {}, u"说明书"_s}));
    EQ_NO_DB_ERROR(
        reg::insertPicture(m_dm->QryPub, pictureOwner, u"正面"_s, u".jpg"_s, QByteArray("jpeg")));
}

// Pairs the id with the row's F_Version as read at call time.
db::RowStamp TstStores::stampOf(qint64 id)
{
    return {id,
            m_dm->LookupInt(u"select F_Version from SETs where F_ID = "_s + QString::number(id))};
}

// An empty where counts the whole table.
int TstStores::count(const QString& table, const QString& where)
{
    return int(m_dm->LookupInt(u"select count(*) from "_s + table
                               + (where.isEmpty() ? QString() : u" where "_s + where)));
}

void TstStores::insertKeepsLinkKey_data()
{
    QTest::addColumn<bool>("keyTaken");
    QTest::newRow("predicted key free") << false;
    QTest::newRow("another client took the predicted key") << true;
}

// The link key is the key the row really got, also when another client inserted in between.
void TstStores::insertKeepsLinkKey()
{
    QFETCH(bool, keyTaken);
    // If the largest F_ID is n, the predicted key is n+1. When OTHER takes n+1 first, P-1 gets
    // n+2, and both the returned key and F_cltID must be n+2, not the predicted n+1.
    const qint64 predicted = m_dm->LookupInt(u"select max(F_ID) as F_ID from SETs "_s) + 1;
    if (keyTaken)
        addEquipment(u"OTHER"_s, predicted);
    reg::EquipmentRecord record;
    record.code = u"P-1"_s;
    record.name = u"离心泵"_s;
    record.price = 12.5;
    record.useFlag = true;
    qint64 key = 0;
    EQ_NO_DB_ERROR(key = reg::insertEquipment(m_dm->QryPub, predicted, record));

    const qint64 id = m_dm->LookupInt(u"select F_ID from SETs where F_code = 'P-1'"_s);
    QCOMPARE(key, id);
    QCOMPARE(m_dm->LookupInt(u"select F_cltID from SETs where F_code = 'P-1'"_s), id);
    QCOMPARE(id == predicted, !keyTaken);
    QCOMPARE(m_dm->LookupText(u"select F_name from SETs where F_ID = "_s + QString::number(id)),
             u"离心泵"_s);
    // The insert leaves no transaction open.
    QVERIFY(!m_dm->ADOcnn.inTransaction());
}

void TstStores::updateEquipment()
{
    const qint64 id = addEquipment(u"P-1"_s, 0);
    reg::EquipmentRecord record;
    record.code = u"P-2"_s;
    record.name = u"新名"_s;
    record.useDept = u"车间/一组"_s;
    // Changes code and department in place: the link key stays the row's own id, and the table
    // still has one row.
    EQ_NO_DB_ERROR(reg::updateEquipment(m_dm->QryPub, stampOf(id), id, record));
    const QString where = u" from SETs where F_ID = "_s + QString::number(id);
    QCOMPARE(m_dm->LookupText(u"select F_code"_s + where), u"P-2"_s);
    QCOMPARE(m_dm->LookupText(u"select F_useDept"_s + where), u"车间/一组"_s);
    QCOMPARE(m_dm->LookupInt(u"select F_cltID"_s + where), id);
    QCOMPARE(count(u"SETs"_s), 1);
}

void TstStores::deleteCascade_data()
{
    QTest::addColumn<bool>("keyShared");
    QTest::newRow("own link key") << false;
    QTest::newRow("link key another record answers to") << true;
}

void TstStores::deleteCascade()
{
    QFETCH(bool, keyShared);
    const qint64 pump = addEquipment(u"P-1"_s, 0);
    const qint64 valve = addEquipment(u"V-1"_s, 0);
    // A record whose link key is another record's own key cannot tell its details from theirs.
    const qint64 owner = keyShared ? valve : pump;
    addDetails(owner, pump);
    // valve+1000 matches no row, so these details survive in both cases, as does the valve's
    // picture.
    addDetails(valve + 1000, valve);

    EQ_NO_DB_ERROR(reg::deleteEquipment(m_dm->QryPub, stampOf(pump), owner));

    QCOMPARE(count(u"SETs"_s), 1);
    QCOMPARE(count(u"t_imageREC"_s, u"F_mainID = "_s + QString::number(pump)), 0);
    QCOMPARE(count(u"t_imageREC"_s), 1);
    // Pictures go by the pump's own id in both cases. Accessory and document under the link key
    // are removed only when that key is not the valve's own id; with a shared key they stay (left
    // = 1).
    const int left = keyShared ? 1 : 0;
    QCOMPARE(count(u"t_setREC"_s, u"F_mainID = "_s + QString::number(owner)), left);
    QCOMPARE(count(u"t_fileREC"_s, u"F_mainID = "_s + QString::number(owner)), left);
    QCOMPARE(count(u"t_setREC"_s), left + 1);
}

// The last statement of the cascade fails: those before it are undone with it.
void TstStores::failedDeleteRollsBack()
{
    const qint64 pump = addEquipment(u"P-1"_s, 0);
    addDetails(pump, pump);
    const db::RowStamp row = stampOf(pump);
    // Renaming the picture table makes the cascade's picture delete fail.
    m_dm->ADOcnn.exec(u"alter table t_imageREC rename to t_imageREC_away"_s);
    QVERIFY_THROWS_EXCEPTION(db::DbError, reg::deleteEquipment(m_dm->QryPub, row, pump));
    QVERIFY(!m_dm->ADOcnn.inTransaction());
    m_dm->ADOcnn.exec(u"alter table t_imageREC_away rename to t_imageREC"_s);
    // Once the table is renamed back, the SETs row and every detail are still there, one of each.
    QCOMPARE(count(u"SETs"_s), 1);
    QCOMPARE(count(u"t_setREC"_s), 1);
    QCOMPARE(count(u"t_fileREC"_s), 1);
    QCOMPARE(count(u"t_imageREC"_s), 1);
}

void TstStores::detailRows()
{
    const qint64 pump = addEquipment(u"P-1"_s, 0);
    reg::AccessoryRecord accessory{
        u"A-1"_s, u"叶轮"_s, u"DN50"_s, u"个"_s, u"库房"_s, 2.5, 4, 10, u"  备注\n\n第二行"_s};
    EQ_NO_DB_ERROR(reg::saveAccessory(m_dm->QryPub, {}, pump, accessory));
    // The new row's id is the largest F_ID in t_setREC.
    const qint64 accessoryId = m_dm->LookupInt(u"select max(F_ID) from t_setREC"_s);
    accessory.name = u"新叶轮"_s;
    // A stamp with an id and owner 0 updates that row. F_mainID stays the pump's, so owner is not
    // rewritten on update.
    EQ_NO_DB_ERROR(reg::saveAccessory(m_dm->QryPub, {accessoryId, 0}, 0, accessory));
    QCOMPARE(count(u"t_setREC"_s), 1);
    QCOMPARE(m_dm->LookupText(u"select F_name from t_setREC"_s), u"新叶轮"_s);
    QCOMPARE(m_dm->LookupInt(u"select F_mainID from t_setREC"_s), pump);
    // The memo's leading spaces and blank line are stored unchanged.
    QCOMPARE(m_dm->LookupText(u"select F_memo1 from t_setREC"_s), accessory.memo1);

    reg::DocumentRecord document{u"2024-03-04"_s,      u"合同"_s, u"张三"_s, u"采购合同"_s,
                                 u"/srv/docs/a.pdf"_s, u"一"_s,   u"二"_s};
    EQ_NO_DB_ERROR(reg::saveDocument(m_dm->QryPub, {}, pump, document));
    const qint64 documentId = m_dm->LookupInt(u"select max(F_ID) from t_fileREC"_s);
    document.fileName = u"新合同"_s;
    // Documents follow the same rule: the update keeps the row count at one and the stored
    // address.
    EQ_NO_DB_ERROR(reg::saveDocument(m_dm->QryPub, {documentId, 0}, 0, document));
    QCOMPARE(count(u"t_fileREC"_s), 1);
    QCOMPARE(m_dm->LookupText(u"select F_fileName from t_fileREC"_s), u"新合同"_s);
    QCOMPARE(m_dm->LookupText(u"select F_address from t_fileREC"_s), u"/srv/docs/a.pdf"_s);
    QVERIFY(!m_dm->ADOcnn.inTransaction());
}

void TstStores::failedDetailSaveWritesNothing()
{
    const qint64 pump = addEquipment(u"P-1"_s, 0);
    // The columns hold 50 characters.
    const reg::AccessoryRecord tooLong{QString(51, u'长'), u"叶轮"_s};
    QVERIFY_THROWS_EXCEPTION(db::DbError, reg::saveAccessory(m_dm->QryPub, {}, pump, tooLong));
    QVERIFY(!m_dm->ADOcnn.inTransaction());
    QCOMPARE(count(u"t_setREC"_s), 0);
    // The connection is sound again for the next write.
    EQ_NO_DB_ERROR(reg::saveAccessory(m_dm->QryPub, {}, pump, {u"A-1"_s, u"叶轮"_s}));
    QCOMPARE(count(u"t_setREC"_s), 1);
}

// Rows are written one after another through the list, and the change stops at the first row
// that cannot be written: the rows after it are left alone.
void TstStores::bulkChangeStopsAtFailure()
{
    for (const QString& code : {u"A"_s, u"B"_s, u"C"_s})
        addEquipment(code, 0);
    db::Dataset& list = m_dm->QryTemp;
    QVERIFY(m_dm->OpenQuery(u"select * from SETs order by F_code"_s, list));
    // The list is ordered by F_code, so positions 0 and 2 are A and C, and B keeps its empty type.
    EQ_NO_DB_ERROR(reg::changeEquipmentColumn(list, {0, 2}, u"F_type"_s, u"泵类"_s));
    QCOMPARE(count(u"SETs"_s, u"F_type = '泵类'"_s), 2);
    QCOMPARE(m_dm->LookupText(u"select F_type from SETs where F_code = 'B'"_s), QString());

    const QString tooLong(300, u'长');
    // Row 1 (B) fails first, so row 2 (C) is never written and keeps 泵类.
    QVERIFY_THROWS_EXCEPTION(db::DbError,
                             reg::changeEquipmentColumn(list, {1, 2}, u"F_type"_s, tooLong));
    QCOMPARE(m_dm->LookupText(u"select F_type from SETs where F_code = 'C'"_s), u"泵类"_s);
    QVERIFY(!m_dm->ADOcnn.inTransaction());
}
