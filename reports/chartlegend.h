#pragma once
// The legend beside the statistics chart.

#include <QColor>
#include <QListWidget>

namespace reports {

/// A colour box and a text for every slice, top to bottom in as many columns as the height
/// needs; it widens for the columns up to half the space beside it and scrolls sideways beyond
/// that, so no group is ever left out (the chart's own legend drops what does not fit).
class ChartLegend : public QListWidget
{
    Q_OBJECT
public:
    struct Entry
    {
        QColor colour;
        QString text;
    };

    explicit ChartLegend(QWidget* parent = nullptr);

    void setEntries(const QList<Entry>& entries);
    QStringList texts() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitColumns();

    bool m_fitting = false;
};

} // namespace reports
