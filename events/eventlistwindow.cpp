/*
 * Helpers the register and statistics windows share for their tool bars, grid pop-up menus and
 * list keys. Both windows filter every key of the application, so keyPressIn narrows that to their
 * own widgets, and pressListKey acts only through enabled buttons.
 */
#include "eventlistwindow.h"

#include "dbgrideh.h"
#include "resources.h"

#include <QKeyEvent>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

namespace events {

void setToolIcon(QToolButton* button, const QString& icon)
{
    button->setIcon(resources::icon(icon));
    button->setIconSize(QSize(24, 24));
}

void popUpOnRightClick(QMenu* menu, grid::DBGridEh* grid)
{
    QTableView* view = grid->view();
    // Without the custom policy the view would not emit customContextMenuRequested; the lambda
    // turns the reported point into a screen position for the pop-up.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view, &QWidget::customContextMenuRequested, menu,
                     [menu, view](QPoint at) { menu->popup(view->mapToGlobal(at)); });
}

const QKeyEvent* keyPressIn(const QWidget* window, QObject* watched, QEvent* event)
{
    // The filter sees events of every widget in the application, so only key presses in widgets
    // whose top-level window is `window` pass; the cast below depends on the type check.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()
        || static_cast<QWidget*>(watched)->window() != window)
        return nullptr;
    return static_cast<const QKeyEvent*>(event);
}

bool pressListKey(int key, const NavigationButtons& buttons, QToolButton* exit)
{
    // A disabled button makes the key return false, so the key goes on to the widget that has it.
    switch (key) {
    case Qt::Key_Escape: return pressIfEnabled(exit);
    case Qt::Key_PageUp: return pressIfEnabled(buttons.prior);
    case Qt::Key_PageDown: return pressIfEnabled(buttons.next);
    case Qt::Key_End: return pressIfEnabled(buttons.last);
    case Qt::Key_Home: return pressIfEnabled(buttons.first);
    default: return false;
    }
}

} // namespace events
