#pragma once

#include <QIcon>
#include <QString>
#include <optional>

// The icon file of an application: a desktop entry's file or a program's entry. None when
// there is no such application or its icon file is not found.
std::optional<QString> appIconPath(const QString& application);
// The application's icon, else the desktop's generic application icon.
QIcon appIcon(const QString& application);
