/*
 * Puts a message handler of its own in front of the one Qt had. Each message goes first to that
 * earlier handler and then to a text check, which adds a failure to the running test when a known
 * wiring marker occurs in it.
 */
#include "WiringWarnings.h"

#include <QStringList>
#include <QtGlobal>
#include <gtest/gtest.h>

namespace tarnix::test {

namespace {

QtMessageHandler qtHandler = nullptr;

void watchMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Printing comes before the check, so the usual output already shows the message when the
    // failure is added.
    if (qtHandler)
        qtHandler(type, context, text);
    failOnWiringWarning(text);
}

} // namespace

bool isWiringWarning(const QString& text)
{
    // Qt's own tray icon asks every platform for a signal only the X11 one has; nothing of
    // ours is wired there.
    if (text.contains(QLatin1String("QPlatformNativeInterface::systemTrayWindowChanged")))
        return false;
    static const QStringList markers = {
        QStringLiteral("QObject::connect:"),
        QStringLiteral("QObject::disconnect:"),
        QStringLiteral("QMetaObject::invokeMethod: No such method"),
        QStringLiteral("Ambiguous shortcut overload"),
        QStringLiteral("QWidget::setLayout:"),
        QStringLiteral("QLayout::addChildLayout:"),
        QStringLiteral("QLayout::addChildWidget:"),
        QStringLiteral("QLayout: Attempting to add QLayout"),
        QStringLiteral("QLayout: Cannot add a null"),
        QStringLiteral("QWidget::insertAction: Attempt to insert null action"),
        QStringLiteral(
            "QObject::setParent: Cannot set parent, new parent is in a different thread"),
        QStringLiteral(
            "QObject: Cannot create children for a parent that is in a different thread"),
    };
    for (const QString& marker : markers) {
        if (text.contains(marker))
            return true;
    }
    return false;
}

void failOnWiringWarning(const QString& text)
{
    if (isWiringWarning(text))
        ADD_FAILURE() << "Qt wiring warning: " << text.toStdString();
}

void installWiringWatch()
{
    // Call this once: a second call would store watchMessage as its own predecessor, and the first
    // message would then recurse without end.
    qtHandler = qInstallMessageHandler(&watchMessage);
}

} // namespace tarnix::test
