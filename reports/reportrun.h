#pragma once
// Running a catalogue template: the preview run behind every print command and the design run
// behind every design command. The windows that print call these with their own query.

#include "catalogue.h"

#include <QList>
#include <QString>

class QWidget;

namespace db {
class Dataset;
}
namespace report {
class Report;
}

namespace reports {

/// A text put into the memo of that name before a print ("MemoDate", "Memo1", "Memo2").
struct MemoText
{
    QString name;
    QString text;
};

/// The steps every run shares: load the template (a missing file gives an empty report), fill
/// the memo texts the entry names (a memo the template lacks is skipped), bind "frxDM" to `dm`
/// when given, and register the shared datasets.
void loadForRun(report::Report& report, const CatalogueEntry& entry, db::Dataset* dm,
                const QList<MemoText>& memos);

/// The print of a register, statistics list or analysis window: nothing, silently, while
/// `query` has no rows; otherwise "frxDM" := `query` (as it stands, on its current row), the
/// memo texts, and the preview, modal over `owner`. True when the preview ran.
bool runTemplate(const CatalogueEntry& entry, QWidget* owner, db::Dataset* query,
                 const QList<MemoText>& memos = {});
/// The design of such a window's template: "frxDM" := `query`, then the designer, which saves
/// back to the template file. Needs no rows and fills no memo texts.
void designTemplate(const CatalogueEntry& entry, QWidget* owner, db::Dataset* query);

/// What the main window hands to its template runs.
struct MainWindowContext
{
    QWidget* owner = nullptr;
    const db::Dataset* list = nullptr; // the equipment list the print menu checks for rows
    QString listSql;                   // its last quick-filter statement, without ordering
};

/// The ordered statement of the department or category list.
QString orderedListSql(const CatalogueEntry& entry, const QString& listSql);

/// A print command of the main window or the report manager's "预览": nothing while the
/// equipment list is empty; the department and category lists first open the data module's
/// QryMain on their statement and bind "frxDM" to it.
bool printMainEntry(const CatalogueEntry& entry, const MainWindowContext& main);
/// The report manager's "设计": as the print, without the check.
void designMainEntry(const CatalogueEntry& entry, const MainWindowContext& main);

} // namespace reports
