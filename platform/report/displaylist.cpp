/*
 * Renders a prepared page as text, one line per display item in item order. Each line gives the
 * item's kind, position and size in millimetres, plus a Text item's content and frame flag or an
 * Image item's pixel size.
 */
#include "displaylist.h"

namespace report {

using namespace Qt::StringLiterals;

namespace {

QString mm(double value)
{
    // One decimal place, so a rect at (10, 20) sized 40 by 6 reads "10.0,20.0 40.0x6.0".
    return QString::number(value, 'f', 1);
}

QString geometry(const QRectF& r)
{
    return mm(r.x()) + u',' + mm(r.y()) + u' ' + mm(r.width()) + u'x' + mm(r.height());
}

} // namespace

QString describePage(const PreparedPage& page)
{
    QStringList lines;
    for (const DisplayItem& item : page.items) {
        switch (item.kind) {
        case DisplayItem::Text: {
            QString text = item.text;
            // Newlines inside a text are written as \n so that each item stays on one line.
            text.replace(u'\n', u"\\n"_s);
            lines.append(u"text "_s + geometry(item.rect) + u" \""_s + text + u'"'
                         + (item.frame ? u" frame"_s : QString()));
            break;
        }
        case DisplayItem::Line: lines.append(u"line "_s + geometry(item.rect)); break;
        case DisplayItem::Rect: lines.append(u"rect "_s + geometry(item.rect)); break;
        case DisplayItem::Image:
            // The image size is in pixels of the QImage, not millimetres.
            lines.append(u"image "_s + geometry(item.rect) + u' '
                         + QString::number(item.image.width()) + u'x'
                         + QString::number(item.image.height()));
            break;
        case DisplayItem::Bar: lines.append(u"bar "_s + geometry(item.rect)); break;
        }
    }
    return lines.join(u'\n');
}

} // namespace report
