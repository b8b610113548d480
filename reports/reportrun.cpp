/*
 * Runs catalogue templates for preview or design. loadForRun does the shared steps, and the public
 * entry points only choose what frxDM gets. Window commands pass their own query for WindowQuery
 * entries. Main-window commands close the event queries and, for department or category lists,
 * reopen the data module's QryMain on the ordered list statement. The print entry points return
 * false without running when their query has no rows; design runs skip that check.
 */
#include "reportrun.h"

#include "dataset.h"
#include "dmdata.h"
#include "report.h"
#include "reportdatasets.h"
#include "reportui.h"

namespace reports {

using namespace Qt::StringLiterals;

namespace {

bool hasRows(const db::Dataset* query)
{
    return query && query->isOpen() && !query->isEmpty();
}

// The query a main-window entry binds to "frxDM": the department or category list, opened now;
// null for the entries that read the main window's datasets as they stand.
db::Dataset* mainEntryData(const CatalogueEntry& entry, const QString& listSql)
{
    // This runs for every main-window entry, before the kind check, so each print rereads the
    // event queries.
    closeEventDatasets();
    if (entry.data != Data::ListByDept && entry.data != Data::ListByCategory)
        return nullptr;
    // A failing statement is reported by OpenQuery; the run goes on with the query closed.
    data::dmData->OpenQuery(orderedListSql(entry, listSql), data::dmData->QryMain);
    return &data::dmData->QryMain;
}

db::Dataset* windowData(const CatalogueEntry& entry, db::Dataset* query)
{
    return entry.data == Data::WindowQuery ? query : nullptr;
}

void preview(const CatalogueEntry& entry, QWidget* owner, db::Dataset* dm,
             const QList<MemoText>& memos)
{
    report::Report report;
    loadForRun(report, entry, dm, memos);
    reportui::showPreview(report, owner);
}

void design(const CatalogueEntry& entry, QWidget* owner, db::Dataset* dm)
{
    report::Report report;
    loadForRun(report, entry, dm, {});
    reportui::design(report, templatePath(entry), owner);
}

} // namespace

void loadForRun(report::Report& report, const CatalogueEntry& entry, db::Dataset* dm,
                const QList<MemoText>& memos)
{
    report.load(templatePath(entry));
    for (const MemoText& memo : memos) {
        if (entry.memos.contains(memo.name))
            report.setMemoText(memo.name, memo.text);
    }
    // With a null dm, frxDM keeps its earlier binding: an entry that binds nothing sees whatever
    // the last run bound, or no rows if that query is gone.
    if (dm)
        bindDM(dm);
    registerSharedDatasets(report);
}

bool runTemplate(const CatalogueEntry& entry, QWidget* owner, db::Dataset* query,
                 const QList<MemoText>& memos)
{
    if (!hasRows(query))
        return false;
    preview(entry, owner, windowData(entry, query), memos);
    return true;
}

void designTemplate(const CatalogueEntry& entry, QWidget* owner, db::Dataset* query)
{
    design(entry, owner, windowData(entry, query));
}

QString orderedListSql(const CatalogueEntry& entry, const QString& listSql)
{
    // The clause is appended directly to listSql, and every entry other than ListByDept gets the
    // F_type ordering.
    return listSql
           + (entry.data == Data::ListByDept ? u"order by F_useDept"_s : u"order by F_type"_s);
}

bool printMainEntry(const CatalogueEntry& entry, const MainWindowContext& main)
{
    if (!hasRows(main.list))
        return false;
    preview(entry, main.owner, mainEntryData(entry, main.listSql), {});
    return true;
}

void designMainEntry(const CatalogueEntry& entry, const MainWindowContext& main)
{
    design(entry, main.owner, mainEntryData(entry, main.listSql));
}

} // namespace reports
