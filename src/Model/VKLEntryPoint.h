#pragma once

#include <QString>

// A named root from which the path bar shows a path: a standard folder, the home folder, the
// system root or a mounted volume.
class VKLEntryPoint {
public:
    VKLEntryPoint(QString name, QString root)
        : name(std::move(name))
        , root(std::move(root))
    {}

    QString name;
    QString root; // no trailing "/" except for "/" itself

    bool operator==(const VKLEntryPoint&) const = default;
};
