/*
 * Runs avoidSessionBusAutolaunch over a table of environments and checks both its answer and the
 * address it leaves behind. The test prepares runtime folders with a bound socket, with nothing,
 * and with a plain file called bus. Each case then writes both variables afresh, so no case sees
 * what an earlier one set.
 */
#include "Platform/Desktop/SessionBusAddress.h"

#include "Support/TarnixTest.h"

#include <QScopeGuard>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using SessionBusAddressTest = tarnix::test::TarnixTest;

// A bus given by address, or by the socket in the runtime folder, is used as it is; with
// neither, the address is set to one that fails at once instead of forking a launcher.
TEST_F(SessionBusAddressTest, SetsAnAddressOnlyWhenThereIsNoBus)
{
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const auto restore = qScopeGuard([&] {
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        qputenv("XDG_RUNTIME_DIR", runtime);
    });
    makeDir(path("run-with-bus"));
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    const auto closeSocket = qScopeGuard([listening] { ::close(listening); });
    sockaddr_un name{};
    name.sun_family = AF_UNIX;
    const QByteArray socketPath = path("run-with-bus/bus").toUtf8();
    // Strictly less leaves room for the closing zero, which the zeroed structure already holds
    // after the copied bytes.
    ASSERT_LT(size_t(socketPath.size()), sizeof(name.sun_path));
    std::copy(socketPath.begin(), socketPath.end(), name.sun_path);
    // Bound but not listening: a connection would be refused, so the case for this folder passes
    // only if the socket's presence is enough.
    ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&name), sizeof(name)), 0);
    makeDir(path("run-without-bus"));
    writeFile(path("run-with-file/bus"), "not a socket");

    const struct {
        const char* address;
        QString runtime;
        QByteArray expected;
    } cases[] = {
        {"unix:path=/run/user/1000/bus", path("run-without-bus"), "unix:path=/run/user/1000/bus"},
        {"", path("run-with-bus"), ""},
        {"", path("run-without-bus"), platform::kNoSessionBusAddress},
        {"", path("run-with-file"), platform::kNoSessionBusAddress},
        {"", QString(), platform::kNoSessionBusAddress},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " " + c.runtime.toStdString());
        qputenv("DBUS_SESSION_BUS_ADDRESS", c.address);
        qputenv("XDG_RUNTIME_DIR", c.runtime.toUtf8());
        // True is expected only where the address was replaced; the socket case keeps its empty
        // address and expects false.
        EXPECT_EQ(platform::avoidSessionBusAutolaunch(), c.expected == platform::kNoSessionBusAddress);
        EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), c.expected);
    }
}

} // namespace
