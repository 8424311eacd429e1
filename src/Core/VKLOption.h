#pragma once

#include "Platform/Runtime/SettingsStore.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <utility>

// How a value kept by the settings store becomes the option's type, and back.
//
// Reading is strict about kinds, because the store keeps them apart:
//   - Boolean option: a stored Boolean only (not an integer 0 or 1);
//   - integer option: a stored integer only (not a Boolean, not a floating-point number);
//   - floating-point option: a stored floating-point number or integer;
//   - string option: a stored string only (not a number, not a date);
//   - date option: a stored date only;
//   - list option: a stored list whose every element converts by these rules; one element of
//     another kind makes the whole list unusable;
//   - string map option: a stored map whose every value is a string.
// Anything else reads as "nothing usable", and the option falls back to its default.
template <class T> struct VKLOptionValue;

// A value accepted only when stored as exactly its own kind.
template <class T, int StoredKind> struct VKLExactOptionValue {
    static std::optional<T> fromStored(const QVariant& v)
    {
        if (v.typeId() == StoredKind)
            return v.value<T>();
        return std::nullopt;
    }
    static QVariant toStored(const T& value) { return QVariant::fromValue(value); }
};

template <> struct VKLOptionValue<bool> : VKLExactOptionValue<bool, QMetaType::Bool> {};
template <>
struct VKLOptionValue<qlonglong> : VKLExactOptionValue<qlonglong, QMetaType::LongLong> {};
template <> struct VKLOptionValue<QString> : VKLExactOptionValue<QString, QMetaType::QString> {};
template <>
struct VKLOptionValue<QDateTime> : VKLExactOptionValue<QDateTime, QMetaType::QDateTime> {};

template <> struct VKLOptionValue<double> {
    static std::optional<double> fromStored(const QVariant& v)
    {
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong)
            return v.toDouble();
        return std::nullopt;
    }
    static QVariant toStored(double value) { return value; }
};

template <class E> struct VKLOptionValue<QList<E>> {
    static std::optional<QList<E>> fromStored(const QVariant& v)
    {
        if (v.typeId() != QMetaType::QVariantList)
            return std::nullopt;
        const QVariantList stored = v.toList();
        QList<E> list;
        list.reserve(stored.size());
        for (const QVariant& item : stored) {
            auto element = VKLOptionValue<E>::fromStored(item);
            if (!element)
                return std::nullopt;
            list.append(std::move(*element));
        }
        return list;
    }
    static QVariant toStored(const QList<E>& value)
    {
        QVariantList list;
        list.reserve(value.size());
        for (const E& element : value)
            list.append(VKLOptionValue<E>::toStored(element));
        return list;
    }
};

template <> struct VKLOptionValue<QMap<QString, QString>> {
    static std::optional<QMap<QString, QString>> fromStored(const QVariant& v)
    {
        if (v.typeId() != QMetaType::QVariantMap)
            return std::nullopt;
        const QVariantMap stored = v.toMap();
        QMap<QString, QString> map;
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            if (it.value().typeId() != QMetaType::QString)
                return std::nullopt;
            map.insert(it.key(), it.value().toString());
        }
        return map;
    }
    static QVariant toStored(const QMap<QString, QString>& value)
    {
        QVariantMap map;
        for (auto it = value.begin(); it != value.end(); ++it)
            map.insert(it.key(), it.value());
        return map;
    }
};

// One setting: its key in the settings store and the default of its type. The option keeps no
// value of its own, so every read sees the latest write, from any thread.
//
// A writer stores with set() and then emits the setting's signal itself, when the
// setting has one (VKLConf names it beside each option). reset() removes the key, so the next
// read gives the default again.
template <class T> class VKLOption {
public:
    VKLOption(QString key, T def)
        : m_key(std::move(key))
        , m_def(std::move(def))
    {}

    const QString& key() const { return m_key; }
    const T& def() const { return m_def; }

    // The stored value when it is of a usable kind, else the default. A stored value of the
    // wrong kind is left as it is.
    T value() const
    {
        if (auto stored = platform::SettingsStore::shared().object(m_key)) {
            if (auto converted = VKLOptionValue<T>::fromStored(*stored))
                return std::move(*converted);
        }
        return m_def;
    }

    void set(const T& value) const
    {
        platform::SettingsStore::shared().setObject(m_key, VKLOptionValue<T>::toStored(value));
    }

    void reset() const { platform::SettingsStore::shared().removeObject(m_key); }

private:
    const QString m_key;
    const T m_def;
};
