#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The terminal or the editor program in which the workspace windows open folders and files, as
// the quick-launch settings offer it: a choice among the known programs present on this
// machine, or one picked by hand after a warning. Storing emits the setting's signal.
class VKLExternalAppSetting {
public:
    enum class Kind { terminal, editor };

    explicit VKLExternalAppSetting(Kind kind);

    // The stored program. The desktop's terminal reads as its usual place until it has been
    // looked up (VKLTerminalLookup): asking for it here would hold the caller while the
    // desktop's settings program answers.
    QString value() const;
    // The known programs that exist, in their order, then "" for none; a stored value that is
    // not among them comes first.
    QStringList choices() const;
    // Stores the path ("" for none) and emits the setting's signal.
    void set(const QString& path) const;
    // Warns that only some programs work, then asks for a program or desktop file (nothing
    // checks what it is). A chosen file is granted, stored and handed to `chosen`; a cancelled
    // panel changes nothing.
    void chooseByHand(std::function<void(const QString& path)> chosen) const;

private:
    Kind m_kind;
};
