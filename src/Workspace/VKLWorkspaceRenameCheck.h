#pragma once

#include <QString>
#include <functional>

// What a name typed over a workspace's name asks for: nothing (the same name, also with white
// space around it), a refusal with its message (empty, or the name of an existing workspace),
// or a rename to the trimmed name.
struct VKLWorkspaceRenameCheck {
    enum class Outcome { unchanged, refused, rename };

    Outcome outcome = Outcome::unchanged;
    QString newName; // trimmed; for rename
    QString message; // for refused

    // `exists` answers whether a workspace file is at the name (on a volume that ignores case,
    // a name differing only in case finds the same file).
    static VKLWorkspaceRenameCheck check(const QString& oldName, const QString& typed,
                                         const std::function<bool(const QString&)>& exists);
};
