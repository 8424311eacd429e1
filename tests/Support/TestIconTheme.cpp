/*
 * Writes a one-folder icon theme below `root` and makes it Qt's current theme, with the earlier
 * settings held in members for the destructor. The palette is saved too, though nothing here
 * changes it, so a test may set its own.
 */
#include "Support/TestIconTheme.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>

namespace tarnix::test {

TestIconTheme::TestIconTheme(const QString& root, const QString& context, const QStringList& names,
                             const QImage& glyph)
    : m_searchPaths(QIcon::themeSearchPaths())
    , m_theme(QIcon::themeName())
    , m_palette(QGuiApplication::palette())
{
    const QString directory = "16x16/" + context;
    const QString folder = root + "/looks/" + directory;
    QFile index(root + "/looks/index.theme");
    // Both `%1` take the same folder: for "actions", `Directories=16x16/actions` and the section
    // `[16x16/actions]`, which must match for the icons to be found.
    m_ready = QDir().mkpath(folder) && index.open(QIODevice::WriteOnly) &&
              index.write(QString("[Icon Theme]\nName=looks\nDirectories=%1\n\n"
                                  "[%1]\nSize=16\nType=Fixed\n")
                              .arg(directory)
                              .toUtf8()) > 0;
    // Closing flushes the index to disk before Qt is pointed at the theme.
    index.close();
    for (const QString& name : names)
        m_ready = m_ready && glyph.save(folder + "/" + name + ".png");
    QIcon::setThemeSearchPaths({root});
    QIcon::setThemeName("looks");
}

TestIconTheme::~TestIconTheme()
{
    QGuiApplication::setPalette(m_palette);
    QIcon::setThemeName(m_theme);
    QIcon::setThemeSearchPaths(m_searchPaths);
}

QImage TestIconTheme::darkGlyph()
{
    QImage glyph(16, 16, QImage::Format_ARGB32);
    glyph.fill(QColor(0x2e, 0x34, 0x36));
    return glyph;
}

} // namespace tarnix::test
