#include "VKLSearchQuery.h"

#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VKLWorkspaceOpener.h"

#include <algorithm>

namespace {

constexpr int kBatchInterval = 100;
// Rows handed to the model in one turn of the event loop: a few milliseconds of work.
constexpr qsizetype kRowsPerTurn = 4000;

} // namespace

VKLSearchQuery::VKLSearchQuery(QObject* parent)
    : QObject(parent)
{
    m_batchTimer.setSingleShot(true);
    m_batchTimer.setInterval(kBatchInterval);
    connect(&m_batchTimer, &QTimer::timeout, this, &VKLSearchQuery::takeNewResults);
    m_turnTimer.setSingleShot(true);
    m_turnTimer.setInterval(0);
    connect(&m_turnTimer, &QTimer::timeout, this, &VKLSearchQuery::takeNewResults);
}

std::optional<QString> VKLSearchQuery::namePattern(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed.contains(u'*') ? trimmed : u'*' + trimmed + u'*';
}

QStringList VKLSearchQuery::globalScopes()
{
    QStringList roots;
    if (const auto volumes = VKLDataCenter::shared().fileVolumes()) {
        for (const VKLVolume& volume : *volumes) {
            if (volume.isLocal)
                roots.append(volume.root);
        }
    }
    // The list is longest root first; walk the system's root first.
    std::reverse(roots.begin(), roots.end());
    return roots.isEmpty() ? QStringList{QStringLiteral("/")} : roots;
}

QStringList VKLSearchQuery::workspaceScopes(const QString& name)
{
    if (VKLWorkspaceWindow* window = VKLWorkspaceOpener::shared().openedWorkspaceWindow(name))
        return window->shownRootPaths();
    const auto data = VKLDataCenter::loadSpaceData(VKLDataCenter::shared().spacePath(name));
    if (!data)
        return {};
    const QStringList roots = data->rootPaths();
    return roots.isEmpty() ? QStringList{VKLConf::defaultDirectory().value()} : roots;
}

void VKLSearchQuery::startSearch(const QString& text, const QStringList& scopes)
{
    // The old query goes first; its walk, if still running, delivers nothing more.
    m_query.reset();
    m_batchTimer.stop();
    m_turnTimer.stop();
    m_model.clear();
    m_taken = 0;
    m_queryFinished = false;
    const auto pattern = namePattern(text);
    if (!pattern) {
        setGathering(false);
        return;
    }
    m_query = std::make_unique<platform::MetadataQuery>();
    m_query->setRefreshInterval(0);
    m_query->setStaysOnFileSystem(true);
    connect(m_query.get(), &platform::MetadataQuery::gatheringProgress, this, [this] {
        if (!m_batchTimer.isActive() && !m_turnTimer.isActive())
            m_batchTimer.start();
    });
    connect(m_query.get(), &platform::MetadataQuery::didFinishGathering, this,
            &VKLSearchQuery::finishGathering);
    m_query->setSearchScopes(scopes.isEmpty() ? globalScopes() : scopes);
    m_query->setPredicate(platform::MetadataPredicate{*pattern, std::nullopt});
    m_query->startQuery();
    setGathering(true);
}

void VKLSearchQuery::takeNewResults()
{
    if (!m_query)
        return;
    const QStringList& results = m_query->results();
    const qsizetype count = std::min(results.size() - m_taken, kRowsPerTurn);
    if (count > 0) {
        m_model.append(results.mid(m_taken, count), m_query->folderResults());
        m_taken += count;
    }
    if (m_taken < results.size()) {
        m_batchTimer.stop();
        m_turnTimer.start();
    } else if (m_queryFinished) {
        m_query->stopQuery();
        setGathering(false);
    }
}

void VKLSearchQuery::finishGathering()
{
    m_batchTimer.stop();
    m_queryFinished = true;
    takeNewResults();
}

void VKLSearchQuery::setGathering(bool gathering)
{
    if (m_gathering == gathering)
        return;
    m_gathering = gathering;
    Q_EMIT gatheringChanged(gathering);
}
