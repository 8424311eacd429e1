#include "EndToEnd/EndToEndFixture.h"

#include <QDir>
#include <algorithm>
#include <iostream>

namespace {

const QString kDefault = QStringLiteral("Default");

using SortByKeysTest = EndToEndFixture;

// A folder of 300 mixed downloads sorted into five folders with the keyboard alone: for each
// kind "/" and part of the name filter the folder, Return goes to the rows, Ctrl+A takes what
// the filter shows, "/" and Escape close the filter (the selection stays), Ctrl+Alt+N moves
// the selection into a new folder whose name is typed at once. The window has four panes: the
// keys stay in the one they began in.
TEST_F(SortByKeysTest, SortsThreeHundredDownloadsIntoFoldersByKeyboardAlone)
{
    const struct {
        const char* prefix;
        const char* extension;
        const char* folder;
    } kinds[] = {
        {"invoice", "pdf", "Invoices"}, {"photo", "jpg", "Photos"},     {"song", "mp3", "Music"},
        {"report", "odt", "Reports"},   {"setup", "deb", "Installers"},
    };
    constexpr int perKind = 60;
    const QString folder = home() + QStringLiteral("/Downloads-mess");
    // Interleaved, as downloads come: the kinds are not neighbours in any order.
    for (int i = 0; i < perKind; ++i) {
        for (const auto& kind : kinds)
            makeFile(QStringLiteral("Downloads-mess/%1-%2.%3")
                         .arg(QLatin1String(kind.prefix))
                         .arg(i, 3, 10, QLatin1Char('0'))
                         .arg(QLatin1String(kind.extension)),
                     QByteArray::number(i));
    }
    const auto filesIn = [](const QString& path) {
        return QDir(path).entryList(QDir::Files | QDir::Hidden).size();
    };
    launch({folder});
    const QString window = waitForWindow(kDefault);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(waitForSavedWorkspace(
        window, kDefault, [&](const QJsonObject& saved) { return paneRoot(saved, 1) == folder; }));
    ASSERT_TRUE(waitForSteadyScreen());

    int keys = 0;
    const auto pressKeys = [&](const QStringList& list) {
        keys += int(list.size());
        return press(window, list);
    };
    const auto typeText = [&](const QString& text) {
        keys += int(text.size());
        return type(window, text);
    };
    const QString made = folder + QStringLiteral("/New Folder With Items");
    for (const auto& kind : kinds) {
        const QString target = folder + QLatin1Char('/') + QLatin1String(kind.folder);
        ASSERT_TRUE(pressKeys({QStringLiteral("slash")}));
        ASSERT_TRUE(typeText(QLatin1String(kind.prefix)));
        ASSERT_TRUE(
            pressKeys({QStringLiteral("Return"), QStringLiteral("ctrl+a"), QStringLiteral("slash"),
                       QStringLiteral("Escape"), QStringLiteral("ctrl+alt+n")}));
        ASSERT_TRUE(waitUntil([&] { return filesIn(made) == perKind; }))
            << kind.prefix << ": " << filesIn(made) << " moved";
        // The new folder's name opens for editing once the move is done, on a timer of its
        // own. Ctrl+C shows the field open, once the task has ended and the screen rests: on
        // items still being moved it would bring up the busy alert, which takes the keys.
        ASSERT_TRUE(waitForSteadyScreen());
        ASSERT_TRUE(waitForNameEditor(window, QStringLiteral("New Folder With Items")));
        ASSERT_TRUE(typeText(QLatin1String(kind.folder)));
        ASSERT_TRUE(pressKeys({QStringLiteral("Return")}));
        ASSERT_TRUE(waitUntil([&] { return filesIn(target) == perKind; })) << kind.folder;
        ASSERT_TRUE(waitForSteadyScreen());
    }
    EXPECT_EQ(filesIn(folder), 0);
    EXPECT_EQ(QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"Installers", "Invoices", "Music", "Photos", "Reports"}));
    for (const auto& kind : kinds) {
        const QStringList names =
            QDir(folder + QLatin1Char('/') + QLatin1String(kind.folder)).entryList(QDir::Files);
        EXPECT_TRUE(std::all_of(names.begin(), names.end(), [&](const QString& name) {
            return name.startsWith(QLatin1String(kind.prefix));
        })) << kind.folder;
    }
    RecordProperty("keys", keys);
    std::cout << "sorted 300 files into 5 folders with " << keys << " keys\n";
}

} // namespace
