#pragma once
// The statements of the event registers and statistics lists, built from filter values alone.

#include "eventkinds.h"

#include <QDate>
#include <QMap>
#include <QString>

#include <optional>

namespace events {

/// What a register's search bar and list page stand for.
struct RegisterFilter
{
    std::optional<QDate> fromDate; // set while its box is ticked
    std::optional<QDate> toDate;
    int searchColumn = -1;            // index in the register's search columns; -1 for none chosen
    QString searchText;               // trimmed here
    int listType = -1;                // index in the register's list types
    std::optional<QString> listValue; // a value of the list page; none for "全部"
};

/// The register's list statement, in entry order ("order by F_ID").
QString registerListSql(EventKind kind, const RegisterFilter& filter);

/// The statistics list's statement. `values` holds, by the criterion's control name, the text of
/// each criterion: a date criterion only while ticked ("yyyy-MM-dd"), text as typed (trimmed
/// here; blank text is no criterion).
QString statisticsListSql(EventKind kind, const QMap<QString, QString>& values);

/// The text a date takes in a statement.
QString sqlDate(const QDate& date);

} // namespace events
