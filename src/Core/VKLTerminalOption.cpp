#include "VKLTerminalOption.h"

#include "VKLConf.h"

#include <utility>

VKLTerminalOption::VKLTerminalOption(QString key, QString def)
    : m_string(std::move(key), std::move(def))
{}

QString VKLTerminalOption::value() const
{
    const QString stored = m_string.value();
    if (VKLConf::builtinTerminalPaths().contains(stored))
        return VKLConf::systemTerminalPath();
    return stored;
}
