#pragma once

#include <QColor>
#include <QString>
#include <optional>

// What the file model asks about tags: whether a tag name is known and which colour it has.
// The tag store is a service above the model; it installs its answers here when it is made.
// Until then no tag is known and none has a colour. Any thread.
class TagLookup {
public:
    virtual ~TagLookup() = default;

    virtual bool isKnownTag(const QString& name) const = 0;
    // The tag's colour when it has one (a label from 1 to 7).
    virtual std::optional<QColor> tagColor(const QString& name) const = 0;

    // The installed lookup (never null: a lookup that knows no tag stands in). The object must
    // live until the end of the process.
    static const TagLookup& installed();
    static void install(const TagLookup* lookup);
};
