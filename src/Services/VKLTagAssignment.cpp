/*
 * Edits the tags of several files together, keeping tags that all of them share apart from tags
 * that only some have. load() surveys the files, setTokens() and addTag() change the choice in
 * memory, and apply() writes it to each file. m_shown collects each tag that was ever chosen, so
 * apply() can tell a tag the user took away from one that was never displayed.
 */
#include "VKLTagAssignment.h"

#include "Extension/PathString.h"
#include "Platform/Files/FileName.h"
#include "VKLFileTagManager.h"
#include "VKLTagIO.h"
#include "VKLTagSurvey.h"

#include <QCoreApplication>

VKLTagAssignment::VKLTagAssignment(QList<QUrl> urls, VKLTagIO& io, const VKLFileTagManager& store)
    : m_urls(std::move(urls))
    , m_io(io)
    , m_store(store)
{}

QString VKLTagAssignment::title() const
{
    if (m_urls.size() == 1)
        return lastPathComponent(platform::pathFromFileUrl(m_urls.first()));
    return QCoreApplication::translate("VKLTagViewController", "Assign tags to %1 items")
        .arg(m_urls.size());
}

void VKLTagAssignment::load()
{
    const VKLTagSurvey survey = VKLTagSurvey::of(m_urls, m_io);
    m_common = survey.common.value_or(QSet<QString>());
    m_chosen = survey.all;
    m_shown = QSet<QString>(m_chosen.begin(), m_chosen.end());
    reloadRemainTags();
}

void VKLTagAssignment::setTokens(const QStringList& tokens)
{
    // m_chosen still holds the previous tokens here. If a was on some files and the tokens become
    // a, b, then b is marked common and a keeps its partial state.
    for (const QString& token : tokens) {
        if (!m_chosen.contains(token))
            m_common.insert(token);
        m_shown.insert(token);
    }
    // A tag taken out loses its common mark but stays in m_shown, which is how apply() knows to
    // remove it.
    for (const QString& name : std::as_const(m_chosen)) {
        if (!tokens.contains(name))
            m_common.remove(name);
    }
    m_chosen = tokens;
    reloadRemainTags();
}

bool VKLTagAssignment::addTag(int row)
{
    if (row < 0 || row >= m_remain.size())
        return false;
    const QString name = m_remain.takeAt(row);
    m_common.insert(name);
    m_shown.insert(name);
    if (!m_chosen.contains(name))
        m_chosen.append(name);
    reloadRemainTags();
    return true;
}

QStringList VKLTagAssignment::completions(const QString& substring) const
{
    QStringList found;
    // Matching ignores case, and an empty substring returns all the remaining tags.
    const QString prefix = substring.toLower();
    for (const QString& name : m_remain) {
        if (name.toLower().startsWith(prefix))
            found.append(name);
    }
    return found;
}

std::optional<QColor> VKLTagAssignment::tagColor(const QString& name) const
{
    return m_store.color(name);
}

QColor VKLTagAssignment::tokenBackdrop(const QString& name) const
{
    QColor color = tagColor(name).value_or(QColor(Qt::lightGray));
    color.setAlphaF(0.75);
    return color;
}

double VKLTagAssignment::tokenTitleAlpha(const QString& name) const
{
    // Tags found on only some of the files are drawn faded.
    return isCommon(name) ? 1.0 : 0.3;
}

bool VKLTagAssignment::apply()
{
    // Chosen tags that aren't common are left out, so files that lack them don't gain them.
    QStringList commonChosen;
    for (const QString& name : std::as_const(m_chosen)) {
        if (m_common.contains(name) && !commonChosen.contains(name))
            commonChosen.append(name);
    }
    QSet<QString> removed = m_shown;
    for (const QString& name : std::as_const(m_chosen))
        removed.remove(name);

    // Files are written one after another, so a failure stops the loop with the earlier ones
    // already changed.
    for (const QUrl& url : std::as_const(m_urls)) {
        // Never write over a list that could not be read: that would drop its tags.
        const auto current = m_io.readTags(url, true);
        if (!current)
            return false;
        // With c chosen as common and r removed, a file tagged x, r, x ends up with x, c: its
        // other tags keep their order and lose repeats, and the common ones follow.
        QStringList names;
        for (const QString& name : *current) {
            if (!commonChosen.contains(name) && !removed.contains(name) && !names.contains(name))
                names.append(name);
        }
        names.append(commonChosen);
        if (!m_io.writeTags(url, names))
            return false;
    }
    return true;
}

void VKLTagAssignment::reloadRemainTags()
{
    const auto indexes = m_store.tagColorIndexes();
    m_remain = indexes.keys();
    VKLFileTagManager::sortTagNamesInPlace(m_remain);
    // Chosen tags are taken out so that the list offers just those that can still be added.
    for (const QString& name : std::as_const(m_chosen))
        m_remain.removeOne(name);
}
