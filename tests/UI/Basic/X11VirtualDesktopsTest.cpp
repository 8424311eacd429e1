/*
 * Checks, on an X server of its own, that a window gets the number of the current desktop before
 * it is shown. The test writes the number on the root window, lets the code under test copy it to
 * a new window, and reads it back over the same connection. Without TARNIX_HAVE_XCB_KEYSYMS no
 * test is built here.
 */
#include "UI/Basic/X11VirtualDesktops.h"

#include "Support/TarnixTest.h"
#include "Support/XvfbServer.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef TARNIX_HAVE_XCB_KEYSYMS
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#endif

namespace {

class X11VirtualDesktopsTest : public tarnix::test::TarnixTest {};

#ifdef TARNIX_HAVE_XCB_KEYSYMS

xcb_atom_t internAtom(xcb_connection_t* c, const char* name)
{
    // The 0 asks the server to create the atom if it does not exist yet. XCB allocates the reply
    // with malloc, so it is freed here.
    auto* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

TEST_F(X11VirtualDesktopsTest, AWindowNotYetShownCarriesTheCurrentDesktop)
{
    if (tarnix::test::rerunOnPrivateXServer())
        return;
    ASSERT_TRUE(X11VirtualDesktops::available()) << "the test's X server is not reachable";
    xcb_connection_t* c = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t current = internAtom(c, "_NET_CURRENT_DESKTOP");
    const xcb_atom_t wmDesktop = internAtom(c, "_NET_WM_DESKTOP");
    const uint32_t desktop = 3;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, current, XCB_ATOM_CARDINAL, 32, 1,
                        &desktop);

    QWidget window;
    X11VirtualDesktops().moveToCurrentDesktop(window);
    auto* reply =
        xcb_get_property_reply(c,
                               xcb_get_property(c, 0, static_cast<xcb_window_t>(window.winId()),
                                                wmDesktop, XCB_ATOM_CARDINAL, 0, 1),
                               nullptr);
    // Removed before the assertion, which returns from the test when it fails and would leave the
    // property on the root window.
    xcb_delete_property(c, root, current);
    xcb_flush(c);
    ASSERT_TRUE(reply && xcb_get_property_value_length(reply) == 4);
    EXPECT_EQ(*static_cast<uint32_t*>(xcb_get_property_value(reply)), desktop);
    std::free(reply);
}

#endif

} // namespace
