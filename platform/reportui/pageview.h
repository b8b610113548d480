#pragma once
// The widget that shows one prepared page at the preview's zoom.

#include "displaylist.h"

#include <QWidget>

namespace reportui {

class PageView : public QWidget
{
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);

    void show(const report::PreparedReport* report, int pageIndex, double zoom);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const report::PreparedReport* m_report = nullptr;
    int m_page = 0;
    double m_zoom = 1.0;
};

} // namespace reportui
