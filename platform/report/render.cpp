/*
 * Draws prepared pages and exports their content. paintPage maps each item from millimetres to
 * device units by one factor taken from the page width. pageImage, printReport and exportPdf all
 * draw through it; the printer and PDF writer first get the page size from setPage and then go
 * through paintAll. Text and CSV export share textLines, which groups text items into lines by
 * their top edge, while the HTML export places every item absolutely in millimetres. Failures are
 * reported through an optional error string.
 */
#include "render.h"

#include "savefile.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>

namespace report {

using namespace Qt::StringLiterals;

namespace {

// Converts points to millimetres (× 25.4 / 72) and then to device pixels, with at least 1 px.
QFont deviceFont(const TextStyle& style, double pixelsPerMm)
{
    QFont font(style.family);
    font.setPixelSize(std::max(1, qRound(style.pointSize * 25.4 / 72.0 * pixelsPerMm)));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    return font;
}

// A width of at least one device pixel keeps a zero or hairline width visible.
QPen pen(double widthMm, double pixelsPerMm)
{
    QPen p(Qt::black);
    p.setWidthF(std::max(widthMm * pixelsPerMm, 1.0));
    return p;
}

// Texts of one page grouped into lines by their top edge, each line left to right.
QList<QStringList> textLines(const PreparedPage& page)
{
    // Pointers into page.items stay valid only as long as the page lives, which covers this call.
    QList<const DisplayItem*> texts;
    for (const DisplayItem& item : page.items) {
        if (item.kind == DisplayItem::Text)
            texts.append(&item);
    }
    // Tops within 0.5 mm count as one line ordered by left edge, so tops of 20.0 and 20.3 share a
    // line. The stable sort keeps emission order for equal positions.
    std::stable_sort(texts.begin(), texts.end(), [](const DisplayItem* a, const DisplayItem* b) {
        if (std::abs(a->rect.top() - b->rect.top()) > 0.5)
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QList<QStringList> lines;
    // Starts far from any real top so that the first item opens a line. Each later item is
    // compared with the top of the line's first item, not the previous item.
    double lineTop = -1e9;
    for (const DisplayItem* item : std::as_const(texts)) {
        if (lines.isEmpty() || std::abs(item->rect.top() - lineTop) > 0.5) {
            lines.append(QStringList());
            lineTop = item->rect.top();
        }
        lines.last().append(item->text);
    }
    return lines;
}

// Quotes only when a semicolon, quote or newline is present, doubling inner quotes: a"b becomes
// "a""b".
QString csvField(const QString& text)
{
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}

QString mmCss(double value)
{
    return QString::number(value, 'f', 2) + u"mm"_s;
}

// Paints the inclusive range from to to, starting a new device page before each page after the
// first. It fails with a message when the painter cannot begin on the device.
bool paintAll(const PreparedReport& report, QPagedPaintDevice& device, int from, int to,
              QString* error)
{
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = u"无法开始打印或输出"_s;
        return false;
    }
    for (int i = from; i <= to; ++i) {
        if (i > from)
            device.newPage();
        // The target is the whole device page in device units, since setPage gave it zero margins.
        const QRectF target(QPointF(0, 0), QSizeF(device.width(), device.height()));
        paintPage(painter, report.pages.at(i), target, report.pageSize);
    }
    painter.end();
    return true;
}

// QPageSize is given the upright paper and the orientation turns it, so a 297×210 page becomes a
// 210×297 size in landscape. Zero margins make the device origin the paper corner that item
// coordinates start from.
void setPage(QPagedPaintDevice& device, const QSizeF& pageSize)
{
    const bool landscape = pageSize.width() > pageSize.height();
    const QSizeF upright = landscape ? pageSize.transposed() : pageSize;
    device.setPageLayout(QPageLayout(QPageSize(upright, QPageSize::Millimeter),
                                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

} // namespace

void paintPage(QPainter& painter, const PreparedPage& page, const QRectF& target,
               const QSizeF& pageSize)
{
    // One factor, in device units per millimetre, serves both axes: a 2480-px target on a 210 mm
    // page gives about 11.8.
    const double scale = target.width() / pageSize.width();
    auto toDevice = [&](const QRectF& r) {
        return QRectF(target.left() + r.left() * scale, target.top() + r.top() * scale,
                      r.width() * scale, r.height() * scale);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const DisplayItem& item : page.items) {
        const QRectF r = toDevice(item.rect);
        switch (item.kind) {
        case DisplayItem::Text: {
            if (item.frame) {
                painter.setPen(pen(item.penWidth, scale));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(r);
            }
            painter.setPen(Qt::black);
            painter.setFont(deviceFont(item.style, scale));
            // Text is inset by the same textPadding that textHeight subtracts, so it wraps at the
            // measured width.
            const double pad = textPadding * scale;
            int flags = int(item.style.alignment);
            if (item.style.wordWrap)
                flags |= Qt::TextWordWrap;
            painter.drawText(r.adjusted(pad, pad, -pad, -pad), flags, item.text);
            break;
        }
        case DisplayItem::Line:
            painter.setPen(pen(item.penWidth, scale));
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case DisplayItem::Rect:
            painter.setPen(pen(item.penWidth, scale));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
            break;
        case DisplayItem::Image: painter.drawImage(r, item.image); break;
        case DisplayItem::Bar: painter.fillRect(r, Qt::black); break;
        }
    }
    painter.restore();
}

// The size is millimetres × dpi / 25.4, so an A4 page at 96 dpi gives 794×1123 px. The
// dots-per-metre values let a saved file carry that resolution. An index out of range still
// returns a white image of page size.
QImage pageImage(const PreparedReport& report, int pageIndex, double dpi)
{
    const double pixelsPerMm = dpi / 25.4;
    const QSize size(qRound(report.pageSize.width() * pixelsPerMm),
                     qRound(report.pageSize.height() * pixelsPerMm));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(qRound(pixelsPerMm * 1000));
    image.setDotsPerMeterY(qRound(pixelsPerMm * 1000));
    if (pageIndex < 0 || pageIndex >= report.pageCount())
        return image;
    QPainter painter(&image);
    paintPage(painter, report.pages.at(pageIndex), QRectF(QPointF(0, 0), QSizeF(size)),
              report.pageSize);
    return image;
}

// An empty report prints nothing and counts as success. The printer's 1-based range is made
// 0-based and clamped, so 3–99 on five pages prints indices 2 to 4. A fromPage of 0 prints every
// page.
bool printReport(const PreparedReport& report, QPrinter& printer, QString* error)
{
    if (report.pages.isEmpty())
        return true;
    setPage(printer, report.pageSize);
    int from = 0;
    int to = report.pageCount() - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::clamp(printer.fromPage() - 1, 0, to);
        to = std::clamp(printer.toPage() - 1, from, to);
    }
    return paintAll(report, printer, from, to, error);
}

bool exportPdf(const PreparedReport& report, const QString& path, QString* error)
{
    {
        // The writer lives in its own scope, so the PDF is finished and closed before its size is
        // checked below.
        QPdfWriter writer(path);
        writer.setResolution(300);
        writer.setCreator(u"report"_s);
        setPage(writer, report.pageSize);
        if (report.pages.isEmpty()) {
            // An empty report still gives a valid, blank one-page document.
            QPainter painter(&writer);
        } else if (!paintAll(report, writer, 0, report.pageCount() - 1, error)) {
            return false;
        }
    }
    // A non-empty file is taken as the sign that the PDF was written.
    if (QFileInfo(path).size() > 0)
        return true;
    if (error)
        *error = u"无法写入文件 %1"_s.arg(path);
    return false;
}

// The suffix comes from the path, or else from the lowercased format. At least one image is
// written, so an empty report gives one blank page. Three pages for out.png become out_1.png,
// out_2.png and out_3.png. The loop stops at the first failed save, with `written` listing the
// files saved before it.
bool exportImages(const PreparedReport& report, const QString& path, double dpi,
                  const char* imageFormat, QStringList* written, QString* error)
{
    const QFileInfo info(path);
    const QString suffix =
        info.suffix().isEmpty() ? QString::fromLatin1(imageFormat).toLower() : info.suffix();
    const int pages = std::max(report.pageCount(), 1);
    for (int i = 0; i < pages; ++i) {
        const QString file = pages == 1
                                 ? path
                                 : info.dir().filePath(info.completeBaseName() + u'_'
                                                       + QString::number(i + 1) + u'.' + suffix);
        if (!pageImage(report, i, dpi).save(file, imageFormat)) {
            if (error)
                *error = u"无法写入文件 %1"_s.arg(file);
            return false;
        }
        if (written)
            written->append(file);
    }
    return true;
}

// Texts on one line are joined by spaces, lines by newlines and pages by a newline and form feed,
// with a final newline.
QString exportText(const PreparedReport& report)
{
    QStringList pages;
    for (const PreparedPage& page : report.pages) {
        QStringList lines;
        for (const QStringList& line : textLines(page))
            lines.append(line.join(u' '));
        pages.append(lines.join(u'\n'));
    }
    return pages.join(u"\n\f"_s) + u'\n';
}

// Every line becomes one CRLF-ended row, and pages follow each other with no separator.
QString exportCsv(const PreparedReport& report)
{
    QString out;
    for (const PreparedPage& page : report.pages) {
        for (const QStringList& line : textLines(page)) {
            QStringList fields;
            for (const QString& text : line)
                fields.append(csvField(text));
            out += fields.join(u';') + u"\r\n"_s;
        }
    }
    return out;
}

// Coordinates stay in millimetres through mmCss. Images produce no element.
QString exportHtml(const PreparedReport& report)
{
    QString out = u"<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
                  "<style>.page{position:relative;border:1px solid #888;margin:8px auto;"
                  "background:#fff}.page div{position:absolute;overflow:hidden;"
                  "white-space:pre-wrap}</style></head><body>\n"_s;
    for (const PreparedPage& page : report.pages) {
        out += u"<div class=\"page\" style=\"width:%1;height:%2\">\n"_s.arg(
            mmCss(report.pageSize.width()), mmCss(report.pageSize.height()));
        for (const DisplayItem& item : page.items) {
            const QRectF& r = item.rect;
            QString style = u"left:%1;top:%2;width:%3;height:%4;"_s.arg(
                mmCss(r.left()), mmCss(r.top()), mmCss(r.width()), mmCss(r.height()));
            switch (item.kind) {
            case DisplayItem::Text: {
                // Only the horizontal part of the alignment maps to CSS; vertical alignment is
                // dropped.
                const Qt::Alignment h = item.style.alignment & Qt::AlignHorizontal_Mask;
                style += u"font-family:'%1';font-size:%2pt;text-align:%3;"_s.arg(
                    item.style.family.toHtmlEscaped(), QString::number(item.style.pointSize),
                    h == Qt::AlignRight     ? u"right"_s
                    : h == Qt::AlignHCenter ? u"center"_s
                                            : u"left"_s);
                if (item.style.bold)
                    style += u"font-weight:bold;"_s;
                if (item.frame)
                    style += u"border:1px solid #000;box-sizing:border-box;"_s;
                out += u"<div style=\"%1\">%2</div>\n"_s.arg(style, item.text.toHtmlEscaped());
                break;
            }
            case DisplayItem::Rect:
                out +=
                    u"<div style=\"%1border:1px solid #000;box-sizing:border-box\"></div>\n"_s.arg(
                        style);
                break;
            case DisplayItem::Bar:
                out += u"<div style=\"%1background:#000\"></div>\n"_s.arg(style);
                break;
            case DisplayItem::Line:
                // Lines are drawn as the edge of their box: horizontal or vertical rules.
                out += u"<div style=\"%1%2:1px solid #000\"></div>\n"_s.arg(
                    style, r.height() < r.width() ? u"border-top"_s : u"border-left"_s);
                break;
            case DisplayItem::Image: break;
            }
        }
        out += u"</div>\n"_s;
    }
    out += u"</body></html>\n"_s;
    return out;
}

// The text is encoded as UTF-8, and the error names both the path and the reason saveWholeFile
// gave.
bool writeTextFile(const QString& path, const QString& text, QString* error)
{
    QString reason;
    if (saveWholeFile(path, text.toUtf8(), &reason))
        return true;
    if (error)
        *error = u"无法写入文件 %1: %2"_s.arg(path, reason);
    return false;
}

} // namespace report
