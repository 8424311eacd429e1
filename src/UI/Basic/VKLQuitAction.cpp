/*
 * Gives a window its own Quit command: one action, owned by the window, carries the key and runs
 * the shared quit hook, and the fuller variant puts that same action into a context menu as well.
 */
#include "VKLQuitAction.h"

#include "App/VKLShellHooks.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

QAction* VKLQuitAction::addKeyTo(QWidget& window)
{
    auto* quit = new QAction(QCoreApplication::translate("VKLAppMenuBar", "Quit"), &window);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Window scope keeps the key to this window while it is active, so several windows can each
    // carry one.
    quit->setShortcutContext(Qt::WindowShortcut);
    quit->setMenuRole(QAction::QuitRole);
    QObject::connect(quit, &QAction::triggered, &window, [] { VKLShellHooks::shared().runQuit(); });
    window.addAction(quit);
    return quit;
}

QAction* VKLQuitAction::addTo(QWidget& window)
{
    QAction* quit = addKeyTo(window);
    // Opened with popup(), never exec(): the window's events go on while it is open.
    auto* menu = new QMenu(&window);
    menu->addAction(quit);
    window.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&window, &QWidget::customContextMenuRequested, menu,
                     [&window, menu](const QPoint& at) { menu->popup(window.mapToGlobal(at)); });
    return quit;
}
