/*
 * SQL text and one write path for accessory and document rows. saveAccessory and saveDocument each
 * hand saveDetail their table's two statements and a lambda that binds the record's fields.
 * saveDetail runs in one transaction on the query's connection: a stamp with id 0 gives an insert
 * filed under the owner, any other id gives an update limited by F_ID and F_Version and run
 * through execGuarded.
 */
#include "detailstore.h"

#include "dataset.h"
#include "transaction.h"

#include <QVariant>

#include <functional>

using namespace Qt::StringLiterals;

namespace reg {

namespace {

// F_ID and F_Version are not in the insert; only mainID is bound outside the record's own fields.
const QString AccessoryInsertSql =
    u"Insert into T_setREC(F_mainID,F_code,F_name,F_spec,F_unit, F_address,F_price,F_amount,"
    "F_totalprice,F_memo1) Values(:mainID,:code,:name,:spec,:unit,:address,:price,:amount, "
    ":totalprice,:memo1) "_s;
// The WHERE on both key and version makes the update match no row once another client has changed
// or deleted it.
const QString AccessoryUpdateSql =
    u"Update T_setREC Set F_code = :code,F_name = :name, F_spec = :spec,F_unit = :unit,"
    "F_address = :address,F_price = :price, F_amount = :amount,F_totalPrice = :totalPrice,"
    "F_memo1 = :memo1 Where F_ID = :ID and F_Version = :F_Version"_s;

const QString DocumentInsertSql =
    u"Insert into T_fileREC(F_mainID,F_fileDate,F_fileType,F_empName, F_fileName,F_address,"
    "F_memo1,F_memo2) Values(:mainID,:fileDate,:fileType,:empName,:fileName,:Address,:memo1, "
    ":memo2) "_s;
const QString DocumentUpdateSql =
    u"Update T_fileREC Set F_fileDate = :fileDate,F_fileType = :fileType, "
    "F_empName = :empName,F_fileName = :fileName,F_address = :address, F_memo1 = :memo1,"
    "F_memo2 = :memo2 Where F_ID = :ID and F_Version = :F_Version"_s;

/// The insert of a row of `table` filed under `owner`, or the guarded update of `row`, with the
/// record's values bound by `bind`, in one transaction.
void saveDetail(db::Dataset& query, const QString& table, const db::RowStamp& row, qint64 owner,
                const QString& insertSql, const QString& updateSql,
                const std::function<void(db::Dataset&)>& bind)
{
    db::runInTransaction(*query.connection(), [&] {
        // Only here is the owner key used; an update keeps the row's F_mainID.
        if (row.id == 0) {
            query.prepare(insertSql);
            query.setParam(u"mainID"_s, owner);
            // The record's fields are bound after prepare, on the statement just prepared.
            bind(query);
            query.execSql();
            return;
        }
        query.prepare(updateSql);
        // F_Version is not bound here; execGuarded gets the table name and the whole stamp.
        query.setParam(u"ID"_s, row.id);
        bind(query);
        // Not execSql: this is the path that raises db::RecordConflict for a row changed or
        // deleted since it was read.
        db::execGuarded(query, table, row);
    });
}

} // namespace

void saveAccessory(db::Dataset& query, const db::RowStamp& row, qint64 owner,
                   const AccessoryRecord& record)
{
    saveDetail(query, u"t_setREC"_s, row, owner, AccessoryInsertSql, AccessoryUpdateSql,
               [&](db::Dataset& q) {
                   q.setParam(u"code"_s, record.code);
                   q.setParam(u"name"_s, record.name);
                   q.setParam(u"spec"_s, record.spec);
                   q.setParam(u"unit"_s, record.unit);
                   q.setParam(u"address"_s, record.address);
                   q.setParam(u"price"_s, record.price);
                   q.setParam(u"amount"_s, record.amount);
                   // Price, amount and total go in as the record holds them; no total is worked
                   // out here.
                   q.setParam(u"totalprice"_s, record.totalPrice);
                   q.setParam(u"memo1"_s, record.memo1);
               });
}

void saveDocument(db::Dataset& query, const db::RowStamp& row, qint64 owner,
                  const DocumentRecord& record)
{
    saveDetail(query, u"t_fileREC"_s, row, owner, DocumentInsertSql, DocumentUpdateSql,
               [&](db::Dataset& q) {
                   // The date goes in as the record's "yyyy-MM-dd" text.
                   q.setParam(u"fileDate"_s, record.fileDate);
                   q.setParam(u"fileType"_s, record.fileType);
                   q.setParam(u"empName"_s, record.empName);
                   q.setParam(u"fileName"_s, record.fileName);
                   q.setParam(u"address"_s, record.address);
                   q.setParam(u"memo1"_s, record.memo1);
                   q.setParam(u"memo2"_s, record.memo2);
               });
}

} // namespace reg
