#include "VKLSettingsBinder.h"

#include "Platform/Runtime/NotificationCenter.h"

#include <QCheckBox>
#include <QComboBox>
#include <cmath>

VKLSettingsBinder::VKLSettingsBinder(QWidget& page)
    : m_page(page)
{}

void VKLSettingsBinder::post(const QString& notification)
{
    if (!notification.isEmpty())
        platform::NotificationCenter::defaultCenter().post(notification);
}

void VKLSettingsBinder::selectData(QComboBox& box, const QVariant& data)
{
    box.setCurrentIndex(box.findData(data));
}

QCheckBox* VKLSettingsBinder::check(const QString& title, const VKLConf::Boolean& option,
                                    const QString& notification, FollowUp followUp)
{
    auto* box = new QCheckBox(title, &m_page);
    QObject::connect(box, &QCheckBox::clicked, box, [&option, notification, followUp](bool on) {
        option.set(on);
        post(notification);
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
    m_reloaders.push_back([box, &option] { box->setChecked(option.value() == 1); });
    return box;
}

QComboBox* VKLSettingsBinder::choice(const Items& items, const VKLConf::Integer& option,
                                     const QString& notification, FollowUp followUp)
{
    auto* box = new QComboBox(&m_page);
    for (const auto& [title, tag] : items)
        box->addItem(title, tag);
    QObject::connect(box, &QComboBox::activated, box,
                     [box, &option, notification, followUp](int index) {
                         if (index < 0)
                             return;
                         option.set(box->itemData(index).toLongLong());
                         post(notification);
                         if (followUp)
                             followUp();
                     });
    m_reloaders.push_back([box, &option] { selectData(*box, option.value()); });
    return box;
}

QComboBox* VKLSettingsBinder::floatChoice(const Items& items, const VKLConf::Float& option,
                                          const QString& notification)
{
    auto* box = new QComboBox(&m_page);
    for (const auto& [title, tag] : items)
        box->addItem(title, tag);
    QObject::connect(box, &QComboBox::activated, box, [box, &option, notification](int index) {
        if (index < 0)
            return;
        option.set(static_cast<double>(box->itemData(index).toLongLong()));
        post(notification);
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
    m_reloaders.push_back([box, &option] { box->setCurrentIndex(option.value() ? 0 : 1); });
    return box;
}

void VKLSettingsBinder::reload() const
{
    for (const auto& reloader : m_reloaders)
        reloader();
}
