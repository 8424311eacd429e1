#pragma once

#include <QIcon>
#include <QString>
#include <functional>

namespace platform {

// The icon made for the key under the current icon theme, made once and then shared. Copies of
// one QIcon share its engine and the images it has drawn; icons made apart from one file would
// each read it again (an SVG is parsed when added and again for each size drawn), once for
// every pane or sidebar row that shows it.
QIcon sharedIcon(const QString& key, const std::function<QIcon()>& make);

} // namespace platform
