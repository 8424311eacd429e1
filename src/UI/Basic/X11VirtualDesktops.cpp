/*
 * Reads the current desktop's number from the root window and hands it to the window manager. A
 * visible window is moved by a message, a hidden one by a property set on itself. Qt's own
 * connection is looked up for each call; without one, available() is false and a move does
 * nothing. A build without TARNIX_HAVE_XCB_KEYSYMS behaves the same way.
 */
#include "X11VirtualDesktops.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <optional>

#ifdef TARNIX_HAVE_XCB_KEYSYMS
#include <xcb/xcb.h>
#endif

#ifdef TARNIX_HAVE_XCB_KEYSYMS

namespace {

xcb_connection_t* connection()
{
    // The interface is null when Qt runs on another platform, such as Wayland.
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    // The 0 asks the server to create a missing atom, so XCB_ATOM_NONE here means that no reply
    // came.
    const auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return result;
}

std::optional<uint32_t> currentDesktop(xcb_connection_t* c, xcb_window_t root)
{
    const xcb_atom_t current = atom(c, "_NET_CURRENT_DESKTOP");
    if (current == XCB_ATOM_NONE)
        return std::nullopt;
    const auto cookie = xcb_get_property(c, 0, root, current, XCB_ATOM_CARDINAL, 0, 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    std::optional<uint32_t> desktop;
    // A missing property comes back with format 0 and leaves the result empty. One 32-bit item
    // takes 4 bytes.
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        desktop = *static_cast<const uint32_t*>(xcb_get_property_value(reply));
    // The value lies inside the reply, so it is copied out before this.
    std::free(reply);
    return desktop;
}

} // namespace

bool X11VirtualDesktops::available()
{
    return connection() != nullptr;
}

void X11VirtualDesktops::moveToCurrentDesktop(QWidget& window)
{
    xcb_connection_t* c = connection();
    if (!c)
        return;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::optional<uint32_t> desktop = currentDesktop(c, root);
    const xcb_atom_t wmDesktop = atom(c, "_NET_WM_DESKTOP");
    if (!desktop || wmDesktop == XCB_ATOM_NONE)
        return; // a window manager without virtual desktops
    // winId() creates the native window if there is none yet, so the property has something to sit
    // on.
    const auto id = static_cast<xcb_window_t>(window.winId());
    if (window.isVisible()) {
        // A managed window moves by asking the window manager.
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = wmDesktop;
        message.data.data32[0] = *desktop;
        message.data.data32[1] = 1; // sent by an application
        xcb_send_event(c, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
    } else {
        // A window not yet shown carries its desktop for the window manager to read.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, wmDesktop, XCB_ATOM_CARDINAL, 32, 1,
                            &*desktop);
    }
    // Requests wait in a buffer until flushed.
    xcb_flush(c);
}

#else

bool X11VirtualDesktops::available()
{
    return false;
}

void X11VirtualDesktops::moveToCurrentDesktop(QWidget&) {}

#endif
