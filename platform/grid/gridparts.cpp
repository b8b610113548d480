/*
 * GridHeader is a clickable, movable column header that draws a sort triangle from the model's
 * SortMarkerRole. FooterBar paints one row of footer texts under the table view. Its cells line up
 * with the view's header sections in screen order and follow resizing, moving and horizontal
 * scrolling. It takes text and alignment per logical column from the callbacks it was built with.
 */
#include "gridparts_p.h"

#include "gridcolumn.h"
#include "gridmodel_p.h"

#include <QPainter>
#include <QScrollBar>
#include <QTableView>

namespace grid {

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    // The built-in sort indicator is off; markers come from SortMarkerRole in paintSection.
    setDefaultAlignment(Qt::AlignCenter);
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setSortIndicatorShown(false);
    setSectionResizeMode(QHeaderView::Interactive);
    setMinimumSectionSize(8);
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // The base painting runs inside save and restore, so the state it leaves cannot change the
    // triangle.
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (!model())
        return;
    const auto marker =
        SortMarker(model()->headerData(logicalIndex, orientation(), SortMarkerRole).toInt());
    // Titles narrower than 16 pixels leave no room for a triangle.
    if (marker == SortMarker::None || rect.width() < 16)
        return;
    // A small filled triangle at the right end of the title: up for ascending, down for
    // descending.
    const int w = 7, h = 4;
    // For a title whose right edge is 100 and whose centre is 20, the triangle spans x 89 to 96
    // and y 18 to 22.
    const int x = rect.right() - w - 4;
    const int y = rect.center().y() - h / 2;
    QPolygon triangle;
    if (marker == SortMarker::Ascending)
        triangle << QPoint(x, y + h) << QPoint(x + w, y + h) << QPoint(x + w / 2, y);
    else
        triangle << QPoint(x, y) << QPoint(x + w, y) << QPoint(x + w / 2, y + h);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(palette().color(QPalette::ButtonText));
    painter->drawPolygon(triangle);
    painter->restore();
}

FooterBar::FooterBar(QTableView* view, TextFunction text, AlignmentFunction alignment,
                     QWidget* parent)
    : QWidget(parent),
      m_view(view),
      m_text(std::move(text)),
      m_alignment(std::move(alignment))
{
    // The height is fixed to sizeHint, so the layout never stretches the footer.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QHeaderView* header = view->horizontalHeader();
    // Repaints on any header geometry change or horizontal scroll, so the footer cells move with
    // the columns.
    auto repaint = [this] { update(); };
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::sectionCountChanged, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
}

void FooterBar::setRowHeight(int height)
{
    m_rowHeight = height;
    updateGeometry();
}

QSize FooterBar::sizeHint() const
{
    // The row height plus two pixels; the width is only a hint that the layout overrides.
    return {100, m_rowHeight + 2};
}

void FooterBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    const QHeaderView* header = m_view->horizontalHeader();
    // The cells start where the view's viewport starts, wherever the view lies in the grid.
    const QPoint origin =
        m_view->viewport()->mapTo(window(), QPoint(0, 0)) - mapTo(window(), QPoint(0, 0));
    // The footer's own x of the viewport's left edge.
    const int left = origin.x();
    const int right = left + m_view->viewport()->width();
    // Clipping to the viewport's span keeps cells scrolled off either side from painting outside
    // the table.
    p.setClipRect(QRect(left, 0, right - left, height()));
    p.setPen(palette().color(QPalette::Mid));
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        // sectionViewportPosition already subtracts the scroll offset.
        const QRect cell(left + header->sectionViewportPosition(logical), 0,
                         header->sectionSize(logical), height());
        if (cell.right() < left || cell.left() > right)
            continue;
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(cell.topRight(), cell.bottomRight());
        const QString text = m_text(logical);
        if (text.isEmpty())
            continue;
        p.setPen(palette().color(QPalette::ButtonText));
        // The text is inset 3 pixels on the left and 4 on the right, and elided when it does not
        // fit.
        const QRect inner = cell.adjusted(3, 0, -4, 0);
        const QString shown = fontMetrics().elidedText(text, Qt::ElideRight, inner.width());
        p.drawText(inner, int(m_alignment(logical) | Qt::AlignVCenter), shown);
    }
    p.setClipping(false);
    p.setPen(palette().color(QPalette::Mid));
    // The top border is drawn after clipping is off, across the footer's full width.
    p.drawLine(rect().topLeft(), rect().topRight());
}

} // namespace grid
