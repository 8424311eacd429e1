#pragma once

#include "Platform/Runtime/NotificationCenter.h"
#include "Platform/Runtime/SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QStringList>
#include <vector>

namespace tarnix::test {

// Records every notification of the given names, in order.
class PostRecorder {
public:
    explicit PostRecorder(const QStringList& names)
    {
        for (const QString& name : names)
            m_tokens.push_back(platform::NotificationCenter::defaultCenter().observe(
                name, [this, name](const auto&) { posts.append(name); }));
    }
    QStringList posts;

private:
    std::vector<platform::ObserverToken> m_tokens;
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
