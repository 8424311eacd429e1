#pragma once

#include "Platform/Files/MetadataQuery.h"
#include "VKLSearchResultsModel.h"

#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>

// Finds files and folders by name for the search window, over the whole computer (every local
// volume, each walked by itself) or over folders. Each search empties the rows at once and
// starts a fresh query; found paths are appended in batches, about every 100 ms, until the
// gathering ends, when the query stops (later changes on disk are not followed). A batch takes
// a few thousand rows; what is left goes in the next turns of the event loop, so a flood of
// hits never holds up the window, and the search counts as gathering until every hit is a row.
// A search started while another gathers drops the other's late results. Main thread.
class VKLSearchQuery : public QObject {
    Q_OBJECT
public:
    explicit VKLSearchQuery(QObject* parent = nullptr);

    VKLSearchResultsModel* model() { return &m_model; }
    // `scopes` empty: the whole computer.
    void startSearch(const QString& text, const QStringList& scopes);
    bool isGathering() const { return m_gathering; }

    // The name pattern of a typed text: trimmed; wrapped in "*" unless it holds one already;
    // none for a text of only blanks.
    static std::optional<QString> namePattern(const QString& text);
    // The user's files, as the desktops' search indexes take them: the home folder and the
    // volumes mounted for users (under /media, /run/media, /mnt); never /usr and the other
    // system folders, nor another user's home.
    static QStringList globalScopes();
    // The same from a home folder and the mounted volumes' roots: the home first, then each
    // user volume not inside a root already taken.
    static QStringList userScopes(const QString& home, const QStringList& volumeRoots);
    // The folders a workspace searches: those its open window shows, else the panes' folders
    // stored in its file (the default folder when it stores no pane); empty (the whole
    // computer) when neither gives one.
    static QStringList workspaceScopes(const QString& name);

Q_SIGNALS:
    void gatheringChanged(bool gathering);

private:
    void takeNewResults();
    void finishGathering();
    void setGathering(bool gathering);

    // A fresh query per search: an old one's results and late batches go with it.
    std::unique_ptr<platform::MetadataQuery> m_query;
    VKLSearchResultsModel m_model;
    QTimer m_batchTimer;
    // Takes the rows left over by the last batch in the next turn of the event loop.
    QTimer m_turnTimer;
    qsizetype m_taken = 0;
    // The query has finished gathering; the search ends once its rows are all taken.
    bool m_queryFinished = false;
    bool m_gathering = false;
};
