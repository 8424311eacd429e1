#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// Where the machine's identifier may be kept, in order: /etc/machine-id, then
// /var/lib/dbus/machine-id.
QStringList machineIdFiles();

// A stable identifier of this machine for this application: HMAC-SHA256, keyed with a fixed
// key of ours, of the machine identifier in the first of `files` that holds a valid one (32
// hexadecimal digits), as the first 32 lower-case hexadecimal digits of the hash. The raw
// identifier is never handed out: it is meant to stay private to the machine. Absent when no file
// holds one.
std::optional<QString> appSpecificMachineId(const QStringList& files = machineIdFiles());

} // namespace platform
