#pragma once
// What the event registers and the statistics lists share: the tool bar, the grid's pop-up menu,
// the status bar and the keys that move through the list. The templates take the window's own
// control and slot names (tbFirst ... tbLast, N1Click, N2Click, StatusPanel1 ... StatusPanel4).

#include "eventnavigation.h"

#include <QList>
#include <QMenu>
#include <QString>
#include <QToolButton>

#include <span>
#include <type_traits>

class QEvent;
class QKeyEvent;
class QLabel;

namespace grid {
class DBGridEh;
}

namespace events {

/// A tool-bar button, the name of its icon and the window's slot it runs.
template <class Window> struct ToolCommand
{
    QToolButton* button;
    QString icon;
    void (Window::*slot)();
};

/// Gives the button its icon at the tool bar's size.
void setToolIcon(QToolButton* button, const QString& icon);

/// Gives each button its icon and connects it to its slot.
template <class Window>
void setUpToolBar(Window* window,
                  std::span<const std::type_identity_t<ToolCommand<Window>>> commands)
{
    for (const ToolCommand<Window>& command : commands) {
        setToolIcon(command.button, command.icon);
        QObject::connect(command.button, &QToolButton::clicked, window, command.slot);
    }
}

/// The navigation buttons of a list window.
template <class Window> NavigationButtons navigationButtons(const Window& window)
{
    return {window.tbFirst, window.tbPrior, window.tbNext, window.tbLast};
}

/// Shows the menu where the grid is right-clicked.
void popUpOnRightClick(QMenu* menu, grid::DBGridEh* grid);

/// The grid's pop-up menu of a list window: "显示字段列表" (N1) and "保存当前设置" (N2).
template <class Window> QMenu* addGridMenu(Window* window, grid::DBGridEh* grid)
{
    auto* menu = new QMenu(window);
    menu->addAction(QStringLiteral("显示字段列表"), window, &Window::N1Click)
        ->setObjectName(QStringLiteral("N1"));
    menu->addAction(QStringLiteral("保存当前设置"), window, &Window::N2Click)
        ->setObjectName(QStringLiteral("N2"));
    popUpOnRightClick(menu, grid);
    return menu;
}

/// The status bar's panel `index` (0 to 3) of a list window's form, null past them.
template <class Form> QLabel* statusPanel(const Form& form, int index)
{
    const QList<QLabel*> panels{form.StatusPanel1, form.StatusPanel2, form.StatusPanel3,
                                form.StatusPanel4};
    return panels.value(index);
}

/// The key pressed in one of the window's own widgets, null for any other event.
const QKeyEvent* keyPressIn(const QWidget* window, QObject* watched, QEvent* event);

/// The keys of every list: Escape presses `exit`, Page Up and Page Down, End and Home the
/// navigation buttons. Whether an enabled button took the key.
bool pressListKey(int key, const NavigationButtons& buttons, QToolButton* exit);

} // namespace events
