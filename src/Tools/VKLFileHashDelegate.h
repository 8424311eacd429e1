#pragma once

#include "VKLFileHashType.h"

#include <QString>
#include <optional>

// How the digest engine reports one file, on the engine's thread: either a finish with an error
// alone, or a begin, progress after every chunk, and a finish with the results.
class VKLFileHashDelegate {
public:
    virtual ~VKLFileHashDelegate() = default;

    // `total` is the file's size in bytes.
    virtual void hashDidBegin(const QString& path, const VKLFileHashTypes& types, qint64 total) = 0;
    // `current` counts the bytes read so far; answering false stops the run.
    virtual bool hashDidProgress(const QString& path, const VKLFileHashTypes& types,
                                 qint64 current) = 0;
    // Exactly one of error and results; a stopped run finishes with empty results.
    virtual void hashDidFinish(const QString& path, const std::optional<QString>& error,
                               const std::optional<VKLFileHashResults>& results) = 0;
};
