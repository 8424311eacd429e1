#pragma once

#include "Vocabulary/VKLApplicationCatalog.h"

#include <QString>
#include <QStringList>
#include <vector>

// One heading of the application chooser and the applications under it, by name.
struct VKLApplicationGroup {
    QString key;   // "Recommended", a freedesktop main category, or "Other"
    QString title; // what the chooser shows
    std::vector<VKLCatalogApp> apps;
};

// What the Open With chooser lists: the applications registered for the files' types first,
// then every other installed application under the menu group the desktop puts it in (its first
// freedesktop main category; "Other" without one), each once. A search text keeps the
// applications whose name or desktop-file ID holds it, letter case aside, and drops the groups
// it empties.
class VKLApplicationChoices {
public:
    static const QString recommendedKey;
    static const QString otherKey;

    VKLApplicationChoices(std::vector<VKLCatalogApp> all, std::vector<VKLCatalogApp> registered);

    std::vector<VKLApplicationGroup> groups(const QString& search = {}) const;

    // The main category the entry's Categories put it under; "Other" when none is one.
    static QString mainCategory(const QStringList& categories);
    // The desktop's menu name of a main category (or of the two extra groups).
    static QString groupTitle(const QString& key);
    // The main categories in the order the chooser shows them, "Other" last.
    static const QStringList& groupOrder();
    static bool matches(const VKLCatalogApp& app, const QString& search);

private:
    std::vector<VKLApplicationGroup> m_groups;
};
