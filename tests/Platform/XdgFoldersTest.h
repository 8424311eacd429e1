#pragma once

#include "Support/QStringPrinter.h"
#include "Support/TarnixTest.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace tarnix::test {

// A temporary home whose system XDG folders lie inside the test's folder too, so the
// machine's installed applications, icons and mimeapps.list never take part.
class XdgFoldersTest : public TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        for (const char* variable : {"XDG_DATA_DIRS", "XDG_CONFIG_DIRS", "XDG_CURRENT_DESKTOP"}) {
            m_saved.append({variable, qgetenv(variable), qEnvironmentVariableIsSet(variable)});
        }
        qputenv("XDG_DATA_DIRS", (systemShare() + QStringLiteral(":") + vendorShare()).toUtf8());
        qputenv("XDG_CONFIG_DIRS", systemConfig().toUtf8());
        qunsetenv("XDG_CURRENT_DESKTOP");
        // The MIME database is found through the same folders; the system's stays visible.
        makeDir(vendorShare());
        QFile::link(QStringLiteral("/usr/share/mime"), vendorShare() + QStringLiteral("/mime"));
    }

    void TearDown() override
    {
        for (const Saved& saved : m_saved) {
            if (saved.wasSet)
                qputenv(saved.variable, saved.value);
            else
                qunsetenv(saved.variable);
        }
        TarnixTest::TearDown();
    }

    QString userShare() const { return home() + QStringLiteral("/.local/share"); }
    QString userConfig() const { return home() + QStringLiteral("/.config"); }
    QString systemShare() const { return path(QStringLiteral("system/local/share")); }
    QString vendorShare() const { return path(QStringLiteral("system/share")); }
    QString systemConfig() const { return path(QStringLiteral("system/xdg")); }

    // A minimal application entry; `extra` lines are appended to its main group.
    static QByteArray application(const QByteArray& name, const QByteArray& extra = {})
    {
        return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + name.toLower() +
               " %F\n" + extra;
    }

private:
    struct Saved {
        const char* variable;
        QByteArray value;
        bool wasSet;
    };
    QList<Saved> m_saved;
};

} // namespace tarnix::test
