/*
 * Turns a workspace into JSON and back. encode() writes the frame and whichever optional members
 * are set; decode() parses the text, reads the members through one JsonFieldReader and hands each
 * pane object to VKLSpaceData. Failures gather in that reader, and a workspace is returned only if
 * it is still ok at the end, so callers do not get a half-read one.
 */
#include "VKLTarnixData.h"

#include "JsonFieldReader.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

QString paneKey(int index)
{
    // Keys count from 1 while the array counts from 0: panes[2] is "vd3", even when "vd2" is
    // absent.
    return QStringLiteral("vd%1").arg(index + 1);
}

QJsonArray frameToJson(const QRectF& r)
{
    // A frame is written as origin then size: x 10, y 20, width 800 and height 600 give
    // [[10,20],[800,600]]. frameFromJson expects the same nesting.
    return QJsonArray{QJsonArray{r.x(), r.y()}, QJsonArray{r.width(), r.height()}};
}

std::optional<QRectF> frameFromJson(const QJsonArray& a)
{
    if (a.size() != 2 || !a[0].isArray() || !a[1].isArray())
        return std::nullopt;
    const QJsonArray origin = a[0].toArray();
    const QJsonArray size = a[1].toArray();
    if (origin.size() != 2 || size.size() != 2)
        return std::nullopt;
    for (const QJsonValue& v : {origin[0], origin[1], size[0], size[1]}) {
        if (!v.isDouble())
            return std::nullopt;
    }
    return QRectF(origin[0].toDouble(), origin[1].toDouble(), size[0].toDouble(),
                  size[1].toDouble());
}

} // namespace

QStringList VKLTarnixData::rootPaths() const
{
    QStringList roots;
    for (const auto& pane : panes) {
        // Absent panes leave no gap, so a position in the result is not a pane number: with only
        // "vd1" and "vd3" present, the root of "vd3" is at index 1.
        if (pane)
            roots.append(pane->root);
    }
    return roots;
}

std::optional<int> VKLTarnixData::validLayoutId() const
{
    // The range is checked on the 64-bit value before the cast, since narrowing first could turn
    // 4294967299 into the valid-looking 3.
    if (!layoutId || *layoutId < 0 || *layoutId >= kLayoutCount)
        return std::nullopt;
    return static_cast<int>(*layoutId);
}

QByteArray VKLTarnixData::encode() const
{
    QJsonObject o{{QStringLiteral("frame"), frameToJson(frame)}};
    if (hotkey)
        o.insert(QStringLiteral("hotkey"), *hotkey);
    if (fullscreen)
        o.insert(QStringLiteral("fullscreen"), *fullscreen);
    if (pinTop)
        o.insert(QStringLiteral("pinTop"), *pinTop);
    if (sidebarWidth)
        o.insert(QStringLiteral("sidebarWidth"), *sidebarWidth);
    if (layoutId)
        o.insert(QStringLiteral("layoutId"), *layoutId);
    if (layoutFactors) {
        QJsonArray factors;
        for (double f : *layoutFactors)
            factors.append(f);
        o.insert(QStringLiteral("layoutFactors"), factors);
    }
    if (hiddenVisible)
        o.insert(QStringLiteral("hiddenVisible"), *hiddenVisible);
    for (int i = 0; i < kPaneCount; ++i) {
        if (panes[i])
            o.insert(paneKey(i), panes[i]->toJson());
    }
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<VKLTarnixData> VKLTarnixData::decode(const QByteArray& json, QString* error)
{
    auto failed = [error](const QString& message) -> std::optional<VKLTarnixData> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return failed(QStringLiteral("The data couldn’t be read because it isn’t in the correct "
                                     "format (%1 at offset %2).")
                          .arg(parseError.errorString())
                          .arg(parseError.offset));
    if (!document.isObject())
        return failed(QStringLiteral("The data couldn’t be read because it isn’t a workspace."));

    const QString context = QStringLiteral("the workspace");
    JsonFieldReader in(document.object(), context);
    VKLTarnixData d;
    if (auto frame = in.array(QStringLiteral("frame"), true)) {
        if (auto rect = frameFromJson(*frame))
            d.frame = *rect;
        else
            in.fail(QStringLiteral("The data couldn’t be read because “frame” is not a frame."));
    }
    d.hotkey = in.string(QStringLiteral("hotkey"));
    d.fullscreen = in.boolean(QStringLiteral("fullscreen"));
    d.pinTop = in.boolean(QStringLiteral("pinTop"));
    d.sidebarWidth = in.number(QStringLiteral("sidebarWidth"));
    // Any integer is accepted here, even one that names no layout: 99 is kept and written back by
    // encode(), and only validLayoutId() answers none for it.
    d.layoutId = in.integer(QStringLiteral("layoutId"));
    d.layoutFactors = in.numbers(QStringLiteral("layoutFactors"));
    d.hiddenVisible = in.boolean(QStringLiteral("hiddenVisible"));
    // Stops at the first failure, so panes are not parsed once an earlier member or pane has
    // failed.
    for (int i = 0; i < kPaneCount && in.ok(); ++i) {
        auto pane = in.object(paneKey(i));
        if (!pane)
            continue;
        QString paneError;
        d.panes[i] =
            VKLSpaceData::fromJson(*pane, QStringLiteral("“%1”").arg(paneKey(i)), &paneError);
        // The pane's own message is passed on to the reader, which makes the check after the loop
        // reject the whole workspace.
        if (!d.panes[i])
            in.fail(paneError);
    }
    if (!in.ok())
        return failed(in.error());
    return d;
}
