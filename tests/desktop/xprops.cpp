/*
 * Reads a top-level window's _NET_WM_NAME from the X server over Qt's own xcb connection,
 * interning the two atom names it needs first.
 */
#include "xprops.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

namespace eqtest {

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr);
    // A failed intern gives XCB_ATOM_NONE; xcb allocates the reply with malloc, so it is released
    // with std::free, which also accepts null.
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

} // namespace

QString windowManagerCaption(QWidget* window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || window == nullptr)
        return QString();
    xcb_connection_t* connection = x11->connection();
    const auto id = xcb_window_t(window->window()->winId());
    // Asks for type UTF8_STRING only, at most 4096 32-bit units; a property of another type comes
    // back with no value, giving an empty caption.
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, id, atom(connection, "_NET_WM_NAME"),
                         atom(connection, "UTF8_STRING"), 0, 4096);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (reply == nullptr)
        return QString();
    const QString caption =
        QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                          xcb_get_property_value_length(reply));
    std::free(reply);
    return caption;
}

} // namespace eqtest
