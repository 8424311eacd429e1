#include "OwnModule.h"

#include "Platform/Runtime/Logging.h"

#include <QCoreApplication>
#include <QFile>
#include <unistd.h>

namespace platform {

LateLibrary openOwnModule(const char* name)
{
    const QByteArray file = QByteArrayLiteral("libtarnix_") + name + QByteArrayLiteral(".so");
    const QByteArray candidates[] = {
        QFile::encodeName(QCoreApplication::applicationDirPath()) +
            QByteArrayLiteral("/" TARNIX_MODULE_DIR_RELATIVE "/") + file,
        QByteArrayLiteral(TARNIX_MODULE_DIR_BUILT "/") + file,
    };
    // The first module file that exists is the one meant: when it does not load, its reason
    // (say, a library of a newer major version missing) is the one worth a line.
    for (const QByteArray& path : candidates) {
        if (::access(path.constData(), F_OK) != 0)
            continue;
        LateLibrary module(path.constData());
        if (!module.isOpen())
            qCWarning(lcApp).noquote()
                << "the module" << path
                << "cannot be opened:" << QString::fromStdString(module.error());
        return module;
    }
    qCWarning(lcApp).noquote() << "the module" << file << "is not installed";
    return LateLibrary(candidates[1].constData());
}

} // namespace platform
