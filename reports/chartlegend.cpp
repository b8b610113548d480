/*
 * A list widget that lays its items top to bottom and wraps them into columns, each item a colour
 * square and a text. setEntries rebuilds the items, and fitColumns then sets a fixed width for as
 * many columns as the current height needs; each resize event repeats the fit.
 */
#include "chartlegend.h"

#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

#include <algorithm>

namespace reports {

namespace {

QIcon colourBox(const QColor& colour, int side)
{
    QPixmap box(side, side);
    box.fill(Qt::transparent);
    QPainter painter(&box);
    // The one-pixel transparent margin keeps neighbouring boxes apart.
    painter.fillRect(box.rect().adjusted(1, 1, -1, -1), colour);
    return QIcon(box);
}

} // namespace

ChartLegend::ChartLegend(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("chartLegend"));
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setTextElideMode(Qt::ElideNone); // the width is fitted to the longest text instead
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setBackgroundRole(QPalette::Base);
}

void ChartLegend::setEntries(const QList<Entry>& entries)
{
    clear();
    // The icons are square and as tall as a line of text.
    const int side = fontMetrics().height();
    setIconSize(QSize(side, side));
    for (const Entry& entry : entries)
        addItem(new QListWidgetItem(colourBox(entry.colour, side), entry.text));
    fitColumns();
}

QStringList ChartLegend::texts() const
{
    QStringList out;
    for (int row = 0; row < count(); ++row)
        out.append(item(row)->text());
    return out;
}

void ChartLegend::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    fitColumns();
}

// As wide as the columns the entries need at this height, within half the room beside it.
void ChartLegend::fitColumns()
{
    // setFixedWidth can resize the widget and re-enter through resizeEvent; the flag ends that
    // recursion.
    if (m_fitting)
        return;
    m_fitting = true;
    int entryWidth = 0;
    // Starting at 1 keeps the division below defined when the list is empty.
    int entryHeight = 1;
    for (int row = 0; row < count(); ++row) {
        const QSize size = sizeHintForIndex(model()->index(row, 0));
        entryWidth = std::max(entryWidth, size.width());
        entryHeight = std::max(entryHeight, size.height());
    }
    const int spacingAround = 2 * frameWidth() + 8;
    // Worked example: a height of 200, a scroll bar 17 high and entries 20 high give 9 entries per
    // column, so 20 entries need (20 + 8) / 9 = 3 columns.
    const int perColumn =
        std::max(1, (height() - horizontalScrollBar()->sizeHint().height()) / entryHeight);
    const int columns = count() == 0 ? 0 : (int(count()) + perColumn - 1) / perColumn;
    const int room = parentWidget() ? parentWidget()->width() / 2 : columns * entryWidth;
    // The upper bound is kept non-negative so that std::clamp gets lo <= hi.
    setFixedWidth(std::clamp(columns * entryWidth + spacingAround, 0, std::max(room, 0)));
    m_fitting = false;
}

} // namespace reports
