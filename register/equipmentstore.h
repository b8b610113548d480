#pragma once
// The writes behind the equipment commands: saving a record, deleting one with what is filed
// under it, and changing one column of chosen rows. No widgets here; the windows read their
// controls into these values and show the outcome.

#include "emptydate.h"
#include "rowversion.h"

#include <QDate>
#include <QList>
#include <QString>

namespace db {
class Dataset;
}

namespace reg {

/// An equipment record as the editor saves it: texts trimmed, dates as "yyyy-MM-dd". The dates
/// start unset (the empty date) for building and buying, today for the start of use and the
/// record, as in a new record of the editor.
struct EquipmentRecord
{
    QString code;
    QString name;
    QString jsCode;
    QString type;
    QString spec;
    QString factory;
    QString buildDate = widgets::EmptyDateText();
    QString buyDate = widgets::EmptyDateText();
    double amount = 0;
    double price = 0;
    QString unit;
    double originValue = 0;
    QString beginDate = QDate::currentDate().toString(u"yyyy-MM-dd");
    QString address;
    QString useDept;
    QString useStatus;
    QString memo1;
    QString useEmp;
    QString operEmp;
    QString memo2;
    QString editDate = QDate::currentDate().toString(u"yyyy-MM-dd");
    bool useFlag = false;
    double sz1 = 0;
    double totalPrice = 0;
};

/// Inserts the record in one transaction on the query's connection. `linkKey` goes into
/// F_cltID, the key its accessories and documents are filed under: the key the new row is
/// expected to receive. When the database hands out another one (another client took it
/// meanwhile), the link key follows the key the row really got. Returns the row's link key.
/// Throws db::DbError; nothing is written then.
qint64 insertEquipment(db::Dataset& query, qint64 linkKey, const EquipmentRecord& record);
/// Updates the row with the record and `linkKey` in one transaction, unless another client
/// wrote or deleted it since it was read: db::RecordConflict then, and nothing is written.
/// Throws db::DbError.
void updateEquipment(db::Dataset& query, const db::RowStamp& row, qint64 linkKey,
                     const EquipmentRecord& record);

/// Deletes the equipment in one transaction: its pictures, the row, and the accessories and
/// documents filed under `owner` (its link key, or its own key while that is 0). A key another
/// record also answers to cannot tell whose accessories and documents they are: those stay.
/// A row another client wrote or deleted since it was read throws db::RecordConflict.
/// Throws db::DbError; nothing is deleted then.
void deleteEquipment(db::Dataset& query, const db::RowStamp& row, qint64 owner);

/// Sets `column` to `value` in the list's rows at `positions`, one row after another through
/// the list, so the list shows the new values. Throws db::DbError at the first row that cannot
/// be written: the rows before it keep their new value, the rest are left alone.
void changeEquipmentColumn(db::Dataset& list, const QList<int>& positions, const QString& column,
                           const QString& value);

} // namespace reg
