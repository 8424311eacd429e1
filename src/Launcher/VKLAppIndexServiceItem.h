#pragma once

#include "VKLFileOpenType.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

struct VKLAppIndexData;

// One extra command of an indexed application: a "[Desktop Action …]" group whose command
// takes files. Immutable once its application is published in the index.
struct VKLAppIndexServiceItem {
    // "<desktop-file ID>/<action>": the name under which it is performed.
    QString id;
    std::optional<QString> keyEquivalent; // none here: desktop actions have no keys
    QMap<QString, QString> keyEquivalents;
    std::optional<QString> localName; // the action's Name
    std::optional<QString> message;
    std::optional<QString> portName;
    QMap<QString, QString> requiredContext; // only "NSTextContent" is looked at
    QStringList sendFileTypes;              // the MIME types it accepts
    QStringList sendTypes;                  // what it is handed: fileListType()
    // The application it belongs to; set when the record is made, never stored.
    std::weak_ptr<const VKLAppIndexData> app;

    // How a command that takes files says so.
    static const QString& fileListType(); // "text/uri-list"

    // The last non-empty "/"-separated piece of the local name, else of the id, else the id.
    QString title() const;
    // Whether it applies to every file of the set that has a type (files without one are
    // passed over, so an empty set accepts it).
    bool canHandle(const QSet<VKLFileOpenType>& types) const;

    bool sameContent(const VKLAppIndexServiceItem& other) const;
};
