#pragma once

#include <QString>
#include <optional>

// What a quick launcher starts: an application, or one of an application's Services.
enum class VKLAppType { app, service };

namespace VKLAppTypes {
// "app", "service": the stored values.
QString rawValue(VKLAppType type);
std::optional<VKLAppType> fromRawValue(const QString& value);
// "App", "Service", translated.
QString title(VKLAppType type);
} // namespace VKLAppTypes
