/*
 * Reads the terminal setting, swapping a built-in name for the system terminal's path. value() may
 * trigger the look-up, while knownValue() answers none instead.
 */
#include "VKLTerminalOption.h"

#include "VKLConf.h"

#include <utility>

// The default is itself a built-in name, so an unset option also reads as the system's terminal.
VKLTerminalOption::VKLTerminalOption(QString key)
    : m_string(std::move(key), VKLConf::builtinTerminalPaths().at(1))
{}

const QString& VKLTerminalOption::def() const
{
    return VKLConf::systemTerminalPath();
}

QString VKLTerminalOption::value() const
{
    const QString stored = m_string.value();
    if (VKLConf::builtinTerminalPaths().contains(stored))
        return VKLConf::systemTerminalPath();
    return stored;
}

std::optional<QString> VKLTerminalOption::knownValue() const
{
    const QString stored = m_string.value();
    if (!VKLConf::builtinTerminalPaths().contains(stored))
        return stored;
    if (!VKLConf::systemTerminalPathKnown())
        return std::nullopt;
    return VKLConf::systemTerminalPath();
}
