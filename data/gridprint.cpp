/*
 * Prints a grid or a table view as a print preview through one shared grid::GridPrinter, and
 * builds the statistics-period line of printed lists. preparePrintGrid sets the printer's sizing,
 * title and page texts, and previewTable applies it with today's date. The two PrintGrid overloads
 * differ only in how the print table is taken from the widget.
 */
#include "gridprint.h"

#include "datetickedit.h"
#include "dbgrideh.h"
#include "gridprinter.h"

#include <QTableView>

namespace data {

namespace {

// A four-digit year and a two-digit month and day, each followed by its Chinese unit character.
QString chineseDate(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy年MM月dd日"));
}

} // namespace

grid::GridPrinter& pDBGgrid()
{
    // Built on the first call and kept for the program's life, so options and page texts set for
    // one print carry into the next.
    static grid::GridPrinter printer;
    return printer;
}

void preparePrintGrid(grid::GridPrinter& printer, const QString& title, int mode,
                      const QString& footer, const QString& header, const QDate& today)
{
    if (mode == 0) {
        printer.sizing = grid::GridPrinter::ColumnSizing::StretchRows;
        printer.colour = true;
    } else if (mode == 1) {
        printer.sizing = grid::GridPrinter::ColumnSizing::GridWidths;
        printer.colour = true;
    }
    printer.titleLines = {QString(), title, QString()};
    // A blank header or footer text leaves the previous page text in place instead of clearing it.
    if (!header.trimmed().isEmpty())
        printer.pageHeaderLeft = header;
    if (!footer.trimmed().isEmpty())
        printer.pageFooterRight = footer == QStringLiteral("date")
                                      ? QStringLiteral("打印日期：") + chineseDate(today)
                                      : footer;
}

namespace {

void previewTable(const grid::PrintTable& table, QWidget* owner, const QString& title, int mode,
                  const QString& footer, const QString& header)
{
    grid::GridPrinter& printer = pDBGgrid();
    preparePrintGrid(printer, title, mode, footer, header, QDate::currentDate());
    printer.preview(table, owner);
}

} // namespace

void PrintGrid(grid::DBGridEh* grid, const QString& title, int mode, const QString& footer,
               const QString& header)
{
    if (grid)
        previewTable(grid::PrintTable::fromGrid(*grid), grid->window(), title, mode, footer,
                     header);
}

void PrintGrid(QTableView* view, const QString& title, int mode, const QString& footer,
               const QString& header)
{
    if (view)
        previewTable(grid::PrintTable::fromView(*view), view->window(), title, mode, footer,
                     header);
}

QString statPeriodText(std::optional<QDate> from, std::optional<QDate> to)
{
    return QStringLiteral("统计日期：自 ")
           + (from ? chineseDate(*from) : QStringLiteral("启用系统")) + QStringLiteral(" 至 ")
           + (to ? chineseDate(*to) : QStringLiteral("记帐最后一天"));
}

QString StatPeriodText(const widgets::DateTickEdit* from, const widgets::DateTickEdit* to)
{
    auto dateOf = [](const widgets::DateTickEdit* picker) -> std::optional<QDate> {
        // A null picker and an unticked one both give no date, which statPeriodText prints with
        // its open-ended wording.
        if (picker && picker->isTicked())
            return picker->date();
        return std::nullopt;
    };
    return statPeriodText(dateOf(from), dateOf(to));
}

} // namespace data
