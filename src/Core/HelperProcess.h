#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Starts the program with the arguments (no shell is involved) and waits at most `timeoutMs`
// for it to finish; answers what it wrote to standard output when that is UTF-8, and nothing
// when it could not start, took too long (it is then stopped) or wrote something else.
std::optional<QString> runTask(const QString& path, const QStringList& arguments = {},
                               int timeoutMs = 5000);
