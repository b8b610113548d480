#pragma once
// The report templates the program runs: one row per template, with the commands that run it,
// the check before a print, the data it is given, the memo texts put into it and how it runs.

#include <QList>
#include <QString>
#include <QStringList>

namespace reports {

/// What must hold rows before a print runs (a design run never checks).
enum class Check {
    MainList,   // the main window's equipment list
    WindowRows, // the query of the window that prints (register, statistics list, analysis)
};

/// The data a run binds to "frxDM" before it loads the rows.
enum class Data {
    None,           // the template reads the main window's datasets as they stand
    ListByDept,     // the data module's QryMain on the main list statement by department
    ListByCategory, // the same by category
    WindowQuery,    // the printing window's query (positioned on its current row)
};

/// How the template is run.
enum class RunKind {
    PreviewAndManagerDesign, // printed from the main window, designed from the report manager
    PreviewAndDesign,        // the window offers a print and a design command
    PreviewOnly,
};

struct CatalogueEntry
{
    QString fileName;     // "frSetList.fr3", under the Qr folder beside the program
    QString caption;      // the entry as menus and the report manager show it
    QStringList commands; // the commands that run it, for the reader
    Check check;
    Data data;
    QStringList memos; // the memo objects the print fills: "MemoDate", "Memo1", "Memo2"
    RunKind run;

    /// "\Qr\frSetList.fr3": the path fragment after the program's folder.
    QString pathFragment() const;
};

/// Every template, the main window's nine first in the order of its print menu.
const QList<CatalogueEntry>& catalogue();
/// The nine entries of the main window and the report manager, in their order.
QList<const CatalogueEntry*> mainWindowEntries();
/// The entry of that file name ("frWXrecGL.fr3", without regard to case); null when none.
const CatalogueEntry* findEntry(const QString& fileName);
/// The entry a main-window command ("Action303" ... "Action311") runs; null when none.
const CatalogueEntry* entryOfCommand(const QString& command);

/// The folder the templates are read from: "Qr" beside the program unless set otherwise.
QString templateFolder();
/// Points the templates elsewhere (an empty text restores the folder beside the program).
void setTemplateFolder(const QString& folder);
/// The template file of an entry.
QString templatePath(const CatalogueEntry& entry);

} // namespace reports
