#pragma once
// The page drawn to scale with its bands stacked; objects are selected, moved and resized
// with the mouse. Each finished drag is one undoable edit of the document.

#include "designdocument.h"

#include <QWidget>

namespace reportui {

class DesignerCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit DesignerCanvas(DesignDocument& doc, QWidget* parent = nullptr);

    /// Pixels per millimetre.
    double scale() const { return m_scale; }
    /// Where an object is drawn, in widget pixels.
    QRectF objectRect(const Selection& at) const;
    /// Top of a band's area (below its caption strip), in widget pixels.
    double bandTop(int band) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Drag { None, Move, Resize };
    Selection hitTest(const QPointF& point) const;
    QRectF resizeHandle(const QRectF& rect) const;
    void relayout();

    DesignDocument& m_doc;
    double m_scale = 4.0;
    Drag m_drag = Drag::None;
    QPointF m_pressPoint;
    QRectF m_startRect; // millimetres
    QRectF m_dragRect;  // millimetres, while dragging
};

} // namespace reportui
