#pragma once

#include "VKLOption.h"

#include <QString>
#include <optional>

// The setting that names the terminal program in which folders are opened. It reads like a
// string option, except that the names of the desktop's default terminal
// (VKLConf::builtinTerminalPaths) read as the path of that terminal on this system
// (VKLConf::systemTerminalPath), so a stored default keeps working wherever the system puts
// it. Any other value, the empty "none chosen" included, is returned as stored. Nothing is stored
// by default, which reads as the system's terminal; where that is is looked up (a search of
// PATH and of the desktop's lists) only when a path is asked for.
class VKLTerminalOption {
public:
    explicit VKLTerminalOption(QString key);

    const QString& key() const { return m_string.key(); }
    // The system's terminal (VKLConf::systemTerminalPath).
    const QString& def() const;

    QString value() const;
    // The value when it is known without looking the system's terminal up (that look-up asks
    // the desktop's settings, which may start a program): none while it would take one.
    std::optional<QString> knownValue() const;
    // Whether a terminal is set at all (the user may choose none); it looks nothing up.
    bool hasProgram() const { return !m_string.value().isEmpty(); }

    void set(const QString& value) const { m_string.set(value); }
    void reset() const { m_string.reset(); }

private:
    VKLOption<QString> m_string;
};
