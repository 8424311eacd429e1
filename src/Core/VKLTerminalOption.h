#pragma once

#include "VKLOption.h"

#include <QString>

// The setting that names the terminal program in which folders are opened. It reads like a
// string option, except that the names of the desktop's default terminal
// (VKLConf::builtinTerminalPaths) read as the path of that terminal on this system
// (VKLConf::systemTerminalPath), so a stored default keeps working wherever the system puts
// it. Any other value, the empty "none chosen" included, is returned as stored.
class VKLTerminalOption {
public:
    VKLTerminalOption(QString key, QString def);

    const QString& key() const { return m_string.key(); }
    const QString& def() const { return m_string.def(); }

    QString value() const;

    void set(const QString& value) const { m_string.set(value); }
    void reset() const { m_string.reset(); }

private:
    VKLOption<QString> m_string;
};
