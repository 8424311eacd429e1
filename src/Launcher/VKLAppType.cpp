/*
 * Turns the kind of a launcher into its stored word, back again, and into a translated title.
 * Stored words are matched exactly, case included, and unknown text gives no value.
 */
#include "VKLAppType.h"

#include <QCoreApplication>

QString VKLAppTypes::rawValue(VKLAppType type)
{
    return type == VKLAppType::app ? QStringLiteral("app") : QStringLiteral("service");
}

std::optional<VKLAppType> VKLAppTypes::fromRawValue(const QString& value)
{
    if (value == QLatin1String("app"))
        return VKLAppType::app;
    if (value == QLatin1String("service"))
        return VKLAppType::service;
    return std::nullopt;
}

QString VKLAppTypes::title(VKLAppType type)
{
    return type == VKLAppType::app ? QCoreApplication::translate("VKLAppType", "App")
                                   : QCoreApplication::translate("VKLAppType", "Service");
}
