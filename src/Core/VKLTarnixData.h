#pragma once

#include "VKLSpaceData.h"

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>
#include <array>
#include <optional>

// A saved workspace: the window and up to four panes; the content of one workspace file.
struct VKLTarnixData {
    static constexpr int kLayoutCount = 12;
    static constexpr int kPaneCount = 4;

    QRectF frame;
    std::optional<QString> hotkey;
    std::optional<bool> fullscreen;
    std::optional<bool> pinTop;
    std::optional<double> sidebarWidth;
    std::optional<qint64> layoutId;
    std::optional<QList<double>> layoutFactors;
    std::optional<bool> hiddenVisible;
    std::array<std::optional<VKLSpaceData>, kPaneCount> panes; // "vd1" ... "vd4"

    // The root of each pane that is present, in pane order.
    QStringList rootPaths() const;
    // The layout number when it names one of the layouts.
    std::optional<int> validLayoutId() const;

    // Compact UTF-8 JSON; absent members are left out, never written as null.
    QByteArray encode() const;
    // Nothing when the text is not JSON, a required member is missing or any member has the
    // wrong type; the reason goes to `error`.
    static std::optional<VKLTarnixData> decode(const QByteArray& json, QString* error);

    bool operator==(const VKLTarnixData&) const = default;
};
