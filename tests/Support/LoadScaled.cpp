/*
 * Turns the first figure of /proc/loadavg into a factor on the caller's deadline.
 */
#include "LoadScaled.h"

#include <QFile>
#include <QThread>
#include <algorithm>

namespace tarnix::test {

int loadScaled(int milliseconds)
{
    QFile loadFile(QStringLiteral("/proc/loadavg"));
    double load = 0;
    if (loadFile.open(QIODevice::ReadOnly))
        load = loadFile.readLine().split(' ').value(0).toDouble();
    const double perCore = load / std::max(1, QThread::idealThreadCount());
    // Load 12 on 8 cores turns 1000 ms into 1500; an unreadable file leaves load 0, clamped to 1.
    return int(milliseconds * std::clamp(perCore, 1.0, 4.0));
}

} // namespace tarnix::test
