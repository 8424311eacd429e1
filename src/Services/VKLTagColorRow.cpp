#include "VKLTagColorRow.h"

#include "VKLFileTagManager.h"
#include "VKLTagIO.h"
#include "VKLTagSurvey.h"

#include <QCoreApplication>

namespace {

// The colour tags in the order people know them: red, orange, yellow, green, blue, purple,
// grey.
QStringList colorTagNames()
{
    const QStringList& labels = VKLFileTagManager::labelNames();
    QStringList names;
    for (int index : {6, 7, 5, 2, 4, 3, 1})
        names.append(labels.value(index));
    return names;
}

// The colour of a Finder label name; none for other names and for the label without colour.
std::optional<QColor> labelColor(const QString& name)
{
    const qsizetype index = VKLFileTagManager::labelNames().indexOf(name);
    if (index < 1 || index >= VKLFileTagManager::labelCount)
        return std::nullopt;
    return VKLFileTagManager::colors()[size_t(index)];
}

} // namespace

VKLTagColorRow::VKLTagColorRow(QList<QUrl> urls, VKLTagIO& io, const VKLFileTagManager& store)
    : m_urls(std::move(urls))
    , m_io(io)
{
    if (!m_urls.isEmpty())
        build(store);
}

void VKLTagColorRow::build(const VKLFileTagManager& store)
{
    const auto indexes = store.tagColorIndexes();
    for (auto it = indexes.begin(); it != indexes.end(); ++it)
        m_allTags.insert(it.key());
    if (m_allTags.isEmpty()) {
        const QStringList labels = VKLFileTagManager::labelNames().mid(1);
        m_allTags = QSet<QString>(labels.begin(), labels.end());
    }

    m_commonTags = VKLTagSurvey::of(m_urls, m_io).common;
    if (m_commonTags)
        m_commonTags->intersect(m_allTags);

    QStringList names = store.favoriteTags().tags();
    if (names.isEmpty())
        names = colorTagNames();
    for (const QString& name : std::as_const(names)) {
        // A store that knows no tag at all (its list unreadable or empty, or not read yet)
        // offers the label names above; they keep their label's colour, never a blank disc.
        std::optional<QColor> color = store.color(name);
        if (!color && indexes.isEmpty())
            color = labelColor(name);
        m_buttons.append({name, m_commonTags && m_commonTags->contains(name), color});
    }
}

QString VKLTagColorRow::tipText(int index) const
{
    if (index < 0 || index >= m_buttons.size())
        return {};
    const Button& button = m_buttons.at(index);
    const char* format = button.chosen ? "Remove Tag “%1”" : "Add Tag “%1”";
    return QCoreApplication::translate("VKLEditTagColorsMenuItem", format).arg(button.name);
}

bool VKLTagColorRow::toggle(int index)
{
    if (index < 0 || index >= m_buttons.size())
        return false;
    const QString& name = m_buttons.at(index).name;
    if (m_commonTags && m_commonTags->contains(name))
        return removeTagFromUrls(name);
    return addTagToUrls(name);
}

bool VKLTagColorRow::addTagToUrls(const QString& name)
{
    for (const QUrl& url : std::as_const(m_urls)) {
        // A list that could not be read is never written over: it would lose its tags.
        auto names = m_io.readTags(url, true);
        if (!names)
            return false;
        if (!names->contains(name))
            names->append(name);
        if (!m_io.writeTags(url, *names))
            return false;
    }
    return true;
}

bool VKLTagColorRow::removeTagFromUrls(const QString& name)
{
    for (const QUrl& url : std::as_const(m_urls)) {
        auto names = m_io.readTags(url, false);
        if (!names)
            continue;
        names->removeOne(name);
        if (!m_io.writeTags(url, *names))
            return false;
    }
    return true;
}
