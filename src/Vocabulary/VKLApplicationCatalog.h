#pragma once

#include "Platform/Runtime/Injectable.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The type of one file as the Open With and Services menus ask about it.
struct VKLCatalogFileType {
    std::optional<QString> typeIdentifier; // the MIME type name
    std::optional<QString> fileExtension;

    bool operator==(const VKLCatalogFileType&) const = default;
};

// One installed application as the menus show it.
struct VKLCatalogApp {
    QString name;
    std::optional<QString> localName;
    QString identifier; // the desktop-file ID
    std::optional<QString> versionShort;
    QString path;           // the desktop entry's file
    QString iconName;       // a theme icon name or an absolute path
    QStringList categories; // the desktop entry's Categories

    QString displayName() const { return localName.value_or(name); }
    bool operator==(const VKLCatalogApp&) const = default;
};

// One service of an application: a desktop action it offers for files.
struct VKLCatalogService {
    QString id;       // "<application ID>/<action ID>", the name that runs it
    QString title;    // what the menu shows
    QString iconName; // its application's icon; empty when the application is gone

    bool operator==(const VKLCatalogService&) const = default;
};

// The index of installed applications, as far as the content view's and the search window's
// menus need it. Main thread; an implementation may rescan in the background and answer from its
// current index meanwhile. The program installs the application index with setShared() at
// start; until then the shared catalog knows no application.
class VKLApplicationCatalog : public platform::InjectableService<VKLApplicationCatalog> {
public:
    virtual ~VKLApplicationCatalog() = default;

    // The indexed applications in the index's order.
    virtual std::vector<VKLCatalogApp> apps() const = 0;
    // The applications that can open files of these types.
    virtual std::vector<VKLCatalogApp> apps(const std::vector<VKLCatalogFileType>& types) const = 0;
    // The application's services that apply to these types; none when it is gone.
    virtual std::vector<VKLCatalogService>
    services(const VKLCatalogApp& app, const std::vector<VKLCatalogFileType>& types) const = 0;
    // The desktop's default application of a type, its identifier in lower case; none when the
    // desktop names none.
    virtual std::optional<QString> defaultHandler(const QString& typeIdentifier) const = 0;
    // Starts a background rescan unless one runs.
    virtual void scanIfNeeded() = 0;
    // An application the user chose outside the application folders, for later indexes.
    virtual void rememberSelectedApp(const QString& path) = 0;

private:
    friend class platform::InjectableService<VKLApplicationCatalog>;
    static std::unique_ptr<VKLApplicationCatalog> makeDefault();
};
