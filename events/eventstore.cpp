/*
 * Holds, for each event kind, the table name and the insert and update statements, and writes one
 * event record through them in a single transaction on the query's connection. saveEvent picks the
 * statements by kind and binds the equipment code and name, then each named value of the record.
 * It runs an insert, or a guarded update when the row has a key. For a transfer with a non-empty
 * code, the equipment row is updated first, inside the same transaction.
 */
#include "eventstore.h"

#include "dataset.h"
#include "transaction.h"

using namespace Qt::StringLiterals;

namespace events {

namespace {

// The statements bind by parameter name, so the names in EventRecord::values must match their
// ":name" parameters; the table name goes only to the guarded update.
struct RecordStatements
{
    QString table;
    QString insertSql;
    QString updateSql;
};

// Maintenance and any kind not listed in the switch fall through to the maintenance statements.
const RecordStatements& statementsOf(EventKind kind)
{
    static const RecordStatements maintenance{
        u"t_WXrec"_s,
        u"Insert into t_WXrec(F_WXdate,F_WXtype,F_WXfactory,F_SETcode, F_SETname,F_memo1,"
        "F_XFdate,F_memo2,F_WXprice,F_STemp,F_PZemp,F_memo3, F_WXstatus ) Values(:WXdate,"
        ":WXtype,:WXfactory,:SETcode,:SETname,:memo1,:XFdate, :memo2,:WXprice,:STemp,:PZemp,"
        ":memo3,:WXstatus) "_s,
        u"Update t_WXrec Set F_WXdate = :WXdate,F_WXtype = :WXtype, F_WXfactory = :WXfactory,"
        "F_SETcode = :SETcode,F_SETname = :SETname, F_memo1 = :memo1,F_XFdate = :XFdate,"
        "F_memo2 = :memo2,F_WXprice = :WXprice, F_STemp = :STemp,F_PZemp = :PZemp,"
        "F_memo3 = :memo3,F_WXstatus = :WXstatus Where F_ID = :ID and F_Version = :F_Version"_s};
    static const RecordStatements transfer{
        u"t_DBrec"_s,
        u"Insert into t_DBrec(F_DBdate,F_PZemp,F_SETcode,F_SETname,F_memo1, F_OLDdept,"
        "F_OLDaddress,F_OLDemp,F_NewDept,F_NewAddress,F_NewEmp,F_memo2) Values(:DBdate,:PZemp,"
        ":SETcode,:SETname,:memo1,:OLDdept,:OLDaddress, :OLDemp,:NewDept,:NewAddress,:NewEmp,"
        ":Memo2) "_s,
        u"Update t_DBrec Set F_DBdate = :DBdate,F_PZemp = :PZemp,F_SETcode = :SETcode, "
        "F_SETname = :SETname,F_memo1 = :memo1,F_OLDdept = :OLDdept,F_OLDaddress = :OLDaddress, "
        "F_OLDemp = :OLDemp,F_NewDept = :NewDept,F_NewAddress = :NewAddress, F_NewEmp = :NewEmp,"
        "F_Memo2 = :Memo2 Where F_ID = :ID and F_Version = :F_Version"_s};
    static const RecordStatements acceptance{
        u"t_YSrec"_s,
        u"Insert into t_YSrec(F_YSdate,F_SETcode,F_SETname,F_OLDstatus, F_NewStatus,F_YSemp,"
        "F_Memo1) Values(:YSdate,:SETcode,:SETname,:OLDstatus,:NewStatus,:YSemp,:Memo1) "_s,
        u"Update t_YSrec Set F_YSdate = :YSdate,F_SETcode = :SETcode, F_SETname = :SETname,"
        "F_OLDstatus = :OLDstatus,F_NewStatus = :NewStatus, F_YSemp = :YSemp,F_Memo1 = :Memo1 "
        "Where F_ID = :ID and F_Version = :F_Version"_s};
    switch (kind) {
    case EventKind::Transfer: return transfer;
    case EventKind::Acceptance: return acceptance;
    case EventKind::Maintenance: break;
    }
    return maintenance;
}

// Updates every Sets row whose F_code equals the code, so rows that share a code all move
// together.
const QString MoveEquipmentSql =
    u"update Sets set F_USEdept = :USEdept,F_USEemp = :USEemp, F_address = :Address "
    "where F_code = :code"_s;

} // namespace

// A linear, case-insensitive scan: value("newdept") finds the pair stored as "NewDept". When a
// name repeats, the first pair wins, and no match gives a null QVariant.
QVariant EventRecord::value(const QString& name) const
{
    for (const auto& [key, value] : values) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

void saveEvent(db::Dataset& query, EventKind kind, const db::RowStamp& row,
               const EventRecord& record)
{
    const RecordStatements& statements = statementsOf(kind);
    db::runInTransaction(*query.connection(), [&] {
        // The transfer moves its equipment first: the move locks the equipment's row, so two
        // transfers of one piece of equipment queue there, and the one committed last also
        // writes its record last and the equipment shows the newest record's values. Imported
        // rows may share an empty code: it names no equipment, and none of them moves.
        if (kind == EventKind::Transfer && !record.setCode.isEmpty()) {
            query.prepare(MoveEquipmentSql);
            query.setParam(u"USEdept"_s, record.value(u"NewDept"_s));
            query.setParam(u"USEemp"_s, record.value(u"NewEmp"_s));
            query.setParam(u"Address"_s, record.value(u"NewAddress"_s));
            query.setParam(u"code"_s, record.setCode);
            query.execSql();
        }
        // A key of 0 means a new record. A key such as 17 selects the update, binds ID 17, and
        // runs through execGuarded with the row stamp, which reports a conflict when the row
        // changed since it was read.
        query.prepare(row.id != 0 ? statements.updateSql : statements.insertSql);
        // The code and name come from the record's own fields, not from values, and are bound
        // before the values loop.
        query.setParam(u"SETcode"_s, record.setCode);
        query.setParam(u"SETname"_s, record.setName);
        for (const auto& [name, value] : record.values)
            query.setParam(name, value);
        if (row.id != 0) {
            // ID is bound only for the update, since the insert statements have no :ID parameter.
            query.setParam(u"ID"_s, row.id);
            db::execGuarded(query, statements.table, row);
        } else {
            query.execSql();
        }
    });
}

} // namespace events
