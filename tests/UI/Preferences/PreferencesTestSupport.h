#pragma once

#include "Core/VKLSettingsChanges.h"
#include "Platform/Runtime/SettingsStore.h"
#include "Support/SignalRecorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QStringList>

namespace tarnix::test {

// Records the given settings' change signals, by name, in order.
class SettingsRecorder : public SignalRecorder<VKLSettingsChanges> {
public:
    SettingsRecorder(std::initializer_list<Signal> signals)
        : SignalRecorder(VKLSettingsChanges::shared(), signals)
    {}
};

// What a user's choice does: the item chosen and the activated signal a click sends.
inline void choose(QComboBox& box, const QVariant& data)
{
    const int index = box.findData(data);
    box.setCurrentIndex(index);
    Q_EMIT box.activated(index);
}

inline bool storeHas(const QString& key)
{
    return platform::SettingsStore::shared().object(key).has_value();
}

} // namespace tarnix::test
