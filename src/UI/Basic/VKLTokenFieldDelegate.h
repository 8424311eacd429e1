#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

// What the owner of a token field decides per token.
class VKLTokenFieldDelegate {
public:
    virtual ~VKLTokenFieldDelegate() = default;

    // The capsule's colour; none draws the title alone.
    virtual std::optional<QColor> tokenBackdrop(const QString& name) = 0;
    // The title's opacity, 0 to 1 (0 reads as 1).
    virtual double tokenTitleAlpha(const QString& name) = 0;
    // Names offered while `typed` is being typed.
    virtual QStringList tokenCompletions(const QString& typed) = 0;
};
