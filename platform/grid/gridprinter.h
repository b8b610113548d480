#pragma once
// Prints a data grid without a template: the rows of its dataset as the grid shows its columns,
// on pages with title lines, a column header on every page, the grid's footer row at the end,
// and a page header and footer text.

#include <QFont>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>

class QPainter;
class QPrinter;
class QTableView;
class QWidget;

namespace grid {

class DBGridEh;

/// What the printer prints: the visible columns in screen order, the rows' texts as shown, and
/// the footer row when there is one.
struct PrintTable
{
    struct Column
    {
        QString caption;
        int width = 64; // screen pixels
        Qt::Alignment alignment = Qt::AlignLeft;
    };
    QList<Column> columns;
    int rowCount = 0;
    std::function<QString(int row, int column)> cellText;
    QStringList footer; // empty: no footer row

    static PrintTable fromGrid(const DBGridEh& grid);
    static PrintTable fromView(const QTableView& view);
};

/// One text of a printed page, placed in millimetres from the page's top left corner.
struct PrintedText
{
    enum Role { Title, PageHeader, PageFooter, ColumnTitle, Cell, Footer };
    Role role = Cell;
    QRectF rect;
    QString text;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = false;
};

/// One page as the printer lays it out: its texts and the frames of the table cells, in mm.
struct PrintedPage
{
    QList<PrintedText> texts;
    QList<QRectF> cells;
};

/// The grid printer: it keeps its options and its page header and footer texts between prints.
class GridPrinter
{
public:
    enum class ColumnSizing {
        StretchRows, // fit the page width; rows grow to show wrapped cell texts
        GridWidths,  // fit the page width in proportion to the grid's column widths
    };

    GridPrinter();

    ColumnSizing sizing = ColumnSizing::GridWidths;
    bool colour = true;
    QStringList titleLines;
    QString pageHeaderLeft;
    QString pageFooterRight;
    QFont bodyFont;
    QFont titleFont;
    QFont headerFooterFont;

    /// Lays the table out on pages with this printable area (mm from the page's corner).
    QList<PrintedPage> layout(const PrintTable& table, const QRectF& printableArea) const;
    /// Prints the pages on the printer's pages.
    void print(const PrintTable& table, QPrinter& printer) const;
    /// Shows the print preview of the table on A4 with 10 mm margins, from which the user prints.
    void preview(const PrintTable& table, QWidget* owner) const;

private:
    void paintPage(QPainter& painter, const PrintedPage& page, double dotsPerMm) const;
};

} // namespace grid
