/*
 * Writes equipment rows to SETs, each write inside one transaction on the dataset's connection.
 * Insert and update bind the same record fields through bindRecord, adding only F_cltID and, for
 * an update, F_ID. Update and delete go through the guarded helpers, which check the row's read
 * stamp. Delete also clears the t_setREC, t_fileREC and t_imageREC rows filed under the equipment.
 * changeEquipmentColumn instead edits the list's own rows one at a time.
 */
#include "equipmentstore.h"

#include "dataset.h"
#include "dberror.h"
#include "transaction.h"

using namespace Qt::StringLiterals;

namespace reg {

namespace {

// F_cltID is bound separately by insertEquipment; every other parameter comes from bindRecord.
const QString InsertSql =
    u"Insert into SETs(F_cltID,F_Code,F_Name,F_JScode,F_type, F_spec,F_factory,F_buildDate,"
    "F_buyDate,F_amount,F_price,F_unit, F_originValue,F_beginDate,F_address,F_useDept,"
    "F_useStatus,F_memo1, F_useEmp,F_OperEmp,F_memo2,F_EditDate,F_useFlag,F_SZ1,F_totalprice) "
    "Values(:cltID,:Code,:Name,:JScode,:Type,:spec,:Factory,:buildDate, :buyDate,:amount,:price,"
    ":unit,:OriginValue,:beginDate,:address, :useDept,:useStatus,:memo1,:UseEmp,:OperEmp,:memo2,"
    ":EditDate,:useFlag, :SZ1,:totalPrice) "_s;

// The F_Version condition makes the update touch no row once another client has changed the
// version since the read.
const QString UpdateSql =
    u"Update SETs Set F_cltID = :cltID,F_code = :code,F_name = :name, F_JScode = :JScode,"
    "F_Type = :Type,F_spec = :spec,F_Factory = :Factory, F_buildDate = :buildDate,"
    "F_buyDate = :buyDate,F_amount = :amount, F_price = :price,F_unit = :unit,"
    "F_OriginValue = :OriginValue, F_beginDate = :beginDate,F_address = :address,"
    "F_UseDept = :useDept, F_useStatus = :useStatus,F_memo1 = :memo1,F_useEmp = :useEmp,"
    "F_OperEmp = :OperEmp, F_memo2 = :memo2,F_editDate = :editDate,F_useFlag = :useFlag,"
    "F_SZ1 = :SZ1, F_totalPrice = :totalPrice Where F_ID = :ID and F_Version = :F_Version"_s;

// Prepares and executes a statement that binds no parameters and returns no rows.
void run(db::Dataset& query, const QString& sql)
{
    query.prepare(sql);
    query.execSql();
}

// Binds every record field except cltID and ID, which each statement binds itself.
void bindRecord(db::Dataset& q, const EquipmentRecord& r)
{
    q.setParam(u"Code"_s, r.code);
    q.setParam(u"Name"_s, r.name);
    q.setParam(u"JScode"_s, r.jsCode);
    q.setParam(u"Type"_s, r.type);
    q.setParam(u"spec"_s, r.spec);
    q.setParam(u"Factory"_s, r.factory);
    q.setParam(u"buildDate"_s, r.buildDate);
    q.setParam(u"buyDate"_s, r.buyDate);
    q.setParam(u"amount"_s, r.amount);
    q.setParam(u"price"_s, r.price);
    q.setParam(u"unit"_s, r.unit);
    q.setParam(u"OriginValue"_s, r.originValue);
    q.setParam(u"beginDate"_s, r.beginDate);
    q.setParam(u"address"_s, r.address);
    q.setParam(u"useDept"_s, r.useDept);
    q.setParam(u"useStatus"_s, r.useStatus);
    q.setParam(u"memo1"_s, r.memo1);
    q.setParam(u"UseEmp"_s, r.useEmp);
    q.setParam(u"OperEmp"_s, r.operEmp);
    q.setParam(u"memo2"_s, r.memo2);
    q.setParam(u"EditDate"_s, r.editDate);
    q.setParam(u"useFlag"_s, r.useFlag);
    q.setParam(u"SZ1"_s, r.sz1);
    q.setParam(u"totalPrice"_s, r.totalPrice);
}

} // namespace

qint64 insertEquipment(db::Dataset& query, qint64 linkKey, const EquipmentRecord& record)
{
    db::Connection& connection = *query.connection();
    // Starts as linkKey, so the value is defined before the transaction runs.
    qint64 key = linkKey;
    db::runInTransaction(connection, [&] {
        query.prepare(InsertSql);
        query.setParam(u"cltID"_s, linkKey);
        bindRecord(query, record);
        query.execSql();
        // Example: linkKey 41 expected, but another client took 41 and the row gets 42; F_cltID is
        // then rewritten to 42 and 42 is returned. When the row does get 41, no second statement
        // runs.
        key = connection.lastInsertId();
        if (key == linkKey)
            return;
        query.prepare(u"update SETs set F_cltID = :cltID where F_ID = :ID"_s);
        query.setParam(u"cltID"_s, key);
        query.setParam(u"ID"_s, key);
        query.execSql();
    });
    return key;
}

void updateEquipment(db::Dataset& query, const db::RowStamp& row, qint64 linkKey,
                     const EquipmentRecord& record)
{
    db::runInTransaction(*query.connection(), [&] {
        query.prepare(UpdateSql);
        query.setParam(u"cltID"_s, linkKey);
        bindRecord(query, record);
        query.setParam(u"ID"_s, row.id);
        db::execGuarded(query, u"SETs"_s, row);
    });
}

void deleteEquipment(db::Dataset& query, const db::RowStamp& row, qint64 owner)
{
    // Both keys go into the texts of the statements as numbers, so these statements bind no
    // parameters.
    const QString n = QString::number(owner);
    const QString own = QString::number(row.id);
    db::runInTransaction(*query.connection(), [&] {
        // The row first: a conflict ends the work before anything filed under it is touched.
        db::deleteGuarded(query, u"SETs"_s, row);
        // Example: owner 7 and row 9. Accessories and documents under 7 are deleted only when no
        // other SETs row has F_cltID 7 or F_ID 7. An owner of 0 or less skips that check and keeps
        // them.
        bool ownKey = owner > 0;
        if (ownKey) {
            query.prepare(u"select count(*) from SETs where (F_cltID = "_s + n + u" or F_ID = "_s
                          + n + u") and F_ID <> "_s + own + u" "_s);
            query.open();
            ownKey = query.field(0).asInteger() == 0;
        }
        if (ownKey) {
            run(query, u"delete from t_setREC where F_mainID = "_s + n + u" "_s);
            run(query, u"delete from t_fileREC where F_mainID = "_s + n + u" "_s);
        }
        // The pictures hang on the row's own key, not on the link key, and go in every case.
        run(query, u"delete from t_imageREC where F_mainID = "_s + own + u" "_s);
    });
}

void changeEquipmentColumn(db::Dataset& list, const QList<int>& positions, const QString& column,
                           const QString& value)
{
    // Rows are written in the order of the positions, each one posted before the next row is moved
    // to.
    for (int position : positions) {
        try {
            list.moveTo(position);
            list.edit();
            list.setValue(column, value);
            list.post();
        } catch (const db::DbError&) {
            // Cancelling takes the failed row out of edit mode before the error goes on, so the
            // list is not left half-edited.
            list.cancel();
            throw;
        }
    }
}

} // namespace reg
