#pragma once

#include "Services/VKLSizeTextTarget.h"

#include <QStringList>

namespace tarnix::test {

// A size target that remembers every text it was given.
class FakeSizeTarget : public VKLSizeTextTarget {
public:
    void setSizeText(const QString& text) override { texts << text; }
    QString text() const { return texts.isEmpty() ? QString() : texts.last(); }

    QStringList texts;
};

} // namespace tarnix::test
