/*
 * Runs eqadmin's maintenance commands against the open data module. runCommand hands each
 * request.command to one helper, and each helper returns an Outcome made of a code, a text, report
 * lines and problem lines. Database failures are caught as db::DbError and turned by dbFailure
 * into a logged Failed outcome. Long steps run while a ProgressLine lives inside a scope, so its
 * display ends when that scope closes. Import checks every cell and, unless allowed, every
 * equipment code before calling InsertPreviewRows, so each of those failures returns before
 * anything is written.
 */
#include "admincommands.h"

#include "backupservice.h"
#include "dberror.h"
#include "dblog.h"
#include "dmdata.h"
#include "eventkinds.h"
#include "eventsql.h"
#include "gridexport.h"
#include "gridlayout.h"
#include "importcodecheck.h"
#include "importmapping.h"
#include "importpreview.h"
#include "listsql.h"
#include "maintenancelog.h"
#include "maintenanceops.h"
#include "progressline.h"
#include "registercheck.h"
#include "workbookreader.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace admin {

namespace {

// The table the import fills, as the main window's import command names it.
const QString ImportTable = u"sets"_s;

// Prefixes every failure with the program name and leaves the report and problem lists empty.
Outcome failed(const QString& text)
{
    return {Failed, u"eqadmin: "_s + text, {}, {}};
}

// A database failure: logged with its statement and cause, reported with the cause.
Outcome dbFailure(const db::DbError& e, const QString& what, const QString& text)
{
    db::logError(maint::lcMaintenance(), e, what);
    // One line on the terminal; the log holds the whole text.
    QString cause = e.message().simplified();
    // The cause is collapsed to single spaces and cut to 300 characters plus " ...". A
    // 1,000-character server message therefore becomes 304 characters on the terminal.
    if (cause.size() > 300)
        cause = cause.left(300) + u" ..."_s;
    return failed(text + u"："_s + cause);
}

Outcome backup(data::TdmData& dm, const Request& request)
{
    // --folder takes priority; otherwise the stored backup folder is used, trimmed. When both are
    // empty the command fails before touching anything.
    const QString folder =
        request.folder.isEmpty() ? maint::StoredBackupFolder().trimmed() : request.folder;
    if (folder.isEmpty())
        return failed(u"没有设置数据备份路径，请用 --folder 给出备份目录"_s);
    // mkpath also creates missing parent folders. The command fails only when the path is not a
    // directory and cannot be created.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return failed(u"目录 %1 创建失败,请检测路径是否合法!"_s.arg(folder));
    // The file name is built from the folder and today's date.
    const QString file = maint::BackupFileName(folder, QDate::currentDate());
    try {
        ProgressLine progress(u"正在备份 ..."_s);
        db::backupDatabase(dm.ADOcnn, file);
    } catch (const db::DbError& e) {
        return dbFailure(e, u"backup into "_s + file, u"备份失败"_s);
    }
    return {Done, u"数据备份成功：%1"_s.arg(QDir::toNativeSeparators(file)), {}, {}};
}

Outcome restore(data::TdmData& dm, const Request& request)
{
    // Existence is checked first, then the absolute path is passed on, so a relative --file
    // resolves against the current directory.
    if (!QFileInfo(request.file).isFile())
        return failed(u"备份文件 %1 不存在"_s.arg(request.file));
    try {
        ProgressLine progress(u"正在恢复 ..."_s);
        maint::RestoreRegister(dm, QFileInfo(request.file).absoluteFilePath());
    } catch (const db::DbError& e) {
        return dbFailure(e, u"restore from "_s + request.file, u"恢复失败，数据库未改动"_s);
    }
    return {Done, u"数据恢复成功"_s, {}, {}};
}

Outcome compact(data::TdmData& dm)
{
    try {
        ProgressLine progress(u"正在压缩 ..."_s);
        db::compactDatabase(dm.ADOcnn);
    } catch (const db::DbError& e) {
        return dbFailure(e, u"compacting the database"_s, u"数据压缩失败"_s);
    }
    return {Done, u"数据压缩成功！"_s, {}, {}};
}

Outcome check(data::TdmData& dm)
{
    QList<maint::CheckFinding> found;
    try {
        ProgressLine progress(u"正在检查 ..."_s);
        found = maint::CheckRegister(dm.ADOcnn);
    } catch (const db::DbError& e) {
        return dbFailure(e, u"checking the register"_s, u"检查无法完成"_s);
    }
    Outcome outcome;
    // Every finding becomes one report line. Any finding makes the outcome Failed, so the exit
    // code shows that problems exist; with no findings, the default-constructed outcome carries
    // only the text.
    for (const maint::CheckFinding& finding : std::as_const(found))
        outcome.report.append(finding.text);
    if (found.isEmpty())
        outcome.text = u"检查完成，没有发现问题。"_s;
    else
        outcome = {Failed, u"检查完成，发现 %1 个问题。"_s.arg(found.size()), outcome.report, {}};
    return outcome;
}

// Rows of the preview where no column holds anything: blank worksheet rows, which the import
// leaves out.
QList<int> blankRows(const maint::ImportPreview& preview)
{
    QList<int> rows;
    // A row counts as blank when every cell's text trims to empty. The inner loop stops at the
    // first cell with content, and a preview with no columns marks every row blank.
    for (int r = 0; r < preview.rowCount(); ++r) {
        bool blank = true;
        for (int c = 0; c < preview.columnCount() && blank; ++c)
            blank = maint::valueText(preview.value(r, c)).trimmed().isEmpty();
        if (blank)
            rows.append(r);
    }
    return rows;
}

QString clashText(const maint::CodeClash& clash)
{
    // Joins the reasons that apply with a full-width comma; a clash with neither flag set gets an
    // empty reason.
    QString why;
    if (clash.exists)
        why = u"登记中已有此设备编号"_s;
    if (clash.repeated)
        why += (why.isEmpty() ? QString() : u"，"_s) + u"工作表中编号重复"_s;
    return u"第 %1 行，“设备编号”，值“%2”：%3"_s.arg(clash.sheetRow).arg(clash.code, why);
}

Outcome import(data::TdmData& dm, const Request& request)
{
    sheet::WorkbookReader reader;
    if (!reader.open(request.file))
        return failed(u"无法读取 %1：%2"_s.arg(request.file, reader.errorText()));
    // Without --sheet the first sheet is read. A workbook with no sheets yields an empty name,
    // which readSheet then rejects.
    const QString sheetName =
        request.sheet.isEmpty() ? reader.sheetNames().value(0) : request.sheet;
    sheet::Worksheet worksheet;
    if (!reader.readSheet(sheetName, worksheet))
        return failed(u"无法读取工作表“%1”：%2"_s.arg(sheetName, reader.errorText()));

    QList<maint::ImportField> mapping;
    if (!maint::LoadImportMapping(ImportTable, mapping))
        return failed(u"无法读取导入字段对应表 cfg_import"_s);
    maint::ImportPreview preview;
    preview.reset(ImportTable, mapping);
    // Every cell is checked against the import mapping before any rows are read. Any bad cell
    // returns Failed with one problem line per cell.
    const QList<maint::BadCell> bad = preview.badCells(worksheet);
    if (!bad.isEmpty()) {
        Outcome outcome = failed(u"导入失败：%1 个单元格有误，没有写入任何数据"_s.arg(bad.size()));
        for (const maint::BadCell& cell : bad)
            outcome.problems.append(u"第 %1 行，“%2”，值“%3”：%4"_s.arg(cell.sheetRow)
                                        .arg(cell.heading, cell.value, cell.reason));
        return outcome;
    }
    {
        ProgressLine progress(u"正在读取工作表"_s);
        const int rows = int(worksheet.rows.size());
        // Progress is updated about once per 1% of rows. For 2,500 rows the stride is 25, giving
        // about 100 updates; below 100 rows the stride is 1 and every row updates.
        const int stride = std::max(1, rows / 100);
        preview.fill(worksheet, [&](int row) {
            if (row % stride == 0)
                progress.show(row, rows);
        });
    }
    if (!preview.isComplete())
        return failed(u"导入失败：工作表无法完整读入，没有写入任何数据"_s);
    const QList<int> blank = blankRows(preview);
    // Blank rows are removed before the clash check and the insert, so they are neither checked
    // nor counted; how many were removed is reported at the end.
    preview.removeRowList(blank);

    try {
        if (!request.allowDuplicateCodes) {
            // Reads the codes already registered from the database, which is why this check sits
            // inside the try.
            const QList<maint::CodeClash> clashes =
                maint::findCodeClashes(preview, maint::registeredCodes(dm.ADOcnn));
            if (!clashes.isEmpty()) {
                Outcome outcome =
                    failed(u"导入失败：%1 个设备编号已存在或重复，没有写入任何数据"
                           "（--allow-duplicate-codes 仍然导入）"_s.arg(clashes.size()));
                for (const maint::CodeClash& clash : clashes)
                    outcome.problems.append(clashText(clash));
                return outcome;
            }
        }
        ProgressLine progress(u"正在写入数据库 ..."_s);
        maint::InsertPreviewRows(dm.ADOcnn, preview);
    } catch (const db::DbError& e) {
        return dbFailure(e, u"import into "_s + ImportTable, u"导入失败，没有写入任何数据"_s);
    }
    // rowCount is taken after the blank rows were removed, so it counts only the rows that were
    // inserted.
    QString text = u"导入完成：%1 条设备记录"_s.arg(preview.rowCount());
    if (!blank.isEmpty())
        text += u"（跳过 %1 个空行）"_s.arg(blank.size());
    return {Done, text, {}, {}};
}

// What the export writes for a list: its statement, grid and sheet title.
struct ExportSource
{
    QString sql;
    QString gridName;
    QString title;
};

ExportSource exportSource(const Request& request, const db::Dialect& dialect)
{
    // The main list uses a default-constructed filter and the dialect's ordering clause.
    if (request.list == ExportList::Main) {
        // The main list of every piece of equipment in use, as the window opens it unfiltered.
        const reg::EquipmentFilter everything;
        return {reg::buildListSql(everything) + reg::listOrderClause(everything, dialect),
                u"setmain"_s, u"设备管理资料"_s};
    }
    // Any list other than Main, Maintenance or Transfer is exported as the Acceptance register.
    const events::EventKind kind =
        request.list == ExportList::Maintenance ? events::EventKind::Maintenance
        : request.list == ExportList::Transfer  ? events::EventKind::Transfer
                                                : events::EventKind::Acceptance;
    events::RegisterFilter filter;
    // The date range comes straight from the request and limits which events are listed.
    filter.fromDate = request.from;
    filter.toDate = request.to;
    const events::RegisterDef& def = events::registerDef(kind);
    return {events::registerListSql(kind, filter), def.gridName, def.exportTitle};
}

Outcome exportList(data::TdmData& dm, const Request& request)
{
    const ExportSource source = exportSource(request, dm.ADOcnn.dialect());
    db::Dataset rows(&dm.ADOcnn);
    QList<grid::GridColumn> columns;
    try {
        rows.prepare(source.sql);
        rows.open();
        // The layout the window shows: the saved one, else the designed one.
        db::Dataset layout(&dm.ADOcnn);
        // The layout is read through a second dataset so that rows stays open for writing. Every
        // column is aligned left, and an empty saved layout falls back to the designed columns.
        columns = data::savedGridColumns(layout, source.gridName,
                                         [](const QString&) { return Qt::AlignLeft; });
    } catch (const db::DbError& e) {
        return dbFailure(e, u"export of "_s + source.gridName, u"导出失败"_s);
    }
    if (columns.isEmpty())
        columns = data::designedGridColumns(source.gridName);
    QString error;
    {
        ProgressLine progress(u"正在导出"_s);
        // WriteGridWorkbook returns error text, which is empty on success. Progress compares the
        // rows written with rows.recordCount().
        error =
            data::WriteGridWorkbook(columns, &rows, source.title, request.file, [&](int written) {
                progress.show(written, rows.recordCount());
            });
    }
    if (!error.isEmpty()) {
        qCWarning(maint::lcMaintenance, "export into %s failed: %s", qUtf8Printable(request.file),
                  qUtf8Printable(error));
        return failed(u"导出失败：%1"_s.arg(error));
    }
    return {Done,
            u"导出完成：%1 行，写入 %2"_s.arg(rows.recordCount())
                .arg(QDir::toNativeSeparators(request.file)),
            {},
            {}};
}

} // namespace

Outcome runCommand(data::TdmData& dm, const Request& request)
{
    switch (request.command) {
    case Command::Backup: return backup(dm, request);
    case Command::Restore: return restore(dm, request);
    case Command::Compact: return compact(dm);
    case Command::Check: return check(dm);
    case Command::Import: return import(dm, request);
    case Command::Export: return exportList(dm, request);
    }
    // Reached only for a command value that matches no case above.
    return failed(u"未知的命令"_s);
}

} // namespace admin
