#include "Platform/Desktop/GlobalShortcutMonitor.h"

#include "Platform/Runtime/KeyEvent.h"
#include "Support/LogCapture.h"
#include "Support/XvfbServer.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#ifdef TARNIX_HAVE_XCB_XTEST
#include <xcb/xtest.h>
#endif

namespace {

using namespace platform;

TEST(GlobalShortcutKeysTest, KeysMapToKeysyms)
{
    EXPECT_EQ(keysymForKey(QStringLiteral("W")), 0x77u);
    EXPECT_EQ(keysymForKey(QStringLiteral("1")), 0x31u);
    EXPECT_EQ(keysymForKey(QStringLiteral(".")), 0x2eu);
    EXPECT_EQ(keysymForKey(QStringLiteral("↑")), 0xff52u);
    EXPECT_EQ(keysymForKey(QStringLiteral("⌫")), 0xff08u);
    EXPECT_FALSE(keysymForKey(QString()));
    EXPECT_FALSE(keysymForKey(QStringLiteral("F1")));
    EXPECT_FALSE(keysymForKey(QStringLiteral("€")));
}

TEST(GlobalShortcutKeysTest, WithoutX11EveryKeyIsRefusedWithOneLine)
{
    // The tests run offscreen: there is no X connection to grab keys on.
    tarnix::test::LogCapture log;
    const auto monitor = GlobalShortcutMonitor::create();
    EXPECT_FALSE(monitor->add(QStringLiteral("W"), ModifierFlag::Command, [] {}));
    EXPECT_EQ(log.texts(QStringLiteral("tarnix.app")).size(), 1);
}

#ifdef TARNIX_HAVE_XCB_XTEST

// An X server of the test's own, with the connections the test needs.
class XvfbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString error = m_server.start();
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        m_display = m_server.display().toLocal8Bit();
        ours = connectDisplay();
        other = connectDisplay();
        ASSERT_FALSE(xcb_connection_has_error(ours) || xcb_connection_has_error(other))
            << "cannot reach the test's X server at " << m_display.constData();
        root = xcb_setup_roots_iterator(xcb_get_setup(ours)).data->root;
    }
    void TearDown() override
    {
        for (xcb_connection_t* c : m_connections)
            xcb_disconnect(c);
        m_server.stop();
    }

    xcb_connection_t* connectDisplay()
    {
        xcb_connection_t* c = xcb_connect(m_display.constData(), nullptr);
        m_connections.push_back(c);
        return c;
    }

    quint8 keycode(xcb_connection_t* c, quint32 keysym)
    {
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c);
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
        const quint8 code = codes ? codes[0] : 0;
        free(codes);
        xcb_key_symbols_free(symbols);
        return code;
    }

    // Presses and releases keys through XTEST on another connection, in order, then
    // releases them in reverse.
    void press(const std::vector<quint32>& keysyms)
    {
        xcb_connection_t* typist = connectDisplay();
        std::vector<quint8> codes;
        for (quint32 keysym : keysyms)
            codes.push_back(keycode(typist, keysym));
        for (quint8 code : codes)
            xcb_test_fake_input(typist, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        for (auto code = codes.rbegin(); code != codes.rend(); ++code)
            xcb_test_fake_input(typist, XCB_KEY_RELEASE, *code, XCB_CURRENT_TIME, XCB_NONE, 0, 0,
                                0);
        xcb_aux_sync_free(typist);
    }
    static void xcb_aux_sync_free(xcb_connection_t* c)
    {
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }

    // Feeds our connection's events to the grabber. The typist waited for the server to take
    // its keys, and the server handles queued input before the next request; a round trip on our
    // connection then brings every event those keys made, ahead of its reply.
    void pump(X11KeyGrabber& grabber)
    {
        xcb_aux_sync_free(ours);
        while (xcb_generic_event_t* event = xcb_poll_for_queued_event(ours)) {
            grabber.handleEvent(event);
            free(event);
        }
    }

    xcb_connection_t* ours = nullptr;
    xcb_connection_t* other = nullptr;
    quint32 root = 0;

private:
    XvfbServer m_server;
    QByteArray m_display;
    std::vector<xcb_connection_t*> m_connections;
};

constexpr quint32 XK_w = 0x77, XK_x = 0x78, XK_Control_L = 0xffe3, XK_Alt_L = 0xffe9,
                  XK_Caps_Lock = 0xffe5;

TEST_F(XvfbTest, AGrabbedKeyFiresAlsoWithCapsLockOn)
{
    X11KeyGrabber grabber(ours, root);
    int pressed = 0;
    int shared = 0;
    const auto id = grabber.add(QStringLiteral("W"), ModifierFlag::Command | ModifierFlag::Option,
                                [&] { ++pressed; });
    ASSERT_TRUE(id);
    // A second registration of the same key shares the one grab.
    const auto second = grabber.add(
        QStringLiteral("W"), ModifierFlag::Command | ModifierFlag::Option, [&] { ++shared; });
    ASSERT_TRUE(second);

    press({XK_Control_L, XK_Alt_L, XK_w});
    pump(grabber);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(shared, 1);

    press({XK_Caps_Lock});
    press({XK_Control_L, XK_Alt_L, XK_w});
    pump(grabber);
    EXPECT_EQ(pressed, 2);
    EXPECT_EQ(shared, 2);
    press({XK_Caps_Lock});

    // Without its modifiers the key is not ours; after removal no longer either.
    press({XK_w});
    grabber.remove(*id);
    press({XK_Control_L, XK_Alt_L, XK_w});
    pump(grabber);
    EXPECT_EQ(pressed, 2);
    EXPECT_EQ(shared, 3);
    grabber.remove(*second);
    press({XK_Control_L, XK_Alt_L, XK_w});
    pump(grabber);
    EXPECT_EQ(shared, 3);
}

TEST_F(XvfbTest, AKeyAnotherClientHoldsIsRefused)
{
    const quint8 code = keycode(other, XK_x);
    xcb_grab_key(other, 1, root, XCB_MOD_MASK_CONTROL, code, XCB_GRAB_MODE_ASYNC,
                 XCB_GRAB_MODE_ASYNC);
    xcb_aux_sync_free(other);

    X11KeyGrabber grabber(ours, root);
    tarnix::test::LogCapture log;
    EXPECT_FALSE(grabber.add(QStringLiteral("X"), ModifierFlag::Command, [] {}));
    EXPECT_EQ(log.texts(QStringLiteral("tarnix.app")).size(), 1);
    // The other client's grab is untouched: the key still goes to it, and with another
    // modifier the key is free for us.
    EXPECT_TRUE(grabber.add(QStringLiteral("X"), ModifierFlag::Option, [] {}));
}

#endif

} // namespace
