/*
 * Makes check boxes and pop-ups tied to stored options. Each factory method connects the user's
 * signal to a handler that stores the value, and adds to m_reloaders a closure that copies the
 * stored value back into the control. These closures hold the option by reference and the control
 * by plain pointer, so an option must outlive the page, and reload() must not run after the
 * controls are deleted.
 */
#include "VKLSettingsBinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <cmath>

VKLSettingsBinder::VKLSettingsBinder(QWidget& page)
    : m_page(page)
{}

// Data that no item carries gives index -1 and clears the selection.
void VKLSettingsBinder::selectData(QComboBox& box, const QVariant& data)
{
    box.setCurrentIndex(box.findData(data));
}

QCheckBox* VKLSettingsBinder::check(const QString& title, const VKLConf::Boolean& option,
                                    VKLSettingsChanges::Signal changed, FollowUp followUp)
{
    auto* box = new QCheckBox(title, &m_page);
    QObject::connect(box, &QCheckBox::clicked, box, [&option, changed, followUp](bool on) {
        // Stored before it is announced, so a listener that reads the option finds the new value;
        // the follow-up runs last.
        option.set(on);
        VKLSettingsChanges::announce(changed);
        if (followUp)
            followUp();
    });
    m_reloaders.push_back([box, &option] { box->setChecked(option.value()); });
    return box;
}

QCheckBox* VKLSettingsBinder::integerCheck(const QString& title, const VKLConf::Integer& option)
{
    auto* box = new QCheckBox(title, &m_page);
    QObject::connect(box, &QCheckBox::clicked, box, [&option](bool on) { option.set(on ? 1 : 0); });
    // A stored 2 shows as off and stays 2 until the user clicks, which turns the box on and stores
    // 1.
    m_reloaders.push_back([box, &option] { box->setChecked(option.value() == 1); });
    return box;
}

QComboBox* VKLSettingsBinder::choice(const Items& items, const VKLConf::Integer& option,
                                     VKLSettingsChanges::Signal changed, FollowUp followUp)
{
    auto* box = new QComboBox(&m_page);
    for (const auto& [title, tag] : items)
        box->addItem(title, tag);
    // Picking the item already shown also counts as activated, so the same value is then stored
    // and announced again.
    QObject::connect(box, &QComboBox::activated, box, [box, &option, changed, followUp](int index) {
        if (index < 0)
            return;
        option.set(box->itemData(index).toLongLong());
        VKLSettingsChanges::announce(changed);
        if (followUp)
            followUp();
    });
    m_reloaders.push_back([box, &option] { selectData(*box, option.value()); });
    return box;
}

QComboBox* VKLSettingsBinder::floatChoice(const Items& items, const VKLConf::Float& option,
                                          VKLSettingsChanges::Signal changed)
{
    auto* box = new QComboBox(&m_page);
    for (const auto& [title, tag] : items)
        box->addItem(title, tag);
    QObject::connect(box, &QComboBox::activated, box, [box, &option, changed](int index) {
        if (index < 0)
            return;
        option.set(static_cast<double>(box->itemData(index).toLongLong()));
        VKLSettingsChanges::announce(changed);
    });
    m_reloaders.push_back(
        [box, &option] { selectData(*box, static_cast<qlonglong>(std::trunc(option.value()))); });
    return box;
}

QComboBox* VKLSettingsBinder::stringChoice(const QList<QPair<QString, QString>>& items,
                                           const VKLConf::String& option)
{
    auto* box = new QComboBox(&m_page);
    for (const auto& [title, identifier] : items)
        box->addItem(title, identifier);
    QObject::connect(box, &QComboBox::activated, box, [box, &option](int index) {
        const QString identifier = box->itemData(index).toString();
        // An item with an empty identifier can be picked but is not stored; the next reload
        // selects the stored one again if it is listed.
        if (index >= 0 && !identifier.isEmpty())
            option.set(identifier);
    });
    m_reloaders.push_back([box, &option] {
        const int index = box->findData(option.value());
        if (index >= 0)
            box->setCurrentIndex(index);
    });
    return box;
}

QComboBox* VKLSettingsBinder::directionChoice(const QString& ascending, const QString& descending,
                                              const VKLConf::Boolean& option)
{
    auto* box = new QComboBox(&m_page);
    box->addItem(ascending, 0);
    box->addItem(descending, 1);
    QObject::connect(box, &QComboBox::activated, box, [box, &option](int index) {
        if (index >= 0)
            option.set(box->itemData(index).toInt() == 0);
    });
    // The option is true for ascending, the reverse of the item data: true selects index 0, false
    // index 1. This relies on the ascending item being added first.
    m_reloaders.push_back([box, &option] { box->setCurrentIndex(option.value() ? 0 : 1); });
    return box;
}

void VKLSettingsBinder::reload() const
{
    for (const auto& reloader : m_reloaders)
        reloader();
}
