/*
 * Turns one band object into display items, in millimetres placed at the band's origin on the
 * page. Memos become styled text items, lines and frames become line or rectangle items, and
 * pictures are decoded from a bound field. Check boxes become a box with a tick when the field is
 * set, and barcodes become Code 128 bars with an optional caption. The caller gets the expanded
 * text once from objectText, which uses the context's parsed-text cache and evaluator. That same
 * text then goes to objectBottom, to grow the band, and to emitObject, so a memo is measured and
 * drawn with the same string.
 */
#include "objectlayout.h"

#include "barcode.h"

#include <QFont>
#include <QFontMetricsF>

namespace report {

using namespace Qt::StringLiterals;

namespace {

// Text is measured at this many pixels per millimetre, fine enough that rounding is invisible.
constexpr double measureScale = 10.0;
// Height of the human-readable line under a barcode.
constexpr double barcodeTextHeight = 3.5;

// Unknown or empty values fall back to left and top, so an hAlign of "middle" gives AlignLeft.
Qt::Alignment alignmentOf(const ReportObject& memo)
{
    Qt::Alignment a;
    const QString h = memo.text(u"hAlign"_s);
    a |= h == u"center" ? Qt::AlignHCenter : h == u"right" ? Qt::AlignRight : Qt::AlignLeft;
    const QString v = memo.text(u"vAlign"_s);
    a |= v == u"center" ? Qt::AlignVCenter : v == u"bottom" ? Qt::AlignBottom : Qt::AlignTop;
    return a;
}

// The dataset and field come from the object's own properties, and the evaluator resolves them
// against the current rows.
QVariant boundValue(const ReportObject& object, const EvalContext& eval)
{
    return eval.fieldValue(object.text(u"dataset"_s), object.text(u"field"_s));
}

// Strings are ticked only by "1" or a trimmed, case-insensitive "true", so "yes" stays unticked
// here. Other types use QVariant's own bool conversion, where an int 2 gives true.
bool isTicked(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        return text == u"1" || text.compare(u"true"_s, Qt::CaseInsensitive) == 0;
    }
    return value.toBool();
}

void emitPicture(const ReportObject& object, const QRectF& rect, const EvalContext& eval,
                 QList<DisplayItem>& out)
{
    const QVariant value = boundValue(object, eval);
    QImage image;
    // Only byte arrays are decoded; any other value, or bytes that are not an image, emit nothing
    // at all, not even a frame.
    if (value.typeId() == QMetaType::QByteArray)
        image = QImage::fromData(value.toByteArray());
    if (image.isNull())
        return;
    DisplayItem item;
    item.kind = DisplayItem::Image;
    item.rect = rect;
    // Scales the image to fit inside the rect and centres it there: a 40×20 image in a 10×10 rect
    // becomes 10×5, placed 2.5 mm below the rect's top.
    if (object.flag(u"keepAspect"_s)) {
        QSizeF size = image.size();
        size.scale(rect.size(), Qt::KeepAspectRatio);
        item.rect = QRectF(rect.topLeft(), size);
        item.rect.moveCenter(rect.center());
    }
    item.image = image;
    out.append(item);
}

void emitCheckBox(const ReportObject& object, const QRectF& rect, const EvalContext& eval,
                  QList<DisplayItem>& out)
{
    DisplayItem box;
    box.kind = DisplayItem::Rect;
    box.rect = rect;
    out.append(box);
    // The box is drawn whatever the value; only the tick depends on it.
    if (!isTicked(boundValue(object, eval)))
        return;
    // A tick: down from the left third, then up to the top right.
    const QPointF a(rect.left() + rect.width() * 0.2, rect.top() + rect.height() * 0.55);
    const QPointF b(rect.left() + rect.width() * 0.42, rect.top() + rect.height() * 0.8);
    const QPointF c(rect.left() + rect.width() * 0.8, rect.top() + rect.height() * 0.2);
    DisplayItem stroke;
    stroke.kind = DisplayItem::Line;
    stroke.penWidth = 0.3;
    // A line item keeps its end points as the rect's top-left and bottom-right, and paintPage
    // draws from one to the other.
    stroke.rect = QRectF(a, b);
    out.append(stroke);
    // This rect has a negative height, running from b up to c. QRectF keeps it unnormalised, so
    // topLeft stays b and bottomRight stays c.
    stroke.rect = QRectF(b, c);
    out.append(stroke);
}

void emitBarcode(const ReportObject& object, const QString& text, const QRectF& rect,
                 QList<DisplayItem>& out)
{
    const bool showText = object.flag(u"showText"_s);
    const Code128 symbol = encodeCode128(text);
    if (symbol.isValid()) {
        // Module widths are summed so the symbol fills the rect's width exactly: 100 modules over
        // 50 mm give 0.5 mm per module.
        int total = 0;
        for (int w : symbol.modules)
            total += w;
        const double module = rect.width() / total;
        // The bars leave barcodeTextHeight free for the caption but keep at least 1 mm, so a 10 mm
        // rect gets 6.5 mm bars.
        const double barHeight =
            showText ? std::max(rect.height() - barcodeTextHeight, 1.0) : rect.height();
        double x = rect.left();
        for (int i = 0; i < symbol.modules.size(); ++i) {
            const double width = symbol.modules.at(i) * module;
            // Modules alternate bar and space, starting with a bar, so only even indices are
            // filled while odd ones only advance x.
            if (i % 2 == 0) {
                DisplayItem bar;
                bar.kind = DisplayItem::Bar;
                bar.rect = QRectF(x, rect.top(), width, barHeight);
                out.append(bar);
            }
            x += width;
        }
    }
    // The caption is emitted even when the text cannot be encoded, so the content still shows
    // without bars.
    if (showText) {
        DisplayItem caption;
        caption.kind = DisplayItem::Text;
        caption.text = text;
        caption.style.family = u"Arial"_s;
        caption.style.pointSize = 7;
        caption.style.alignment = Qt::AlignHCenter | Qt::AlignBottom;
        caption.style.wordWrap = false;
        caption.rect =
            QRectF(rect.left(), rect.bottom() - barcodeTextHeight, rect.width(), barcodeTextHeight);
        out.append(caption);
    }
}

} // namespace

// Every value goes through property(), so a missing font or alignment falls back to the memo
// kind's registered default.
TextStyle memoStyle(const ReportObject& memo)
{
    TextStyle style;
    style.family = memo.text(u"fontFamily"_s);
    style.pointSize = memo.number(u"fontSize"_s);
    style.bold = memo.flag(u"bold"_s);
    style.italic = memo.flag(u"italic"_s);
    style.alignment = alignmentOf(memo);
    style.wordWrap = memo.flag(u"wordWrap"_s);
    return style;
}

// Measures at measureScale pixels per millimetre: 10 pt is 10 × 25.4 / 72 ≈ 3.53 mm, or a 35 px
// font. The result is converted back to millimetres and the padding is added on both sides. Empty
// text gives 0, so an auto-height memo keeps its own height.
double textHeight(const QString& text, const TextStyle& style, double width)
{
    if (text.isEmpty())
        return 0.0;
    QFont font(style.family);
    font.setPixelSize(std::max(1, qRound(style.pointSize * 25.4 / 72.0 * measureScale)));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    const QFontMetricsF metrics(font);
    // Padding is removed on both sides to match the inset paintPage draws with, and the width
    // never goes below 1 mm. The height of 1e6 leaves the text unbounded, so the full wrapped
    // height is returned.
    const double inner = std::max(width - 2 * textPadding, 1.0) * measureScale;
    const int flags = style.wordWrap ? int(Qt::TextWordWrap) : 0;
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, inner, 1e6), flags, text);
    return bounds.height() / measureScale + 2 * textPadding;
}

// Only memos and barcodes carry text; every other kind yields an empty string.
QString objectText(const ReportObject& object, ObjectContext& context)
{
    if (object.kind == u"memo")
        return expandText(context.parsed(object.text(u"text"_s)), context.evaluator());
    if (object.kind == u"barcode")
        return expandText(context.parsed(object.text(u"expression"_s)), context.evaluator());
    return {};
}

// The result is measured from the band's top. It can only grow past the object's own rect, never
// shrink below it.
double objectBottom(const ReportObject& object, const QString& expandedText)
{
    double height = object.rect.height();
    if (object.kind == u"memo" && object.flag(u"autoHeight"_s))
        height = std::max(height, textHeight(expandedText, memoStyle(object), object.rect.width()));
    return object.rect.top() + height;
}

void emitObject(const ReportObject& object, const QString& expandedText, QPointF origin,
                ObjectContext& context, QList<DisplayItem>& out)
{
    const QRectF rect = object.rect.translated(origin);
    // Kinds not listed here emit nothing.
    if (object.kind == u"memo") {
        DisplayItem item;
        item.kind = DisplayItem::Text;
        item.text = expandedText;
        item.style = memoStyle(object);
        item.frame = object.flag(u"frame"_s);
        item.rect = rect;
        // The bottom is stretched to the same height objectBottom reports, so the text item
        // matches the space the band was grown by.
        item.rect.setBottom(origin.y() + objectBottom(object, expandedText));
        out.append(item);
    } else if (object.kind == u"line" || object.kind == u"frame") {
        DisplayItem item;
        item.kind = object.kind == u"line" ? DisplayItem::Line : DisplayItem::Rect;
        item.rect = rect;
        // The pen width stays in millimetres; paintPage converts it and keeps at least one device
        // pixel.
        item.penWidth = object.number(u"penWidth"_s);
        out.append(item);
    } else if (object.kind == u"picture") {
        emitPicture(object, rect, context.evaluator(), out);
    } else if (object.kind == u"checkBox") {
        emitCheckBox(object, rect, context.evaluator(), out);
    } else if (object.kind == u"barcode") {
        emitBarcode(object, expandedText, rect, out);
    }
}

} // namespace report
