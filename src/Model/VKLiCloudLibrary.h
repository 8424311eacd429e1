#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What the iCloud libraries need to know of an indexed application: its identity, its name and
// the iCloud container identifiers it declares (dotted form).
struct VKLiCloudApp {
    QString identifier;
    QString name;
    QStringList ubiContainerIds;

    bool operator==(const VKLiCloudApp&) const = default;
};

// One iCloud library: iCloud Drive itself or an application's container.
class VKLiCloudLibrary {
public:
    VKLiCloudLibrary(QString name, QString ubiId, QString urlstr, std::optional<VKLiCloudApp> app)
        : name(std::move(name))
        , ubiId(std::move(ubiId))
        , urlstr(std::move(urlstr))
        , app(std::move(app))
    {}

    QString name;
    // The container folder's name with every "~" made "."; empty for iCloud Drive.
    QString ubiId;
    // The file-URL string of the library's folder, ending in "/".
    QString urlstr;
    // The application whose container this is; none for iCloud Drive.
    std::optional<VKLiCloudApp> app;
};
