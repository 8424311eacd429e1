/*
 * Carries out the target's side of an X11 direct save during a drop. The source is found as the
 * owner of the drag selection, and one property on its window serves both directions: it first
 * holds the proposed file name, then the address to write to. proposedName() therefore has to run
 * before save(), which overwrites that property. save() then requests the drop data, which makes
 * the source act, and interprets its one-letter answer.
 */
#include "DirectSave.h"

#include "Platform/Files/DeferredSync.h"
#include "Platform/Files/FileName.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace platform {

namespace {

// The longest name a source may propose (a file name is at most 255 bytes; the property may
// carry a path).
constexpr uint32_t kMaxProposal = 4096;

// Null without a QGuiApplication or on another platform than X11. The connection belongs to Qt and
// must not be closed here.
xcb_connection_t* x11Connection()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 =
        application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atomNamed(xcb_connection_t* connection, const QByteArray& name)
{
    // The 0 asks the server to create the atom if it does not exist yet, so XCB_ATOM_NONE comes
    // back just when the request fails.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData());
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : XCB_ATOM_NONE;
}

// The drag's source: the owner of the drop's selection, as the protocol has it.
xcb_window_t sourceWindow(xcb_connection_t* connection)
{
    const xcb_atom_t selection = atomNamed(connection, "XdndSelection");
    if (selection == XCB_ATOM_NONE)
        return XCB_WINDOW_NONE;
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection),
                                      nullptr),
        &std::free);
    return reply ? reply->owner : XCB_WINDOW_NONE;
}

} // namespace

bool DirectSave::available()
{
    return x11Connection() != nullptr;
}

bool DirectSave::offeredBy(const QMimeData& data)
{
    return data.hasFormat(format) && !data.hasUrls();
}

std::optional<QString> DirectSave::fileNameOf(const QByteArray& proposed)
{
    QByteArray name = proposed;
    // Some bytes at the end may be C string terminators: "dir/a.txt" with a trailing zero becomes
    // "dir/a.txt", and the step below leaves "a.txt".
    while (name.endsWith('\0'))
        name.chop(1);
    // Without a slash lastIndexOf() gives -1, so mid(0) keeps the whole name; "dir/" leaves
    // nothing and is turned away.
    name = name.mid(name.lastIndexOf('/') + 1);
    if (name.isEmpty() || name == "." || name == "..")
        return std::nullopt;
    return decodeFileName(name);
}

std::optional<QString> DirectSave::proposedName()
{
    xcb_connection_t* connection = x11Connection();
    const xcb_window_t source = connection ? sourceWindow(connection) : XCB_WINDOW_NONE;
    if (source == XCB_WINDOW_NONE)
        return std::nullopt;
    // The length is counted in units of four bytes, so 4096 / 4 = 1024 units fetch at most 4096
    // bytes; a longer value is cut there. The first 0 leaves the property in place after reading.
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, source, atomNamed(connection, format.toLatin1()),
                         XCB_GET_PROPERTY_TYPE_ANY, 0, kMaxProposal / 4);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    // A property that is not set comes back with format 0, so this covers a source that proposed
    // no name as well as one of 16-bit or 32-bit items.
    if (!reply || reply->format != 8)
        return std::nullopt;
    const QByteArray proposed(static_cast<const char*>(xcb_get_property_value(reply.get())),
                              xcb_get_property_value_length(reply.get()));
    return fileNameOf(proposed);
}

bool DirectSave::save(const QMimeData& data, const QString& path, QString* error)
{
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    xcb_connection_t* connection = x11Connection();
    const xcb_window_t source = connection ? sourceWindow(connection) : XCB_WINDOW_NONE;
    if (source == XCB_WINDOW_NONE)
        return fail(QStringLiteral("The program the item came from is no longer there."));
    const QByteArray address = fileUrlFromPath(path).toEncoded();
    // The address must be on the window before the data is requested, since the source reads it
    // when that request arrives.
    xcb_change_property(
        connection, XCB_PROP_MODE_REPLACE, source, atomNamed(connection, format.toLatin1()),
        atomNamed(connection, "text/plain"), 8, uint32_t(address.size()), address.constData());
    xcb_flush(connection);
    // Qt asks the source for the selection in this format and waits for its answer.
    const QByteArray answer = data.data(format);
    // The answer "S" counts just when the file can be seen at the path; otherwise it ends in the
    // failure below.
    if (answer == "S" && QFileInfo::exists(path))
        return true;
    // After "F" the source may still offer the bytes, which are then written here; any error from
    // that write goes to the caller's pointer directly.
    if (answer == "F" && data.hasFormat(QStringLiteral("application/octet-stream")))
        return replaceFileContents(path, data.data(QStringLiteral("application/octet-stream")),
                                   error);
    return fail(answer == "E" ? QStringLiteral("The program the item came from could not save it.")
                              : QStringLiteral("The program the item came from did not save it."));
}

} // namespace platform
