#pragma once

#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/WorkerPool.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// Answers about paths that take the disk (is a folder there, how much room is left), asked on
// a worker so that the main thread never waits on a slow or hung mount. The last answer for
// each path is kept; a path not answered yet has none. `changed` runs on the main thread when
// an answer differs from the one kept. Main thread.
// The threads all answers are asked on.
platform::WorkerPool& backgroundAnswerWorkers();

template <class T> class VKLBackgroundAnswers {
public:
    using Ask = std::function<std::optional<T>(const QString& path)>;

    VKLBackgroundAnswers(Ask ask, std::function<void()> changed)
        : m_state(std::make_shared<State>())
    {
        m_state->ask = std::move(ask);
        m_state->changed = std::move(changed);
    }
    VKLBackgroundAnswers(const VKLBackgroundAnswers&) = delete;
    VKLBackgroundAnswers& operator=(const VKLBackgroundAnswers&) = delete;

    std::optional<T> answer(const QString& path) const { return m_state->known.value(path); }

    // Asks again for the paths on a worker and returns at once. While an asking runs, the
    // latest paths asked for are asked next, once.
    void refresh(const QStringList& paths)
    {
        if (paths.isEmpty())
            return;
        if (m_state->asking)
            m_state->next = paths;
        else
            start(m_state, paths);
    }

private:
    struct State {
        Ask ask;
        std::function<void()> changed;
        QHash<QString, std::optional<T>> known;
        bool asking = false;
        std::optional<QStringList> next;
    };

    static void start(const std::shared_ptr<State>& state, const QStringList& paths)
    {
        state->asking = true;
        const std::weak_ptr<State> weak = state;
        backgroundAnswerWorkers().run([weak, ask = state->ask, paths] {
            QHash<QString, std::optional<T>> found;
            for (const QString& path : paths)
                found.insert(path, ask(path));
            // Applied on the main thread while the asker still lives.
            platform::runOnMainThread([weak, found = std::move(found)] { apply(weak, found); });
        });
    }

    static void apply(const std::weak_ptr<State>& weak,
                      const QHash<QString, std::optional<T>>& found)
    {
        const std::shared_ptr<State> state = weak.lock();
        if (!state)
            return;
        state->asking = false;
        bool differs = false;
        for (auto it = found.constBegin(); it != found.constEnd(); ++it) {
            const auto known = state->known.constFind(it.key());
            differs = differs || known == state->known.constEnd() || *known != it.value();
            state->known.insert(it.key(), it.value());
        }
        if (state->next)
            start(state, *std::exchange(state->next, std::nullopt));
        if (differs && state->changed)
            state->changed();
    }

    std::shared_ptr<State> m_state;
};
