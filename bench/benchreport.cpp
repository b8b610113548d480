/*
 * Times preparing a report from a one-band list template over a dataset against a floor that
 * paints the same four fields of every row straight into QPicture pages. Both use the same column
 * width, row height and default page setup, so they should break into the same number of pages.
 * The figure is printed only when the page counts agree. Each side is the median of five runs, the
 * floor first.
 */
#include "benchreport.h"

#include "benchtiming.h"
#include "dataset.h"
#include "report.h"

#include <QPainter>
#include <QPicture>
#include <cstdio>

namespace bench {

using namespace Qt::StringLiterals;

namespace {

// The fields shown, one memo per column, in this order on both sides.
const QStringList columns{u"F_code"_s, u"F_name"_s, u"F_spec"_s, u"F_useDept"_s};
constexpr double rowHeight = 6.0;
constexpr double columnWidth = 45.0;

report::Template listTemplate()
{
    report::Band rows;
    rows.kind = report::BandKind::MasterData;
    rows.name = u"MasterData1"_s;
    rows.height = rowHeight;
    rows.properties.insert(u"dataset"_s, u"frxMain"_s);
    // Memo c starts at x = c × 45, so the four columns span 0 to 180 across the band.
    for (int c = 0; c < columns.size(); ++c) {
        report::ReportObject memo;
        memo.kind = u"memo"_s;
        memo.name = u"Memo"_s + QString::number(c + 1);
        memo.rect = QRectF(c * columnWidth, 0, columnWidth, rowHeight);
        // The text of Memo1, for example, is [frxMain."F_code"]: the dataset name registered below
        // and the field in quotes.
        memo.properties.insert(u"text"_s, u"[frxMain.\""_s + columns.at(c) + u"\"]"_s);
        rows.objects.append(memo);
    }
    report::Template tmpl;
    tmpl.bands.append(rows);
    return tmpl;
}

// The floor: every text drawn once at its place, a new page when the rows reach the bottom.
int paintPlainLines(db::Dataset& rows)
{
    const report::PageSetup page;
    const QRectF content = page.contentRect();
    const double scale = 72.0 / 25.4; // a picture's own resolution
    QFont font(u"宋体"_s);
    // 9 × 25.4 / 72 × 72 / 25.4 comes to 9, so the font is 9 pixels high on a picture drawn at its
    // own resolution.
    font.setPixelSize(qRound(9 * 25.4 / 72.0 * scale));
    QList<QPicture> pages(1);
    auto painter = std::make_unique<QPainter>(&pages.last());
    painter->setFont(font);
    double y = content.top();
    QList<int> fields;
    for (const QString& name : columns)
        fields.append(rows.fieldIndex(name));
    for (int r = 0; r < rows.recordCount(); ++r) {
        // A row that would end below the content bottom starts a new page; the 1e-6 lets a row
        // ending exactly at the bottom stay on the page.
        if (y + rowHeight > content.bottom() + 1e-6) {
            // The painter ends on the old picture before the list grows, because append may move
            // the stored pictures and leave the painter pointing at a moved one.
            painter.reset();
            pages.append(QPicture());
            painter = std::make_unique<QPainter>(&pages.last());
            painter->setFont(font);
            y = content.top();
        }
        for (int c = 0; c < fields.size(); ++c) {
            const QRectF cell((content.left() + c * columnWidth) * scale, y * scale,
                              columnWidth * scale, rowHeight * scale);
            painter->drawText(cell, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                              rows.cell(r, fields.at(c)).asString());
        }
        y += rowHeight;
    }
    // Ends painting on the last page so that page is complete before the pages are counted.
    painter.reset();
    return int(pages.size());
}

} // namespace

bool benchReport(db::Dataset& rows)
{
    report::Report report;
    report.setTemplate(listTemplate());
    report.registerDataset(u"frxMain"_s, &rows);
    int ourPages = 0;
    int floorPages = 0;
    // The floor runs before the report; each lambda records its own page count for the comparison.
    const double floor = medianMs([&] { floorPages = paintPlainLines(rows); }, 5);
    const double ours = medianMs([&] { ourPages = report.prepare().pageCount(); }, 5);
    if (ourPages != floorPages) {
        std::fprintf(stderr, "report pages differ: %d against %d\n", ourPages, floorPages);
        return false;
    }
    printLine(u"report prepare 10k (%1 rows, %2 pages)"_s.arg(rows.recordCount()).arg(ourPages),
              ours, "ms", floor);
    return true;
}

} // namespace bench
