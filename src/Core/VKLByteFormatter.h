#pragma once

#include <QString>
#include <limits>

// The largest byte count stands for a size that is not known.
inline constexpr quint64 VKLUnknownFileSize = std::numeric_limits<quint64>::max();

// The text of a byte count: up to 999 "n B", then decimal steps of 1000 ("%.0f KB",
// "%.1f MB", "%.2f GB", "%.2f TB", no larger unit); "--" for VKLUnknownFileSize.
// Safe from any thread.
QString fileSizeText(quint64 bytes);
