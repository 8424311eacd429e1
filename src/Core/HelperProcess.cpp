/*
 * Blocks on one child program through the shared ProcessRunner and decodes what it printed.
 */
#include "HelperProcess.h"

#include "Platform/Desktop/ProcessRunner.h"

#include <QStringDecoder>

std::optional<QString> runTask(const QString& path, const QStringList& arguments, int timeoutMs)
{
    const platform::ProcessResult result =
        platform::ProcessRunner::shared().run({path, arguments, QString()}, timeoutMs);
    if (!result.started || result.timedOut)
        return std::nullopt;
    // Stateless makes a multi-byte character cut off at the end count as an error.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(result.standardOutput);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}
