/*
 * Holds the fixed table of report templates and answers lookups on it: by run kind for the main
 * window, by file name and by command text. The table is a function-local static built on the
 * first call, so the entry pointers the lookups return stay valid for the rest of the program.
 * Templates load from the folder beside the program unless setTemplateFolder has stored a
 * non-empty override, which templatePath then uses for every entry.
 */
#include "catalogue.h"

#include <QCoreApplication>
#include <QDir>

namespace reports {

using namespace Qt::StringLiterals;

namespace {

// A function-local static holding the override; an empty text means no override is in force.
QString& folderOverride()
{
    static QString folder;
    return folder;
}

} // namespace

QString CatalogueEntry::pathFragment() const
{
    // Always backslash-separated, as in \Qr\frSetBq.fr3, whatever folder templateFolder returns.
    return u"\\Qr\\"_s + fileName;
}

const QList<CatalogueEntry>& catalogue()
{
    using enum Check;
    using enum Data;
    using enum RunKind;
    // Rebuilt on each call, but copied into the table only on the first one.
    const QStringList period{u"MemoDate"_s};
    // The order matters: mainWindowEntries keeps it, and the lookups below return the first match
    // in it.
    static const QList<CatalogueEntry> table{
        {u"frSetList.fr3"_s,
         u"设备档案列表"_s,
         {u"Action303"_s, u"报表管理器"_s},
         MainList,
         None,
         {},
         PreviewAndManagerDesign},
        {u"frSetBq.fr3"_s,
         u"设备标签"_s,
         {u"Action304"_s, u"报表管理器"_s},
         MainList,
         None,
         {},
         PreviewAndManagerDesign},
        {u"frSetDeptList.fr3"_s,
         u"设备部门统计表"_s,
         {u"Action305"_s, u"报表管理器"_s},
         MainList,
         ListByDept,
         {},
         PreviewAndManagerDesign},
        {u"frSetTypeList.fr3"_s,
         u"设备分类统计表"_s,
         {u"Action306"_s, u"报表管理器"_s},
         MainList,
         ListByCategory,
         {},
         PreviewAndManagerDesign},
        {u"frSetCard.fr3"_s,
         u"资产设备档案卡"_s,
         {u"Action307"_s, u"报表管理器"_s},
         MainList,
         None,
         {},
         PreviewAndManagerDesign},
        {u"frSetWXcard.fr3"_s,
         u"设备维修单"_s,
         {u"Action308"_s, u"报表管理器"_s},
         MainList,
         None,
         {},
         PreviewAndManagerDesign},
        {u"frSetDBcard.fr3"_s,
         u"设备调拨单"_s,
         {u"Action309"_s, u"报表管理器"_s},
         MainList,
         None,
         {},
         PreviewAndManagerDesign},
        {u"frSetYScard.fr3"_s,
         u"设备验收单"_s,
         {u"Action310"_s, u"报表管理器"_s},
         MainList,
         None,
         {},
         PreviewAndManagerDesign},
        {u"frSetRKcard.fr3"_s,
         u"设备入库单"_s,
         {u"Action311"_s, u"报表管理器"_s},
         MainList,
         None,
         {},
         PreviewAndManagerDesign},
        {u"frWXrecGL.fr3"_s,
         u"维修记录列表"_s,
         {u"维修记录登记: 打印, 设置"_s},
         WindowRows,
         WindowQuery,
         period,
         PreviewAndDesign},
        {u"frDBrecGL.fr3"_s,
         u"调拨记录列表"_s,
         {u"调拨记录登记: 打印, 设置"_s},
         WindowRows,
         WindowQuery,
         period,
         PreviewAndDesign},
        {u"frYSrecGL.fr3"_s,
         u"验收记录列表"_s,
         {u"验收记录登记: 打印, 设置"_s},
         WindowRows,
         WindowQuery,
         period,
         PreviewAndDesign},
        // The three work orders all print from the register's query, on its current record.
        {u"frSetWXcard1.fr3"_s,
         u"维修派工单据"_s,
         {u"维修记录登记: 维修派工单据"_s},
         WindowRows,
         WindowQuery,
         {},
         PreviewAndDesign},
        {u"frSetDBcard1.fr3"_s,
         u"调拨派工单据"_s,
         {u"调拨记录登记: 调拨派工单据"_s},
         WindowRows,
         WindowQuery,
         {},
         PreviewAndDesign},
        {u"frSetYScard1.fr3"_s,
         u"验收派工单据"_s,
         {u"验收记录登记: 验收派工单据"_s},
         WindowRows,
         WindowQuery,
         {},
         PreviewAndDesign},
        {u"frWXdetailTj.fr3"_s,
         u"维修记录统计"_s,
         {u"维修统计列表: 打印, 设置"_s},
         WindowRows,
         WindowQuery,
         period,
         PreviewAndDesign},
        {u"frDBdetailTj.fr3"_s,
         u"调拨记录统计"_s,
         {u"调拨统计列表: 打印, 设置"_s},
         WindowRows,
         WindowQuery,
         period,
         PreviewAndDesign},
        {u"frYSdetailTj.fr3"_s,
         u"验收记录统计"_s,
         {u"验收统计列表: 打印, 设置"_s},
         WindowRows,
         WindowQuery,
         period,
         PreviewAndDesign},
        // The analysis prints the groups its query holds.
        {u"frStatFx.fr3"_s,
         u"设备数据分析图"_s,
         {u"设备查询统计分析: 打印"_s},
         WindowRows,
         WindowQuery,
         {u"Memo1"_s, u"Memo2"_s},
         PreviewOnly},
    };
    return table;
}

QList<const CatalogueEntry*> mainWindowEntries()
{
    QList<const CatalogueEntry*> entries;
    // Every entry of run kind PreviewAndManagerDesign is taken, so a new entry of that kind joins
    // the main window's list at its place in the table.
    for (const CatalogueEntry& entry : catalogue()) {
        if (entry.run == RunKind::PreviewAndManagerDesign)
            entries.append(&entry);
    }
    return entries;
}

const CatalogueEntry* findEntry(const QString& fileName)
{
    for (const CatalogueEntry& entry : catalogue()) {
        // File names compare without regard to case: frwxrecgl.FR3 finds the frWXrecGL.fr3 entry.
        // The first match in table order wins.
        if (entry.fileName.compare(fileName, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

const CatalogueEntry* entryOfCommand(const QString& command)
{
    for (const CatalogueEntry& entry : catalogue()) {
        // The command must equal one of the entry's command texts exactly, with the same case:
        // Action305 finds the frSetDeptList.fr3 entry, while action305 finds nothing.
        if (entry.commands.contains(command))
            return &entry;
    }
    return nullptr;
}

QString templateFolder()
{
    // A non-empty override wins. The fallback asks QCoreApplication for the executable's folder,
    // so it needs an application object to exist.
    if (!folderOverride().isEmpty())
        return folderOverride();
    return QCoreApplication::applicationDirPath() + u"/Qr"_s;
}

void setTemplateFolder(const QString& folder)
{
    folderOverride() = folder;
}

QString templatePath(const CatalogueEntry& entry)
{
    // QDir::filePath joins the folder and the file name with a forward slash, unlike
    // pathFragment's backslashes.
    return QDir(templateFolder()).filePath(entry.fileName);
}

} // namespace reports
