/*
 * A line edit with a square "..." button inside its right edge; a click on the button, F4 or
 * Alt+Down in the edit all emit pickClicked, and each resize re-fits the button and keeps typed
 * text clear of it.
 */
#include "pickedit.h"

#include <QKeyEvent>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace widgets {

PickEdit::PickEdit(QWidget* parent) : QLineEdit(parent), m_button(new QToolButton(this))
{
    m_button->setObjectName(QStringLiteral("pickButton"));
    m_button->setText(QStringLiteral("..."));
    // The edit keeps the focus; the keyboard reaches the pick through F4 / Alt+Down.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setCursor(Qt::ArrowCursor);
    connect(m_button, &QToolButton::clicked, this, &PickEdit::pickClicked);
}

void PickEdit::keyPressEvent(QKeyEvent* event)
{
    const bool f4 = event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier;
    // The keypad flag is masked off, so the Down key of the numeric keypad with Alt counts as
    // well; any other extra modifier does not.
    const bool altDown = event->key() == Qt::Key_Down
                         && (event->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
    if (f4 || altDown) {
        // Accepted and not passed on, so the line edit does not also handle the key.
        event->accept();
        Q_EMIT pickClicked();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void PickEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    // With a height of 24 and a frame of 2 the side is 20, so the button sits at x = width - 22, y
    // = 2, 20 by 20; max keeps it from going negative on very low heights.
    const int side = std::max(0, height() - 2 * frame);
    m_button->setGeometry(width() - frame - side, frame, side, side);
    // The right margin equals the button's side, so text never runs under the button.
    setTextMargins(0, 0, side, 0);
}

} // namespace widgets
