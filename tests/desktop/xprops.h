#pragma once
// What the X server holds for a window, read back over Qt's own xcb connection.

#include <QString>

class QWidget;

namespace eqtest {

/// The caption the window manager shows for the top-level window: its _NET_WM_NAME property.
/// Empty when the window has none or the platform is not xcb.
QString windowManagerCaption(QWidget* window);

} // namespace eqtest
