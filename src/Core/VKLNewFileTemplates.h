#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The new-file templates: names in menu order (VKLConf::newfileTemplates, whose date expression
// is expanded only when a file is made), each optionally backed by a file of the same name in
// the templates folder whose bytes every new file from it gets. Main thread.
class VKLNewFileTemplates {
public:
    VKLNewFileTemplates() = delete;

    // One entry of a New File menu: the unexpanded name, its position in the list (the tag a
    // chosen entry hands back) and the MIME type its icon stands for.
    struct MenuItem {
        QString title;
        int tag = 0;
        QString mimeType;
    };

    static QStringList templates();
    static void storeTemplates(const QStringList& names);
    // The template at a menu tag, or the localized "untitled.txt" past the list's end.
    static QString templateAt(int tag);
    static std::vector<MenuItem> menuItems();
    // The type a name's icon shows: by the lower-cased text after its last "." (not a leading
    // one), else the generic "application/octet-stream".
    static QString mimeTypeForName(const QString& name);

    // The template file of a name; none for a name that is not a plain file name, which can
    // have no file inside the templates folder.
    static std::optional<QString> templateFilePath(const QString& name);
    // The file a template's content comes from: the path with its links resolved; none for a
    // dangling link or a path that cannot be resolved.
    static std::optional<QString> contentSource(const QString& path);

    // Makes a file from the template in the folder: the name with its date expression
    // expanded, numbered when taken, filled with the template file's bytes when there is one.
    // Answers its path; none with the reason in `error` when the expanded name is not a plain
    // file name or nothing could be made. A failed copy leaves no file behind.
    static std::optional<QString> makeFile(const QString& templateName, const QString& folder,
                                           QString* error = nullptr);

    // The page's edits of template files; failures are dropped, names that are not plain file
    // names touch nothing.
    static void removeTemplateFile(const QString& name);
    static void moveTemplateFile(const QString& from, const QString& to);
};
