#pragma once

#include <QMetaMethod>
#include <QObject>
#include <QStringList>
#include <initializer_list>

namespace tarnix::test {

// Records the emissions of some argument-free signals of one sender, by the signal's name, in
// the order they came.
template <class Sender> class SignalRecorder {
public:
    using Signal = void (Sender::*)();

    SignalRecorder(const Sender& sender, std::initializer_list<Signal> signals)
    {
        for (Signal signal : signals)
            QObject::connect(&sender, signal, &m_context,
                             [this, signal] { emitted.append(nameOf(signal)); });
    }

    static QString nameOf(Signal signal)
    {
        return QString::fromLatin1(QMetaMethod::fromSignal(signal).name());
    }
    static QStringList namesOf(std::initializer_list<Signal> signals)
    {
        QStringList names;
        for (Signal signal : signals)
            names.append(nameOf(signal));
        return names;
    }

    QStringList emitted;

private:
    QObject m_context;
};

} // namespace tarnix::test
