/*
 * Creates four folders of files under the test home, starts the program on them and saves a
 * picture of its window. The picture waits until the saved workspace names all four folders and
 * the screen is steady.
 */
#include "EndToEnd/EndToEndFixture.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kDefault = QStringLiteral("Default");

using ScreenshotTest = EndToEndFixture;

// Four folders given on the command line fill the four panes of the "Default" window. The
// picture of it goes to $TARNIX_E2E_SCREENSHOT when that is set (how docs/screenshot.png is
// made), else to the artifacts folder.
TEST_F(ScreenshotTest, FourPaneWindow)
{
    const struct {
        const char* folder;
        QStringList files;
    } contents[] = {
        {"Documents", {"Budget 2026.ods", "Letter to the landlord.odt", "Notes.md", "Recipes.pdf"}},
        {"Pictures", {"Beach.jpg", "Birthday.png", "Mountains.jpg", "Snow.jpg"}},
        {"Music", {"01 Overture.flac", "02 Allegro.flac", "03 Adagio.flac", "04 Finale.flac"}},
        {"Projects", {"CMakeLists.txt", "README.md", "main.cpp", "widget.cpp", "widget.h"}},
    };
    QStringList folders;
    for (const auto& content : contents) {
        const QString folder = home() + QLatin1Char('/') + QLatin1String(content.folder);
        // Each file repeats its own name 40 times, so sizes vary: "Notes.md" gets 8 × 40 = 320
        // bytes.
        for (const QString& file : content.files)
            writeFile(folder + QLatin1Char('/') + file, file.toUtf8().repeated(40));
        folders << folder;
    }
    launch(folders);
    const QString window = waitForWindow(kDefault);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(waitForSavedWorkspace(window, kDefault, [&](const QJsonObject& saved) {
        // A missing layoutId reads as -1, so it is not mistaken for layout 0.
        if (saved.value(QStringLiteral("layoutId")).toInt(-1) != 0)
            return false;
        for (int pane = 1; pane <= 4; ++pane) {
            // Panes count from 1, the list from 0: pane 4 must show folders[3], "Projects".
            if (paneRoot(saved, pane) != folders[pane - 1])
                return false;
        }
        return true;
    }));
    ASSERT_TRUE(clickPane(window, 1));
    ASSERT_TRUE(waitForSteadyScreen());
    const QString wanted = qEnvironmentVariable("TARNIX_E2E_SCREENSHOT");
    // A variable set to an empty value counts as unset.
    const QString target =
        wanted.isEmpty() ? QStringLiteral(TARNIX_E2E_ARTIFACTS "/four-panes.png") : wanted;
    ASSERT_TRUE(saveScreenshot(target, 1000, xdo().geometry(window))) << target.toStdString();
    // The size of a missing file is 0, so this fails for an absent picture too.
    EXPECT_GT(QFileInfo(target).size(), 0);
}

} // namespace
