#pragma once
// The datasets every template sees, whichever window runs it: the main window's equipment list
// and its detail queries, "frxDM" bound by the command before a run, and "frxDD", never bound.

#include <QPointer>

#include <array>

namespace db {
class Dataset;
}
namespace report {
class Report;
}

namespace reports {

/// The main window's queries under the user names "frxMain" and "frxDetail1" .. "frxDetail6".
struct MainWindowDatasets
{
    db::Dataset* main = nullptr;
    std::array<db::Dataset*, 6> details{};
};

/// Called by the main window once its queries exist.
void bindMainWindowDatasets(const MainWindowDatasets& datasets);

/// Closes the main window's event queries ("frxDetail4" .. "frxDetail6"), so that the next
/// template reading them opens them afresh and prints the records saved since the last run.
void closeEventDatasets();

/// Binds "frxDM" to the query until the next binding. The binding follows the query's life: once
/// the query is destroyed (its window closed), "frxDM" is unbound and yields no rows.
void bindDM(db::Dataset* query);
/// The query "frxDM" is bound to now; null when unbound.
db::Dataset* boundDM();

/// Registers every shared dataset with the report under its user name. Names whose query is
/// gone stay registered without rows, so a template reading them prints empty, without a note.
void registerSharedDatasets(report::Report& report);

} // namespace reports
