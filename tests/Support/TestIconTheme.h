#pragma once

#include <QImage>
#include <QPalette>
#include <QString>
#include <QStringList>

namespace tarnix::test {

// An icon theme of the test's own, current while this lives: each named icon of one context
// ("actions", "places") is the given 16-pixel glyph. The look, the theme and the theme search
// paths in force before come back when it goes.
class TestIconTheme {
public:
    TestIconTheme(const QString& root, const QString& context, const QStringList& names,
                  const QImage& glyph);
    ~TestIconTheme();
    TestIconTheme(const TestIconTheme&) = delete;
    TestIconTheme& operator=(const TestIconTheme&) = delete;

    // False when the theme's files could not be written.
    bool isReady() const { return m_ready; }

    // A glyph filled with the dark grey symbolic themes draw in.
    static QImage darkGlyph();

private:
    QStringList m_searchPaths;
    QString m_theme;
    QPalette m_palette;
    bool m_ready = true;
};

} // namespace tarnix::test
