#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

template <class T> class VKLBackgroundAnswers;

// The free space of the volumes a content view's folders lie on, for its status bar. Measured
// on a worker (a hung mount would freeze every window): the last answer is given at once and
// `changed` is told when a new one differs. Main thread only, but for the measure.
class VKLSpaceFreeSpace {
public:
    // Tests: measures free space in place of the volume (called on a worker); empty for the
    // volume's own answer.
    using Measure = std::function<std::optional<qint64>(const QString& folder)>;
    static void setMeasure(Measure measure);
    static Measure measure();

    explicit VKLSpaceFreeSpace(std::function<void()> changed);
    ~VKLSpaceFreeSpace();

    // The free space as last measured (none before the first answer); measures again.
    std::optional<qint64> of(const QString& folder);

private:
    std::unique_ptr<VKLBackgroundAnswers<qint64>> m_answers;
};
