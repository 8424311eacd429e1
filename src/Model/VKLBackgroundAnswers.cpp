#include "VKLBackgroundAnswers.h"

#include "Platform/Runtime/SharedInstance.h"

// A hung mount holds its thread until it answers; the others keep answering meanwhile.
platform::WorkerPool& backgroundAnswerWorkers()
{
    static platform::SharedInstance<platform::WorkerPool> instance;
    return instance.get(
        [] { return std::make_unique<platform::WorkerPool>(QStringLiteral("tarnix.answers"), 4); });
}
