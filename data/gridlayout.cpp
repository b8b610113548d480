/*
 * Loads and saves grid column layouts kept in cfg_Grid, and drives the column chooser, the sort
 * dialog and title-click sorting over a grid's dataset. A layout goes from cfg_Grid rows through
 * savedGridColumns into GridColumn values that replace the grid's columns. SaveGridLayout writes
 * the on-screen columns back into the same rows, matched by grid and field name. Database errors
 * in loading and saving are logged and shown with one common message instead of being thrown.
 * Sorting works on the grid's dataset only while it is open, and the title sort markers follow the
 * sort that was applied.
 */
#include "gridlayout.h"

#include "corva.h"
#include "datalog.h"
#include "dataset.h"
#include "dberror.h"
#include "dbgrideh.h"
#include "dblog.h"
#include "dmdata.h"
#include "frmdispfieldxz.h"
#include "frmrowarrangegl.h"
#include "gridseed.h"
#include "modalrunner.h"
#include "sqlquote.h"
#include "transaction.h"

#include <QDialog>

namespace data {

using namespace Qt::StringLiterals;
using grid::FooterKind;
using grid::GridColumn;
using grid::SortMarker;

namespace {

// The message shown whenever loading or saving a layout throws db::DbError.
const QString OperationFailed = u"操作失败，请检查数据连接... "_s;

// The alignment a column of this field has when the saved row gives none: the one of the
// designed column, else right for numbers as the grid shows them by default.
Qt::Alignment defaultAlignment(const QList<GridColumn>& designed, const db::Dataset* rows,
                               const QString& field)
{
    // The first designed column whose field matches, ignoring case, wins. With no match, Integer
    // and Float fields give right, and every other kind, or a closed or absent dataset, gives
    // left.
    for (const GridColumn& c : designed) {
        if (c.fieldName.compare(field, Qt::CaseInsensitive) == 0)
            return c.alignment;
    }
    if (rows && rows->isOpen()) {
        const int column = rows->fieldIndex(field);
        if (column >= 0) {
            const db::FieldKind kind = rows->fieldKind(column);
            if (kind == db::FieldKind::Integer || kind == db::FieldKind::Float)
                return Qt::AlignRight;
        }
    }
    return Qt::AlignLeft;
}

} // namespace

// Rows with an empty field name are skipped, and F_Order gives the column order. F_FooterType 1
// gives a static text footer, 2 a sum, and any other value none. F_Alignment 0, 1 and 2 map to
// left, centre and right; a null value (read as -1) or any other number, such as 3, falls back to
// the `alignment` callback for that field.
QList<GridColumn> savedGridColumns(db::Dataset& q, const QString& gridName,
                                   const std::function<Qt::Alignment(const QString&)>& alignment)
{
    q.prepare(u"Select * from cfg_Grid Where (F_name = '"_s + db::sqlValue(gridName)
              + u"' and F_fieldname <> '') order by F_Order"_s);
    q.open();
    QList<GridColumn> columns;
    for (q.first(); !q.eof(); q.next()) {
        GridColumn c;
        c.fieldName = q.field(u"F_FieldName"_s).asString();
        c.caption = q.field(u"F_Caption"_s).asString();
        c.width = int(q.field(u"F_Width"_s).asInteger());
        c.visible = q.field(u"F_Visible"_s).asBool();
        c.readOnly = q.field(u"F_ReadOnly"_s).asBool();
        c.displayFormat = q.field(u"F_DisplayFormat"_s).asString();
        c.footerValue = q.field(u"F_FooterValue"_s).asString();
        switch (q.field(u"F_FooterType"_s).asInteger()) {
        case 1: c.footerKind = FooterKind::StaticText; break;
        case 2: c.footerKind = FooterKind::Sum; break;
        default: c.footerKind = FooterKind::None; break;
        }
        const db::Field stored = q.field(u"F_Alignment"_s);
        switch (stored.isNull() ? -1 : stored.asInteger()) {
        case 0: c.alignment = Qt::AlignLeft; break;
        case 1: c.alignment = Qt::AlignHCenter; break;
        case 2: c.alignment = Qt::AlignRight; break;
        default: c.alignment = alignment(c.fieldName); break;
        }
        columns.append(c);
    }
    return columns;
}

void LoadGridLayout(grid::DBGridEh* grid, const QString& gridName)
{
    try {
        // Copied before clearColumns so that the alignment fallback still sees the designed
        // columns while the saved rows are read.
        const QList<GridColumn> before = grid->columns();
        const QList<GridColumn> saved =
            savedGridColumns(dmData->QryTemp, gridName, [&](const QString& field) {
                return defaultAlignment(before, grid->dataset(), field);
            });
        // With no saved rows the designed columns stay, so a grid that was never saved keeps its
        // layout.
        if (saved.isEmpty())
            return;
        grid->clearColumns();
        for (const GridColumn& c : saved)
            grid->appendColumn(c);
    } catch (const db::DbError& e) {
        // The grid is cleared only after all rows were read, so a failure while reading leaves its
        // columns untouched.
        db::logError(lcData(), e, u"LoadGridLayout "_s + gridName);
        corva::ShowMess(OperationFailed, corva::Error);
    }
}

void AskSaveGridLayout(grid::DBGridEh* grid, const QString& gridName)
{
    if (corva::ShowMess(QStringLiteral("真的要保存当前网格设置吗？"), corva::Question)
        == corva::Yes)
        SaveGridLayout(grid, gridName);
}

void SaveGridLayout(grid::DBGridEh* grid, const QString& gridName)
{
    // All columns or none: a layout half written would mix the new order with the old one.
    const QString update =
        u"update cfg_grid set F_caption = :caption, F_width = :width, F_readonly = :readonly, "
        u"F_visible = :visible, F_order = :order, F_alignMent = :alignment, "
        u"F_displayFormat = :displayFormat, F_footerValue = :footerValue, "
        u"F_footerType = :footerType where (F_name = :name and F_fieldname = :fieldName)"_s;
    try {
        db::runInTransaction(dmData->ADOcnn, [&] {
            // Each column's F_order becomes its current screen position i, so columns the user
            // moved load back in the new order.
            for (int i = 0; i < grid->columnCount(); ++i) {
                const GridColumn c = grid->column(i);
                // The footer codes mirror the ones savedGridColumns reads: 1 static text, 2 sum, 0
                // none.
                const int footerType = c.footerKind == FooterKind::StaticText ? 1
                                       : c.footerKind == FooterKind::Sum      ? 2
                                                                              : 0;
                db::Params params;
                params.set(u"caption"_s, c.caption);
                // The width is read from the grid, not from the column value, so a width dragged
                // on screen is what gets stored.
                params.set(u"width"_s, grid->columnWidth(i));
                params.set(u"readonly"_s, c.readOnly ? 1 : 0);
                params.set(u"visible"_s, c.visible ? 1 : 0);
                params.set(u"order"_s, i);
                params.set(u"alignment"_s, alignmentCode(c.alignment));
                params.set(u"displayFormat"_s, c.displayFormat);
                params.set(u"footerValue"_s, c.footerValue);
                params.set(u"footerType"_s, footerType);
                // Only existing cfg_Grid rows are updated, matched by the lower-cased grid name
                // and the field name; a column with no row is not inserted.
                params.set(u"name"_s, gridName.toLower());
                params.set(u"fieldName"_s, c.fieldName);
                dmData->ADOcnn.exec(update, params);
            }
        });
    } catch (const db::DbError& e) {
        db::logError(lcData(), e, u"SaveGridLayout "_s + gridName);
        corva::ShowMess(OperationFailed, corva::Error);
    }
}

void ChooseVisibleColumns(grid::DBGridEh* grid)
{
    TFrmDispFieldXZ chooser;
    QStringList captions;
    QList<bool> visible;
    // Captions and visibility go to the chooser as two lists aligned by column index, and the
    // ticked states come back in the same order.
    for (const GridColumn& c : grid->columns()) {
        captions.append(c.caption);
        visible.append(c.visible);
    }
    chooser.FillList(captions, visible);
    if (widgets::execModal(chooser) != QDialog::Accepted)
        return;
    const QList<bool> ticked = chooser.TickedStates();
    // Bounded by both sizes, so a shorter ticked list leaves the remaining columns as they were.
    for (int i = 0; i < grid->columnCount() && i < ticked.size(); ++i)
        grid->setColumnVisible(i, ticked[i]);
}

QString ChooseSortOrder(grid::DBGridEh* grid)
{
    TfrmRowArrangeGl dialog;
    dialog.FillRows(grid->columns());
    // Cancelling gives an empty text, the same text that means no sort to ApplySortOrder.
    if (widgets::execModal(dialog) != QDialog::Accepted)
        return QString();
    return dialog.SortText();
}

void ApplySortOrder(grid::DBGridEh* grid, const QString& sortText)
{
    db::Dataset* rows = grid->dataset();
    if (!rows || !rows->isOpen())
        return;
    QStringList items;
    for (const QString& item : sortText.split(u',', Qt::SkipEmptyParts)) {
        // The first word of each trimmed item is its field. For "f_code ASC, f_gone DESC" on a
        // dataset without f_gone, only "f_code ASC" is kept; if nothing survives, the joined text
        // is empty.
        const QString field = item.trimmed().section(u' ', 0, 0);
        if (rows->fieldIndex(field) >= 0)
            items.append(item.trimmed());
    }
    try {
        rows->setSort(items.join(u','));
    } catch (const db::DbError& e) {
        // Only a malformed item gets here; the rows keep the order they had.
        db::logError(lcData(), e, u"ApplySortOrder", QtDebugMsg);
        return;
    }
    // The titles show the sort now in force, and none when it was removed.
    grid->clearSortMarkers();
    for (const QString& item : std::as_const(items)) {
        const QString field = item.section(u' ', 0, 0);
        // Any direction word other than DESC (ignoring case), or no word at all, counts as
        // ascending for the marker.
        const bool descending =
            item.section(u' ', 1, 1).compare(u"DESC"_s, Qt::CaseInsensitive) == 0;
        // Every column over the field gets the marker, so two columns showing the same field are
        // both marked.
        for (int i = 0; i < grid->columnCount(); ++i) {
            if (grid->column(i).fieldName.compare(field, Qt::CaseInsensitive) == 0)
                grid->setSortMarker(i, descending ? SortMarker::Descending : SortMarker::Ascending);
        }
    }
}

void TitleClickSort(grid::DBGridEh* grid, int index, TitleSortKind kind)
{
    db::Dataset* rows = grid->dataset();
    if (!rows || !rows->isOpen() || index < 0 || index >= grid->columnCount())
        return;
    const QString field = grid->column(index).fieldName;
    // Any field whose lower-cased name contains "mem", such as F_memo1, counts as long text.
    const bool longText = field.toLower().contains(u"mem"_s);
    // In kind B the click returns before the marker changes; in kind A the marker still toggles
    // below, but no sort is applied.
    if (longText && kind == TitleSortKind::B)
        return;
    // A column showing no marker or a descending one turns ascending, so the first click sorts
    // ascending and each later click flips the direction.
    const SortMarker marker = grid->sortMarker(index) == SortMarker::Ascending
                                  ? SortMarker::Descending
                                  : SortMarker::Ascending;
    grid->setSortMarker(index, marker);
    // A column over a field the query lacks shows nothing, so there is nothing to order by.
    if (longText || rows->fieldIndex(field) < 0)
        return;
    rows->setSort(field + (marker == SortMarker::Ascending ? u" ASC"_s : u" DESC"_s));
}

} // namespace data
