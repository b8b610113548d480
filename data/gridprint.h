#pragma once
// Printing a grid without a template, and the statistics-period text of the printed lists.

#include <QDate>
#include <QString>

#include <optional>

class QTableView;
class QWidget;

namespace grid {
class DBGridEh;
class GridPrinter;
} // namespace grid

namespace widgets {
class DateTickEdit;
}

namespace data {

/// The data module's grid printer; it keeps its page header and footer texts between prints.
grid::GridPrinter& pDBGgrid();

/// Sets the printer up for one print: mode 0 stretches rows, mode 1 sizes columns by their grid
/// widths (any other mode keeps the options); the title between two empty lines; a non-blank
/// header becomes the page header, a non-blank footer the page footer ("date" stands for the
/// print date on `today`).
void preparePrintGrid(grid::GridPrinter& printer, const QString& title, int mode,
                      const QString& footer, const QString& header, const QDate& today);

/// Prints the rows of the grid's dataset as the grid shows its columns: a print preview from
/// which the user prints.
void PrintGrid(grid::DBGridEh* grid, const QString& title, int mode, const QString& footer,
               const QString& header);
/// The same for a plain table view (the code-list window's grid).
void PrintGrid(QTableView* view, const QString& title, int mode, const QString& footer,
               const QString& header);

/// "统计日期：自 <from> 至 <to>"; a date not given reads "启用系统" (from) or "记帐最后一天" (to).
QString statPeriodText(std::optional<QDate> from, std::optional<QDate> to);
/// statPeriodText of two date pickers: an unticked picker gives no date.
QString StatPeriodText(const widgets::DateTickEdit* from, const widgets::DateTickEdit* to);

} // namespace data
