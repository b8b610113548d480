#pragma once
// The writes of the maintenance, transfer and acceptance editors: one event record, and for a
// transfer the move of its equipment. No widgets here.

#include "eventkinds.h"
#include "rowversion.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

namespace db {
class Dataset;
}

namespace events {

/// An event record as its editor saves it: the code and name of the equipment it is held
/// against (trimmed) and the record statement's other parameters by name.
struct EventRecord
{
    QString setCode;
    QString setName;
    QList<std::pair<QString, QVariant>> values;

    /// The value of the parameter of this name; null when the record has none.
    QVariant value(const QString& name) const;
};

/// Writes the record of this kind in one transaction on the query's connection: an insert when
/// the row's key is 0, else the update of that row, which throws db::RecordConflict when another
/// client wrote or deleted it since it was read. A transfer also moves every equipment record
/// with its code to its new department, user and place (NewDept, NewEmp, NewAddress); an empty
/// code names no equipment and moves nothing. Throws db::DbError; nothing is written then.
void saveEvent(db::Dataset& query, EventKind kind, const db::RowStamp& row,
               const EventRecord& record);

} // namespace events
