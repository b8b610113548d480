#pragma once
// The writes of the accessory and document editors: one t_setREC or t_fileREC row of an
// equipment record. No widgets here.

#include "rowversion.h"

#include <QDate>
#include <QString>

namespace db {
class Dataset;
}

namespace reg {

/// An accessory as its editor saves it: texts trimmed, remarks as typed.
struct AccessoryRecord
{
    QString code;
    QString name;
    QString spec;
    QString unit;
    QString address;
    double price = 0;
    double amount = 0;
    double totalPrice = 0;
    QString memo1;
};

/// A document as its editor saves it: texts trimmed, the date as "yyyy-MM-dd".
struct DocumentRecord
{
    QString fileDate = QDate::currentDate().toString(u"yyyy-MM-dd");
    QString fileType;
    QString empName;
    QString fileName;
    QString address;
    QString memo1;
    QString memo2;
};

/// Writes the accessory in one transaction on the query's connection: a new row filed under
/// `owner` (the equipment's link key) when the row's key is 0, else the update of that row,
/// which throws db::RecordConflict when another client wrote or deleted it since it was read.
/// Throws db::DbError; nothing is written then.
void saveAccessory(db::Dataset& query, const db::RowStamp& row, qint64 owner,
                   const AccessoryRecord& record);
/// The same for a document.
void saveDocument(db::Dataset& query, const db::RowStamp& row, qint64 owner,
                  const DocumentRecord& record);

} // namespace reg
