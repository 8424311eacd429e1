/*
 * Derives an application's own identifier from the machine's: the files are tried in order, and
 * the first valid content is hashed under a fixed key. A file that cannot be opened or fails the
 * check is passed over.
 */
#include "MachineIdentity.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMessageAuthenticationCode>

namespace platform {

namespace {

// Fixed for the life of the program: changing it changes every installation's identifier.
constexpr char applicationKey[] = "com.tessalwick.tarnix/device-id/1";

bool isMachineId(const QByteArray& id)
{
    if (id.size() != 32)
        return false;
    for (char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return id != QByteArray(32, '0');
}

} // namespace

QStringList machineIdFiles()
{
    return {QStringLiteral("/etc/machine-id"), QStringLiteral("/var/lib/dbus/machine-id")};
}

std::optional<QString> appSpecificMachineId(const QStringList& files)
{
    for (const QString& path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Lowered before hashing, so the same identifier written in upper case gives the same
        // result. Trimming drops the final newline, which would fail the length check.
        const QByteArray id = file.read(64).trimmed().toLower();
        if (!isMachineId(id))
            continue;
        const QByteArray mac = QMessageAuthenticationCode::hash(id, QByteArray(applicationKey),
                                                                QCryptographicHash::Sha256);
        // The hash has 64 hexadecimal digits; the first half, 128 bits, is kept.
        return QString::fromLatin1(mac.toHex().left(32));
    }
    return std::nullopt;
}

} // namespace platform
