/*
 * Sorts installed applications into titled groups once, in the constructor, and answers searches
 * from that result. The registered applications are taken first, and the identifiers seen there
 * keep the same applications out of the category groups. mainCategory() and groupOrder() together
 * decide the group, and groupTitle() names it. groups() copies what matches and leaves m_groups
 * whole, so a shorter search text brings applications back.
 */
#include "VKLApplicationChoices.h"

#include "SpaceView/VKLOpenWithMenu.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("VKLApplicationChoices", text);
}

} // namespace

const QString VKLApplicationChoices::recommendedKey = QStringLiteral("Recommended");
const QString VKLApplicationChoices::otherKey = QStringLiteral("Other");

const QStringList& VKLApplicationChoices::groupOrder()
{
    static const QStringList order{
        QStringLiteral("AudioVideo"), QStringLiteral("Development"), QStringLiteral("Education"),
        QStringLiteral("Game"),       QStringLiteral("Graphics"),    QStringLiteral("Network"),
        QStringLiteral("Office"),     QStringLiteral("Science"),     QStringLiteral("Settings"),
        QStringLiteral("System"),     QStringLiteral("Utility"),     otherKey};
    return order;
}

// The first category that is known wins, so the order of the list matters: "Qt", "Video",
// "Utility" gives AudioVideo, because "Qt" is passed over and "Video" ends the search. An empty
// list gives "Other".
QString VKLApplicationChoices::mainCategory(const QStringList& categories)
{
    for (const QString& category : categories) {
        // Audio and Video are main categories that the menus show under AudioVideo.
        if (category == u"Audio" || category == u"Video")
            return QStringLiteral("AudioVideo");
        // "Other" is in groupOrder() but is not a match here, so "Other", "Game" still gives Game.
        if (category != otherKey && groupOrder().contains(category))
            return category;
    }
    return otherKey;
}

QString VKLApplicationChoices::groupTitle(const QString& key)
{
    // The table holds the untranslated texts and tr() runs at each call, so the static table does
    // not fix the language. The context named in each entry must be the one tr() uses, or the
    // translation is not found.
    static const QHash<QString, const char*> titles{
        {recommendedKey, QT_TRANSLATE_NOOP("VKLApplicationChoices", "Recommended Applications")},
        {QStringLiteral("AudioVideo"), QT_TRANSLATE_NOOP("VKLApplicationChoices", "Multimedia")},
        {QStringLiteral("Development"), QT_TRANSLATE_NOOP("VKLApplicationChoices", "Development")},
        {QStringLiteral("Education"), QT_TRANSLATE_NOOP("VKLApplicationChoices", "Education")},
        {QStringLiteral("Game"), QT_TRANSLATE_NOOP("VKLApplicationChoices", "Games")},
        {QStringLiteral("Graphics"), QT_TRANSLATE_NOOP("VKLApplicationChoices", "Graphics")},
        {QStringLiteral("Network"), QT_TRANSLATE_NOOP("VKLApplicationChoices", "Internet")},
        {QStringLiteral("Office"), QT_TRANSLATE_NOOP("VKLApplicationChoices", "Office")},
        {QStringLiteral("Science"), QT_TRANSLATE_NOOP("VKLApplicationChoices", "Science")},
        {QStringLiteral("Settings"), QT_TRANSLATE_NOOP("VKLApplicationChoices", "Settings")},
        {QStringLiteral("System"), QT_TRANSLATE_NOOP("VKLApplicationChoices", "System")},
        {QStringLiteral("Utility"), QT_TRANSLATE_NOOP("VKLApplicationChoices", "Accessories")},
        {otherKey, QT_TRANSLATE_NOOP("VKLApplicationChoices", "Other")},
    };
    // An unknown key yields a null pointer, and the key itself then serves as the title.
    const char* title = titles.value(key);
    return title ? tr(title) : key;
}

bool VKLApplicationChoices::matches(const VKLCatalogApp& app, const QString& search)
{
    // Blank text matches every application, which is how groups() without an argument returns the
    // full list.
    const QString text = search.trimmed();
    return text.isEmpty() || app.displayName().contains(text, Qt::CaseInsensitive) ||
           app.name.contains(text, Qt::CaseInsensitive) ||
           app.identifier.contains(text, Qt::CaseInsensitive);
}

VKLApplicationChoices::VKLApplicationChoices(std::vector<VKLCatalogApp> all,
                                             std::vector<VKLCatalogApp> registered)
{
    // Shared by both loops: it drops repeats within each list and keeps a registered application
    // from showing again under its category.
    QSet<QString> listed;
    VKLApplicationGroup recommended{recommendedKey, groupTitle(recommendedKey), {}};
    for (VKLCatalogApp& app : registered) {
        if (!listed.contains(app.identifier)) {
            // The identifier is recorded before the move, which may leave the application's
            // strings empty.
            listed.insert(app.identifier);
            recommended.apps.push_back(std::move(app));
        }
    }
    sortAppsByDisplayName(recommended.apps);
    if (!recommended.apps.empty())
        m_groups.push_back(std::move(recommended));

    // Runs parallel to groupOrder(), one group per key at the same index, so the position of a key
    // can be used directly below.
    std::vector<VKLApplicationGroup> byCategory;
    for (const QString& key : groupOrder())
        byCategory.push_back({key, groupTitle(key), {}});
    for (VKLCatalogApp& app : all) {
        if (listed.contains(app.identifier))
            continue;
        listed.insert(app.identifier);
        // Never -1, since mainCategory() returns only keys that groupOrder() holds. It is worked
        // out before the application is moved away.
        const auto index = groupOrder().indexOf(mainCategory(app.categories));
        byCategory[std::size_t(index)].apps.push_back(std::move(app));
    }
    for (VKLApplicationGroup& group : byCategory) {
        // Groups are dropped only after all are filled, as removing one earlier would shift the
        // indexes.
        if (group.apps.empty())
            continue;
        sortAppsByDisplayName(group.apps);
        m_groups.push_back(std::move(group));
    }
}

std::vector<VKLApplicationGroup> VKLApplicationChoices::groups(const QString& search) const
{
    std::vector<VKLApplicationGroup> result;
    for (const VKLApplicationGroup& group : m_groups) {
        VKLApplicationGroup kept{group.key, group.title, {}};
        for (const VKLCatalogApp& app : group.apps) {
            if (matches(app, search))
                kept.apps.push_back(app);
        }
        if (!kept.apps.empty())
            result.push_back(std::move(kept));
    }
    return result;
}
