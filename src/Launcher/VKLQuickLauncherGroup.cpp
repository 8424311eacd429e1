/*
 * Converts a launcher group to JSON and back. Decoding checks the group's own members first and
 * then each launcher in turn; the first failure ends it with a reason and no partial group. The
 * fields are read in a row through a JsonFieldReader, whose state is tested once before the values
 * are used.
 */
#include "VKLQuickLauncherGroup.h"

#include "Core/JsonFieldReader.h"

#include <QCoreApplication>
#include <QJsonArray>

namespace {

QJsonObject encodeLauncher(const VKLQuickLauncher& launcher)
{
    QJsonObject object{{QStringLiteral("type"), VKLAppTypes::rawValue(launcher.type)},
                       {QStringLiteral("cmd"), launcher.cmd}};
    // An absent optional member is left out, not written as null or empty, so an absent list and
    // an empty one stay distinct in the file.
    if (launcher.name)
        object.insert(QStringLiteral("name"), *launcher.name);
    if (launcher.icon)
        object.insert(QStringLiteral("icon"), *launcher.icon);
    if (launcher.files)
        object.insert(QStringLiteral("files"), QJsonArray::fromStringList(*launcher.files));
    if (launcher.args)
        object.insert(QStringLiteral("args"), QJsonArray::fromStringList(*launcher.args));
    return object;
}

// Returns null on failure and then writes the reason to `error`, which must not be null.
VKLQuickLauncherPtr decodeLauncher(const QJsonValue& value, QString* error)
{
    if (!value.isObject()) {
        *error = QStringLiteral("A launcher is not an object.");
        return nullptr;
    }
    JsonFieldReader reader(value.toObject(), QStringLiteral("a launcher"));
    auto launcher = std::make_shared<VKLQuickLauncher>();
    // The empty fallbacks for the required members do not get out: when one is missing the reader
    // is no longer ok and the launcher is discarded.
    const QString type = reader.string(QStringLiteral("type"), true).value_or(QString());
    launcher->cmd = reader.string(QStringLiteral("cmd"), true).value_or(QString());
    launcher->name = reader.string(QStringLiteral("name"));
    launcher->icon = reader.string(QStringLiteral("icon"));
    launcher->files = reader.strings(QStringLiteral("files"));
    launcher->args = reader.strings(QStringLiteral("args"));
    const auto known = VKLAppTypes::fromRawValue(type);
    // An unknown type is reported only when the fields themselves were read well; otherwise a
    // missing "type" would be described as an unknown empty one.
    if (reader.ok() && !known)
        reader.fail(QStringLiteral("“%1” is no launcher type.").arg(type));
    if (!reader.ok()) {
        *error = reader.error();
        return nullptr;
    }
    // Dereferencing is valid only after the two tests above, which return early when the type is
    // unknown.
    launcher->type = *known;
    return launcher;
}

} // namespace

VKLQuickLauncherGroup VKLQuickLauncherGroup::makeDefault()
{
    return {QCoreApplication::translate("VKLQuickLauncherGroup", "Default"), {}};
}

QJsonObject VKLQuickLauncherGroup::encode() const
{
    QJsonArray launchers;
    // The pointers are dereferenced untested, so the group must not hold a null launcher.
    for (const VKLQuickLauncherPtr& launcher : apps)
        launchers.append(encodeLauncher(*launcher));
    return {{QStringLiteral("name"), name}, {QStringLiteral("apps"), launchers}};
}

std::optional<VKLQuickLauncherGroup> VKLQuickLauncherGroup::decode(const QJsonValue& value,
                                                                   QString* error)
{
    if (!value.isObject()) {
        *error = QStringLiteral("A launcher group is not an object.");
        return std::nullopt;
    }
    JsonFieldReader reader(value.toObject(), QStringLiteral("a launcher group"));
    VKLQuickLauncherGroup group;
    group.name = reader.string(QStringLiteral("name"), true).value_or(QString());
    const QJsonArray launchers = reader.array(QStringLiteral("apps"), true).value_or(QJsonArray());
    // Tested before the loop, or a missing "apps" would pass for an empty group.
    if (!reader.ok()) {
        *error = reader.error();
        return std::nullopt;
    }
    for (const QJsonValue& launcher : launchers) {
        auto decoded = decodeLauncher(launcher, error);
        if (!decoded)
            return std::nullopt;
        group.apps.push_back(std::move(decoded));
    }
    return group;
}
