/*
 * Draws one prepared page as a white sheet with a gray border. show() stores the report, the page
 * and the zoom, fixes the widget size from sizeHint and asks for a repaint. paintEvent then passes
 * the page to report::paintPage.
 */
#include "pageview.h"

#include "render.h"

#include <QPainter>

namespace reportui {

namespace {

// Screen pixels per millimetre at 100 %.
double pixelsPerMm(const QWidget* widget)
{
    return widget->logicalDpiX() / 25.4;
}

} // namespace

PageView::PageView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pageView"));
}

void PageView::show(const report::PreparedReport* report, int pageIndex, double zoom)
{
    m_report = report;
    m_page = pageIndex;
    m_zoom = zoom;
    setFixedSize(sizeHint());
    update();
}

QSize PageView::sizeHint() const
{
    // With no report the size falls back to 210 by 297 mm. At 96 dpi and zoom 1, that is 3.78
    // pixels per mm, which gives 794 by 1123 pixels.
    const QSizeF page = m_report ? m_report->pageSize : QSizeF(210, 297);
    const double scale = pixelsPerMm(this) * m_zoom;
    return QSize(qRound(page.width() * scale), qRound(page.height() * scale));
}

void PageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::gray);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (m_report && m_page >= 0 && m_page < m_report->pageCount())
        report::paintPage(painter, m_report->pages.at(m_page), QRectF(rect()), m_report->pageSize);
}

} // namespace reportui
