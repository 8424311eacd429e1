#pragma once

#include "Core/VKLConf.h"
#include "Core/VKLSettingsChanges.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QWidget;

// Ties a page's controls to their settings. Each control shows its option in reload() and, only
// on the user's own signal (clicked, activated), stores the new value, emits the setting's
// change signal when it has one and runs the page's follow-up. So showing a page never writes.
class VKLSettingsBinder {
public:
    using Items = QList<QPair<QString, qlonglong>>; // title and the tag stored for it
    using FollowUp = std::function<void()>;

    explicit VKLSettingsBinder(QWidget& page);

    // A check box storing true exactly when it is on.
    QCheckBox* check(const QString& title, const VKLConf::Boolean& option,
                     VKLSettingsChanges::Signal changed = nullptr, FollowUp followUp = {});
    // A check box for an integer setting: 1 when on, 0 when off; shown on only for 1.
    QCheckBox* integerCheck(const QString& title, const VKLConf::Integer& option);
    // A pop-up of tagged items storing the chosen tag; shows the item whose tag is stored.
    QComboBox* choice(const Items& items, const VKLConf::Integer& option,
                      VKLSettingsChanges::Signal changed = nullptr, FollowUp followUp = {});
    // As above for a floating-point setting: tags are whole numbers, the stored value's whole
    // part selects.
    QComboBox* floatChoice(const Items& items, const VKLConf::Float& option,
                           VKLSettingsChanges::Signal changed);
    // Items identified by a string stored as it is; a stored string no item carries leaves the
    // selection as it was.
    QComboBox* stringChoice(const QList<QPair<QString, QString>>& items,
                            const VKLConf::String& option);
    // Two items, ascending first: stores true when the ascending item is chosen.
    QComboBox* directionChoice(const QString& ascending, const QString& descending,
                               const VKLConf::Boolean& option);

    // Runs every control's reloader, in the order the controls were made.
    void reload() const;

    static void selectData(QComboBox& box, const QVariant& data);

private:
    QWidget& m_page;
    std::vector<std::function<void()>> m_reloaders;
};
