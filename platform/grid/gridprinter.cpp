/*
 * Prints a table in two steps, the first free of any device. PrintTable is filled from a DBGridEh
 * or any QTableView and holds captions, widths, alignments, footer texts, a row count and a
 * cell-text callback. layout turns it into pages of frames and placed texts measured in
 * millimetres. It breaks rows across pages, repeats the column titles and adds page numbers.
 * paintPage then scales those millimetres to the device. print runs both steps on a printer, and
 * preview feeds print into a print preview dialog on A4 paper.
 */
#include "gridprinter.h"

#include "dataset.h"
#include "dbgrideh.h"
#include "modalrunner.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTableView>

#include <algorithm>
#include <optional>

namespace grid {

namespace {

// A point is 1/72 inch, about 0.353 mm.
constexpr double MmPerPoint = 25.4 / 72.0;
// Screen widths are taken as 96 pixels per inch, about 0.265 mm a pixel.
constexpr double MmPerScreenPixel = 25.4 / 96.0;
constexpr double CellPadding = 1.0; // mm inside each cell frame
constexpr double Gap = 2.0;         // mm between the page header or footer and the table

// Text is measured on a device of 72 dots per inch, so one unit of its metrics is one point.
class PointMetrics
{
public:
    // A 1×1 image is set to 72 dots per inch, about 2835 dots per metre, so the font metrics come
    // out in points whatever the screen is.
    explicit PointMetrics(const QFont& font) : m_device(1, 1, QImage::Format_RGB32)
    {
        const int dotsPerMeter = qRound(72.0 / 0.0254);
        m_device.setDotsPerMeterX(dotsPerMeter);
        m_device.setDotsPerMeterY(dotsPerMeter);
        m_metrics.emplace(font, &m_device);
    }

    double lineHeight() const { return m_metrics->height() * MmPerPoint; }

    double wrappedHeight(const QString& text, double width) const
    {
        // The millimetre width becomes points, at least 1; the box is 1e6 points high so wrapped
        // text is never cut off when measured.
        const QRectF box(0, 0, std::max(1.0, width / MmPerPoint), 1e6);
        const double height = m_metrics->boundingRect(box, Qt::TextWordWrap, text).height();
        // Empty text still takes one line.
        return std::max(height * MmPerPoint, lineHeight());
    }

private:
    QImage m_device;
    std::optional<QFontMetricsF> m_metrics;
};

struct PrintColumn
{
    // The index into table.columns; left and width are millimetres.
    int index;
    double left;
    double width;
    Qt::Alignment alignment;
};

// Both sizings fit the page width, each column keeping its share of the table's width.
QList<PrintColumn> printColumns(const PrintTable& table, const QRectF& area)
{
    QList<PrintColumn> columns;
    double total = 0;
    for (int i = 0; i < table.columns.size(); ++i) {
        // Each width counts as at least 1 pixel, so a zero-width column still gets a sliver.
        const double width = std::max(1, table.columns[i].width) * MmPerScreenPixel;
        columns.append({i, 0, width, table.columns[i].alignment});
        total += width;
    }
    // Widths of 100 and 300 pixels are 26.46 and 79.38 mm; on a 190 mm area the scale is about
    // 1.795, giving 47.5 and 142.5 mm.
    const double scale = total > 0 ? area.width() / total : 1.0;
    double left = area.left();
    for (PrintColumn& column : columns) {
        column.width *= scale;
        column.left = left;
        left += column.width;
    }
    return columns;
}

} // namespace

GridPrinter::GridPrinter()
{
    bodyFont = QFont(QStringLiteral("宋体"));
    bodyFont.setPointSizeF(9);
    titleFont = QFont(QStringLiteral("宋体"));
    titleFont.setPointSizeF(14);
    titleFont.setBold(true);
    headerFooterFont = QFont(QStringLiteral("宋体"));
    // 12 pixels of the screen.
    headerFooterFont.setPointSizeF(9);
}

PrintTable PrintTable::fromGrid(const DBGridEh& grid)
{
    PrintTable table;
    QList<int> shown;
    for (int i = 0; i < grid.columnCount(); ++i) {
        const GridColumn column = grid.column(i);
        if (!column.visible)
            continue;
        // shown maps each printed column to the grid's screen index, skipping hidden columns.
        shown.append(i);
        table.columns.append({column.caption, grid.columnWidth(i), column.alignment});
        // Footer texts are taken only while the grid shows its footer, one per printed column.
        if (grid.footerRowCount() > 0)
            table.footer.append(grid.footerText(i));
    }
    const db::Dataset* dataset = grid.dataset();
    table.rowCount = dataset && dataset->isOpen() ? dataset->recordCount() : 0;
    // The grid is captured by reference, so it must outlive every use of the table.
    table.cellText = [&grid, shown](int row, int column) {
        return grid.cellText(row, shown.at(column));
    };
    return table;
}

PrintTable PrintTable::fromView(const QTableView& view)
{
    PrintTable table;
    const QAbstractItemModel* model = view.model();
    // Without a model the table has no columns and no rows.
    if (!model)
        return table;
    QList<int> shown;
    for (int visual = 0; visual < view.horizontalHeader()->count(); ++visual) {
        const int logical = view.horizontalHeader()->logicalIndex(visual);
        if (view.isColumnHidden(logical))
            continue;
        shown.append(logical);
        // The cells of a column share the alignment of its first cell.
        const QVariant alignment = model->rowCount() > 0
                                       ? model->index(0, logical).data(Qt::TextAlignmentRole)
                                       : QVariant();
        table.columns.append(
            {model->headerData(logical, Qt::Horizontal).toString(), view.columnWidth(logical),
             alignment.isValid() ? Qt::Alignment(alignment.toInt()) : Qt::AlignLeft});
    }
    table.rowCount = model->rowCount();
    // The model pointer is captured, so the model must outlive every use of the table.
    table.cellText = [model, shown](int row, int column) {
        return model->index(row, shown.at(column)).data().toString();
    };
    return table;
}

QList<PrintedPage> GridPrinter::layout(const PrintTable& table, const QRectF& printableArea) const
{
    const PointMetrics body(bodyFont);
    const PointMetrics title(titleFont);
    const PointMetrics headerFooter(headerFooterFont);
    const QList<PrintColumn> columns = printColumns(table, printableArea);
    // StretchRows wraps text and lets each row grow to its tallest cell; otherwise every row is
    // one line plus padding and longer text is clipped.
    const bool stretch = sizing == ColumnSizing::StretchRows;
    // A line of 12 points is 4.23 mm, so a single row is 6.23 mm with its padding.
    const double singleRow = body.lineHeight() + 2 * CellPadding;

    QList<PrintedPage> pages;
    double y = 0;
    // Every page ends with its number (and the footer text beside it).
    const double bottom = printableArea.bottom() - headerFooter.lineHeight() - Gap;

    // Builds the texts of one row and its height; textOf takes an index into table.columns.
    auto rowTexts = [&](auto&& textOf, PrintedText::Role role) {
        QList<PrintedText> texts;
        double height = singleRow;
        for (const PrintColumn& column : columns) {
            PrintedText text;
            text.role = role;
            text.text = textOf(column.index);
            // Titles are always centred; other rows follow the column's own alignment.
            const Qt::Alignment horizontal = role == PrintedText::ColumnTitle
                                                 ? Qt::AlignHCenter
                                                 : column.alignment & Qt::AlignHorizontal_Mask;
            text.alignment = horizontal | Qt::AlignVCenter;
            text.wrap = stretch;
            if (stretch)
                height =
                    std::max(height, body.wrappedHeight(text.text, column.width - 2 * CellPadding)
                                         + 2 * CellPadding);
            texts.append(text);
        }
        return std::pair{texts, height};
    };

    // The title row is measured once and repeated at the top of every page.
    const auto titleRow =
        rowTexts([&](int i) { return table.columns[i].caption; }, PrintedText::ColumnTitle);

    // texts is taken by value because each text gets its cell rect here; y moves down past the
    // row.
    auto placeRow = [&](PrintedPage& page, QList<PrintedText> texts, double height) {
        for (int c = 0; c < columns.size(); ++c) {
            const QRectF cell(columns[c].left, y, columns[c].width, height);
            page.cells.append(cell);
            texts[c].rect = cell.adjusted(CellPadding, CellPadding, -CellPadding, -CellPadding);
            page.texts.append(texts[c]);
        }
        y += height;
    };

    auto newPage = [&] {
        pages.append(PrintedPage{});
        PrintedPage& page = pages.last();
        y = printableArea.top();
        // A page header is printed on every page unless it is blank.
        if (!pageHeaderLeft.trimmed().isEmpty()) {
            const double h = headerFooter.lineHeight();
            page.texts.append({PrintedText::PageHeader,
                               QRectF(printableArea.left(), y, printableArea.width(), h),
                               pageHeaderLeft, Qt::AlignLeft | Qt::AlignVCenter, false});
            y += h + Gap;
        }
        // Title lines appear on the first page only; an empty line still takes its height, so it
        // leaves a gap.
        if (pages.size() == 1) {
            for (const QString& line : titleLines) {
                const double h = title.lineHeight();
                if (!line.isEmpty())
                    page.texts.append({PrintedText::Title,
                                       QRectF(printableArea.left(), y, printableArea.width(), h),
                                       line, Qt::AlignCenter, false});
                y += h;
            }
        }
        // Without columns there is no title row and, below, no data rows.
        if (!columns.isEmpty())
            placeRow(page, titleRow.first, titleRow.second);
    };

    newPage();
    auto placeDataRow = [&](const QList<PrintedText>& texts, double height) {
        // A row taller than a whole page is printed clipped on a page of its own.
        const bool pageHasRows = pages.last().cells.size() > columns.size();
        if (y + height > bottom && pageHasRows)
            newPage();
        // The height is clamped to the room left: a 300 mm row with 250 mm left is placed 250 mm
        // high.
        placeRow(pages.last(), texts, std::min(height, bottom - y));
    };
    for (int row = 0; row < table.rowCount && !columns.isEmpty(); ++row) {
        const auto texts =
            rowTexts([&](int i) { return table.cellText(row, i); }, PrintedText::Cell);
        placeDataRow(texts.first, texts.second);
    }
    // The footer row goes after the last data row and breaks pages by the same rule.
    if (!table.footer.isEmpty() && !columns.isEmpty()) {
        const auto footer =
            rowTexts([&](int i) { return table.footer.value(i); }, PrintedText::Footer);
        placeDataRow(footer.first, footer.second);
    }

    // Page footers are added once all pages exist, so the total is known; the number is centred,
    // and the footer text sits right-aligned on the same line.
    const int total = int(pages.size());
    for (int i = 0; i < total; ++i) {
        const double h = headerFooter.lineHeight();
        const QRectF line(printableArea.left(), printableArea.bottom() - h, printableArea.width(),
                          h);
        pages[i].texts.append({PrintedText::PageFooter, line,
                               QStringLiteral("第 %1 页，共 %2 页").arg(i + 1).arg(total),
                               Qt::AlignHCenter | Qt::AlignVCenter, false});
        if (!pageFooterRight.trimmed().isEmpty())
            pages[i].texts.append({PrintedText::PageFooter, line, pageFooterRight,
                                   Qt::AlignRight | Qt::AlignVCenter, false});
    }
    return pages;
}

void GridPrinter::paintPage(QPainter& painter, const PrintedPage& page, double dotsPerMm) const
{
    // Converts millimetres to device dots.
    auto toDevice = [dotsPerMm](const QRectF& mm) {
        return QRectF(mm.left() * dotsPerMm, mm.top() * dotsPerMm, mm.width() * dotsPerMm,
                      mm.height() * dotsPerMm);
    };
    QPen pen(Qt::black);
    // Frame lines are 0.2 mm wide but never thinner than one device dot.
    pen.setWidthF(std::max(1.0, 0.2 * dotsPerMm));
    painter.setPen(pen);
    for (const PrintedText& text : page.texts) {
        if (text.role != PrintedText::ColumnTitle && text.role != PrintedText::Footer)
            continue;
        // In colour, title and footer cells are shaded grey; the text rect is widened by the
        // padding back to the cell, and shading comes before the frames so the lines stay on top.
        if (colour)
            painter.fillRect(
                toDevice(text.rect.adjusted(-CellPadding, -CellPadding, CellPadding, CellPadding)),
                QColor(0xE8, 0xE8, 0xE8));
    }
    for (const QRectF& cell : page.cells)
        painter.drawRect(toDevice(cell));
    for (const PrintedText& text : page.texts) {
        QFont font = bodyFont;
        if (text.role == PrintedText::Title)
            font = titleFont;
        else if (text.role == PrintedText::PageHeader || text.role == PrintedText::PageFooter)
            font = headerFooterFont;
        // Column titles are bold; other roles keep their font's weight.
        font.setBold(font.bold() || text.role == PrintedText::ColumnTitle);
        painter.setFont(font);
        // Only stretched rows wrap.
        const int flags = int(text.alignment) | (text.wrap ? Qt::TextWordWrap : 0);
        painter.save();
        // Each text is clipped to its own rect, so long text never spills into the next cell.
        painter.setClipRect(toDevice(text.rect));
        painter.drawText(toDevice(text.rect), flags, text.text);
        painter.restore();
    }
}

void GridPrinter::print(const PrintTable& table, QPrinter& printer) const
{
    // Drawn from the paper's corner, so the page is placed the same on every printer.
    printer.setFullPage(true);
    const QPageLayout page = printer.pageLayout();
    // The printable area in millimetres, measured from the paper's corner with the margins
    // removed.
    const QRectF area = page.fullRect(QPageLayout::Millimeter)
                            .marginsRemoved(page.margins(QPageLayout::Millimeter));
    const QList<PrintedPage> pages = layout(table, area);
    QPainter painter(&printer);
    // If the painter cannot start, nothing is printed.
    if (!painter.isActive())
        return;
    // At 1200 dpi this is about 47.24 dots per millimetre.
    const double dotsPerMm = printer.resolution() / 25.4;
    for (int i = 0; i < pages.size(); ++i) {
        // A new sheet is started between pages only, never before the first.
        if (i > 0)
            printer.newPage();
        paintPage(painter, pages[i], dotsPerMm);
    }
}

void GridPrinter::preview(const PrintTable& table, QWidget* owner) const
{
    QPrinter printer(QPrinter::HighResolution);
    // A4 portrait with 10 mm margins on every side.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    QPrintPreviewDialog dialog(&printer, owner);
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    // The dialog calls print whenever it needs pages; the table is captured by reference and must
    // stay alive while the dialog can ask.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [this, &table](QPrinter* target) { print(table, *target); });
    widgets::execModal(dialog);
}

} // namespace grid
