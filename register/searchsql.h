#pragma once
// The statement of the advanced search, built from the criteria alone so that its exact text can
// be checked without the dialog.

#include <QDate>
#include <QString>

#include <optional>

namespace reg {

/// A date range of the advanced search. A bound counts only while the range is switched on.
struct SearchDateRange
{
    bool enabled = false;
    std::optional<QDate> from;
    std::optional<QDate> to;
};

/// Which equipment the use state lets through.
enum class UseState { All, InUse, Stopped };

/// What the advanced search asks for. Texts are used trimmed and only when not empty.
struct SearchCriteria
{
    QString code;       // begins with
    QString name;       // contains
    QString hostNumber; // F_JScode, begins with
    QString category;   // F_type path, contains
    QString spec;       // contains
    QString factory;    // contains
    QString address;    // contains
    QString department; // F_useDept path, begins with
    QString useStatus;  // begins with
    QString useEmp;     // begins with
    QString operEmp;    // begins with
    QString memo1;      // contains
    QString memo2;      // contains
    UseState useState = UseState::All;
    SearchDateRange purchase;   // F_buyDate
    SearchDateRange startOfUse; // F_beginDate
};

/// The complete statement over SETs, without ordering; every piece ends with a blank. "%" and
/// "_" in the texts keep their meaning as wildcards, quotes are doubled.
QString buildSearchSql(const SearchCriteria& criteria);

} // namespace reg
