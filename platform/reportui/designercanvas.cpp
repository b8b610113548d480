/*
 * Draws the design document as a page at m_scale pixels per millimetre, stacking each band below a
 * caption strip, and edits object geometry with the mouse. bandTop and objectRect convert the
 * model's millimetres to widget pixels, and both hitTest and painting use them. A press selects
 * and may start a move or resize. Moves update only m_dragRect, which objectRect shows for the
 * selected object, and the release commits that rect to the document as one edit. Document changes
 * resize the widget; selection changes only repaint.
 */
#include "designercanvas.h"

#include "kinds.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace reportui {

using namespace Qt::StringLiterals;
using report::Band;
using report::ReportObject;

namespace {

constexpr double captionHeight = 16.0; // pixels of the strip naming each band
constexpr double handleSize = 7.0;
// With the 0.5 mm grid, 12.3 mm gives round(24.6) = 25 steps, so 12.5 mm.
constexpr double grid = 0.5; // millimetres the mouse snaps to

double snap(double mm)
{
    return std::round(mm / grid) * grid;
}

QString bandCaption(const Band& band)
{
    QString caption =
        report::KindRegistry::standard().bandKind(band.kind).label + u": "_s + band.name;
    // The dataset and condition parts are added only when they are non-empty.
    const QString dataset = band.text(u"dataset"_s);
    if (!dataset.isEmpty())
        caption += u" ("_s + dataset + u')';
    const QString condition = band.text(u"condition"_s);
    if (!condition.isEmpty())
        caption += u" ["_s + condition + u']';
    return caption;
}

// Kinds not listed here, such as lines, are drawn without text.
QString objectCaption(const ReportObject& object)
{
    if (object.kind == u"memo")
        return object.text(u"text"_s);
    if (object.kind == u"barcode")
        return u"条码 "_s + object.text(u"expression"_s);
    if (object.kind == u"picture" || object.kind == u"checkBox")
        return object.text(u"dataset"_s) + u'.' + object.text(u"field"_s);
    return {};
}

} // namespace

DesignerCanvas::DesignerCanvas(DesignDocument& doc, QWidget* parent) : QWidget(parent), m_doc(doc)
{
    setObjectName(u"designerCanvas"_s);
    // Without tracking, move events arrive only while a button is held, which is when dragging
    // happens.
    setMouseTracking(false);
    // A change can alter band heights or margins, so the size is recomputed; a selection change
    // needs only a repaint.
    connect(&doc, &DesignDocument::changed, this, &DesignerCanvas::relayout);
    connect(&doc, &DesignDocument::selectionChanged, this, qOverload<>(&QWidget::update));
    relayout();
}

void DesignerCanvas::relayout()
{
    // A fixed size lets the surrounding scroll area scroll over the whole page.
    setFixedSize(sizeHint());
    update();
}

double DesignerCanvas::bandTop(int band) const
{
    const report::Template& t = m_doc.tmpl();
    // Example at scale 4 with a 10 mm top margin and a first band 20 mm high: bandTop(0) is 40 +
    // 16 = 56 and bandTop(1) is 40 + 16 + 80 + 16 = 152.
    double y = t.page.topMargin * m_scale;
    for (int i = 0; i < band; ++i)
        y += captionHeight + t.bands.at(i).height * m_scale;
    return y + captionHeight;
}

QSize DesignerCanvas::sizeHint() const
{
    const report::Template& t = m_doc.tmpl();
    // The canvas is as tall as the paper or as the stacked bands plus the bottom margin, whichever
    // is larger, so bands that overflow the page stay reachable.
    const double height = std::max(bandTop(int(t.bands.size())) + t.page.bottomMargin * m_scale,
                                   t.page.pageSize().height() * m_scale);
    return QSize(qRound(t.page.pageSize().width() * m_scale), qRound(height));
}

QRectF DesignerCanvas::objectRect(const Selection& at) const
{
    if (!at.isObject())
        return {};
    // While dragging, the selected object is drawn from m_dragRect, so the preview does not touch
    // the document until release.
    const QRectF mm = m_drag != Drag::None && at == m_doc.selection()
                          ? m_dragRect
                          : m_doc.tmpl().bands.at(at.band).objects.at(at.object).rect;
    const double left = m_doc.tmpl().page.leftMargin * m_scale;
    return QRectF(left + mm.x() * m_scale, bandTop(at.band) + mm.y() * m_scale,
                  std::max(mm.width() * m_scale, 1.0), std::max(mm.height() * m_scale, 1.0));
}

QRectF DesignerCanvas::resizeHandle(const QRectF& rect) const
{
    // A square handleSize pixels wide, centred on the rect's bottom-right corner.
    return QRectF(rect.right() - handleSize / 2, rect.bottom() - handleSize / 2, handleSize,
                  handleSize);
}

Selection DesignerCanvas::hitTest(const QPointF& point) const
{
    const report::Template& t = m_doc.tmpl();
    for (int b = 0; b < t.bands.size(); ++b) {
        // Later objects lie on top, so they are hit first.
        for (int o = int(t.bands.at(b).objects.size()) - 1; o >= 0; --o) {
            // Each object gets 2 pixels of slack. Objects are tested before their band, and a
            // band's area includes its caption strip above it.
            if (objectRect({b, o}).adjusted(-2, -2, 2, 2).contains(point))
                return {b, o};
        }
        const double top = bandTop(b);
        if (point.y() >= top - captionHeight && point.y() < top + t.bands.at(b).height * m_scale)
            return {b, -1};
    }
    return {};
}

void DesignerCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const report::Template& t = m_doc.tmpl();
    painter.fillRect(rect(), Qt::white);
    // The content height follows the widget's height rather than the paper, so the dashed frame
    // also spans band height beyond the page.
    const QRectF content = QRectF(t.page.leftMargin * m_scale, t.page.topMargin * m_scale,
                                  t.page.contentRect().width() * m_scale,
                                  height() - (t.page.topMargin + t.page.bottomMargin) * m_scale);
    painter.setPen(QPen(Qt::lightGray, 1, Qt::DashLine));
    painter.drawRect(content);

    QFont small = font();
    small.setPixelSize(11);
    for (int b = 0; b < t.bands.size(); ++b) {
        const Band& band = t.bands.at(b);
        const double top = bandTop(b);
        const QRectF caption(content.left(), top - captionHeight, content.width(), captionHeight);
        const bool bandSelected = m_doc.selection() == Selection{b, -1};
        painter.fillRect(caption,
                         bandSelected ? QColor(0xb0, 0xc8, 0xf0) : QColor(0xe4, 0xe8, 0xf0));
        painter.setPen(Qt::darkGray);
        painter.setFont(small);
        painter.drawText(caption.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         bandCaption(band));
        painter.drawLine(QPointF(content.left(), top + band.height * m_scale),
                         QPointF(content.right(), top + band.height * m_scale));
        for (int o = 0; o < band.objects.size(); ++o) {
            const ReportObject& object = band.objects.at(o);
            const QRectF r = objectRect({b, o});
            painter.setPen(QPen(Qt::gray, 1, Qt::DotLine));
            // A line object is drawn as the diagonal of its rect, from top-left to bottom-right.
            if (object.kind == u"line") {
                painter.setPen(Qt::black);
                painter.drawLine(r.topLeft(), r.bottomRight());
            } else {
                painter.drawRect(r);
                painter.setPen(Qt::black);
                painter.drawText(r.adjusted(2, 1, -2, -1),
                                 Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                 objectCaption(object));
            }
            if (m_doc.selection() == Selection{b, o}) {
                painter.setPen(QPen(QColor(0x20, 0x60, 0xd0), 1.5));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(r);
                painter.fillRect(resizeHandle(r), QColor(0x20, 0x60, 0xd0));
            }
        }
    }
}

void DesignerCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF point = event->position();
    const Selection current = m_doc.selection();
    // The current object's handle is tested before hitTest, so it resizes even where another
    // object overlaps it.
    if (current.isObject() && resizeHandle(objectRect(current)).contains(point)) {
        m_drag = Drag::Resize;
    } else {
        const Selection hit = hitTest(point);
        m_doc.select(hit);
        m_drag = hit.isObject() ? Drag::Move : Drag::None;
    }
    if (m_drag != Drag::None) {
        m_pressPoint = point;
        // selectedObject is non-null here, because a drag starts only with an object selected.
        m_startRect = m_doc.selectedObject()->rect;
        m_dragRect = m_startRect;
    }
}

void DesignerCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (m_drag == Drag::None)
        return;
    // Offsets come from the press point and the start rect every time, so snapping does not
    // accumulate; at scale 4, 10 pixels of motion is 2.5 mm.
    const QPointF delta = (event->position() - m_pressPoint) / m_scale;
    m_dragRect = m_startRect;
    if (m_drag == Drag::Move) {
        // Clamped at 0 so an object cannot move above or to the left of its band's origin.
        m_dragRect.moveTo(std::max(snap(m_startRect.x() + delta.x()), 0.0),
                          std::max(snap(m_startRect.y() + delta.y()), 0.0));
    } else {
        m_dragRect.setWidth(std::max(snap(m_startRect.width() + delta.x()), 0.0));
        m_dragRect.setHeight(std::max(snap(m_startRect.height() + delta.y()), 0.0));
    }
    update();
}

void DesignerCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_drag == Drag::None || event->button() != Qt::LeftButton)
        return;
    // Applies the release position while m_drag is still set. m_drag is then cleared before
    // setObjectRect, so the repaint it triggers reads the document's rect.
    mouseMoveEvent(event);
    m_drag = Drag::None;
    m_doc.setObjectRect(m_doc.selection(), m_dragRect);
    update();
}

} // namespace reportui
