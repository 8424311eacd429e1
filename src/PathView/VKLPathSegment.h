#pragma once

#include <QString>
#include <optional>

// One entry of the breadcrumb or of a pop-up list: a folder, a tag ("tag:" and its name), or a
// separator between the groups of the roots list (empty name and path).
struct VKLPathSegment {
    QString name;
    QString path;
    bool favorite = false;
    bool isStartPath = false;

    static VKLPathSegment separator() { return {}; }
    bool isSeparator() const { return name.isEmpty() && path.isEmpty(); }
    // Made from a folder's path: its shown name (the last path component where none is known).
    static VKLPathSegment forFolder(const QString& path, bool favorite = false,
                                    bool isStartPath = false);
    // The folder a file-URL string names, without a trailing "/" (except "/"); none for a
    // string that is no valid file URL.
    static std::optional<QString> folderPathOfUrl(const QString& urlString);
};
