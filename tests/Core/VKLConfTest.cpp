/*
 * Pins down the application's settings: the key and default of each listed option, how a stored
 * value of the wrong kind is treated, what survives reopening the store, and which defaults are
 * computed from the home folder or the clock. An option reads through the shared SettingsStore and
 * falls back to its default without writing it. The tests therefore work on both ends, going
 * through VKLConf as the application does and looking into the store directly to see what is
 * really kept.
 */
#include "Core/VKLConf.h"

#include "Platform/Runtime/SettingsStore.h"
#include "Platform/Runtime/SharedInstance.h"
#include "Support/TarnixTest.h"

#include <QDateTime>
#include <QTest>
#include <QUrl>
#include <functional>

using platform::SettingsStore;
using tarnix::test::TarnixTest;

class VKLConfTest : public TarnixTest {
protected:
    // Fetched anew on each call, because one test discards the shared instances midway and a kept
    // reference would then point at the old store.
    static SettingsStore& store() { return SettingsStore::shared(); }
    // Builds the expected URL in its encoded form: a space becomes %20, and an empty relative path
    // gives the home folder with a trailing slash.
    QString homeUrl(const QString& relative) const
    {
        return QUrl::fromLocalFile(home() + "/" + relative).toString(QUrl::FullyEncoded);
    }
};

// With nothing stored every option reads its default, under its exact key.
TEST_F(VKLConfTest, EveryOptionReadsItsDefaultUnderItsKey)
{
    // The keys are written out as literals, not taken from VKLConf. A changed spelling would
    // orphan the values already stored under the old key, so they have to match letter for letter.
    const struct {
        const char* key;
        // Functions rather than values, so an option is first touched inside the loop, where the
        // trace names its key on failure.
        std::function<QString()> optionKey;
        std::function<QVariant()> value;
        // A default may have a shape of its own: cachedOpenSpaceTabNames expects a list holding
        // one empty list, which is not the same as an empty list.
        QVariant expected;
    } cases[] = {
#define CASE(name, k, expected)                                                                    \
    {k, [] { return VKLConf::name().key(); },                                                      \
     [] { return QVariant::fromValue(VKLConf::name().value()); }, QVariant::fromValue(expected)}
        CASE(appearance, "settings_appearance", 0LL),
        CASE(defaultLayout, "settings_default_layout", 0LL),
        CASE(defaultView, "settings_default_view", 2LL),
        CASE(defaultSortColumn, "settings_default_sort_column", QString("Date Modified")),
        CASE(defaultSortAscend, "settings_default_sort_ascend", false),
        CASE(defaultSortFoldersOntop, "settings_default_sort_folders_ontop", false),
        CASE(currentViewBorderVisible, "settings_current_view_border_visible", true),
        CASE(editorApp, "settings_editor_app", QString()),
        CASE(pressEnterKey, "settings_press_enter_key", 0LL),
        CASE(filenameFontsize, "settings_filename_fontsize", 12.0),
        CASE(showItemBriefInfo, "settings_show_item_brief_info", false),
        CASE(newfileTemplates, "settings_newfile_templates", QStringList{"untitled.txt"}),
        CASE(addressSegmentAutoExpand, "settings_address_segment_auto_expand", 1LL),
        CASE(actionTarget, "settings_action_target", 1LL),
        CASE(escapeToDeselect, "settings_escape_to_deselect", true),
        CASE(soundEffectOn, "settings_sound_effect_on", true),
        CASE(compressFilter, "settings_compress_filter", QList<qlonglong>{1}),
        CASE(workspaceStatusbarEntry, "settings_workspace_statusbar_entry", true),
        CASE(appStatusbarEntry, "settings_app_statusbar_entry", true),
        CASE(fileArchiveDestinationFolder, "settings_file_archive_destination_folder", QString()),
        CASE(fileArchiveMethod, "settings_file_archive_method", 1LL),
        CASE(fileArchiveAfterArchivingOperation, "settings_file_archive_after_archving_operation",
             0LL),
        CASE(showIconThumbMinSize, "settings_show_icon_thumb_min_size", 32.0),
        CASE(showIconThumbMediaAlways, "settings_show_icon_thumb_media_always", true),
        CASE(spaceBottomStatusbarVisible, "settings_space_bottom_statusbar_visible", false),
        CASE(spaceviewColumns, "settings_spaceview_columns",
             (QStringList{"Date Modified", "Size", "Kind"})),
        CASE(calculateAllSizes, "settings_calculate_all_sizes", false),
        CASE(openToWorkspace, "settings_open_to_workspace", QString("Default")),
        CASE(openFolderDisplayMode, "settings_open_folder_display_mode", 0LL),
        CASE(keepHiddenVisible, "settings_keep_hidden_visible", false),
        CASE(fileHashDefaultTypes, "settings_file_hash_default_types", (QList<qlonglong>{0, 2})),
        CASE(columnExtraInfoType, "settings_column_extra_info_type", 0LL),
        CASE(pinTags, "settings_pin_tags", QStringList()),
        CASE(sidebarShowLocations, "settings_sidebar_show_locations", true),
        CASE(sidebarIgnoreLocations, "settings_sidebar_ignore_locations", QStringList()),
        CASE(showFileUndoRedoMessage, "settings_show_file_undo_redo_message", true),
        CASE(markCuttingFiles, "settings_mark_cutting_files", true),
        CASE(doubleClickBlankAction, "settings_double_click_blank_action", 0LL),
        CASE(serviceMenuExpandMaxCount, "settings_service_menu_expand_max_count", 3LL),
        CASE(alwaysShowDockIcon, "settings_always_show_dock_icon", true),
        CASE(showWorkspaceWindowHere, "settings_show_workspace_window_here", true),
        CASE(cachedOpenSpaceNames, "cached_open_tarnix_names", QStringList()),
        CASE(cachedOpenSpaceTabNames, "cached_open_tarnix_tab_names",
             QList<QStringList>{QStringList()}),
        CASE(cachedSelectedApps, "cached_selected_apps", QStringList()),
        CASE(cachedFavoriteUrls, "cached_favorite_urls", QStringList()),
        CASE(cachedFavoriteUrlAlias, "cached_favorite_url_alias", (QMap<QString, QString>())),
        CASE(cachedAppReviewPromptedCount, "cached_app_review_prompted_count", 0LL),
        CASE(cachedAppReviewLastVersion, "cached_app_review_last_version", QString()),
#undef CASE
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.optionKey(), c.key);
        EXPECT_EQ(c.value(), c.expected);
    }
    // Checked after the loop, so it covers all the reads above at once.
    EXPECT_TRUE(store().keys().isEmpty()) << "reading must not store anything";
}

TEST_F(VKLConfTest, ContextMenuDefaultHasItsFortyOneIdentifiersAndComesBackAfterReset)
{
    const auto& option = VKLConf::enabledContextMenuItems();
    const QStringList defaults = option.value();
    ASSERT_EQ(defaults.size(), 41);
    EXPECT_EQ(defaults.first(), "com.tessalwick.tarnix.new_folder_with_selection");
    EXPECT_EQ(defaults.last(), "com.tessalwick.tarnix.move_view_to");
    // Separators count towards the total, so 41 - 11 = 30 entries are not separators.
    EXPECT_EQ(defaults.count("com.tessalwick.tarnix.separator"), 11);

    option.set({"com.tessalwick.tarnix.open"});
    EXPECT_EQ(option.value(), QStringList{"com.tessalwick.tarnix.open"});
    option.reset();
    // reset() removes the key instead of writing the default list into the store, so the option
    // again follows whatever default the program supplies.
    EXPECT_FALSE(store().object(option.key()).has_value());
    EXPECT_EQ(option.value(), defaults);
}

// A value of the wrong kind reads as the default and stays stored as it was.
TEST_F(VKLConfTest, AStoredValueOfTheWrongKindReadsAsTheDefaultAndIsLeftInPlace)
{
    // Kinds are compared strictly: for an integer option neither "3", 3.0 nor true will do, and 0
    // is no substitute for false. In a list or map a single wrong element spoils the whole value:
    // {"Size", 3} gives the three default columns, not just Size.
    const struct {
        QString key;
        QVariant stored;
        std::function<QVariant()> read;
        QVariant expected;
    } cases[] = {
        {"settings_default_view", QString("3"),
         [] { return QVariant(VKLConf::defaultView().value()); }, 2LL},
        {"settings_default_view", 3.0, [] { return QVariant(VKLConf::defaultView().value()); },
         2LL},
        {"settings_default_view", true, [] { return QVariant(VKLConf::defaultView().value()); },
         2LL},
        {"settings_editor_app", 5, [] { return QVariant(VKLConf::editorApp().value()); },
         QString()},
        {"settings_escape_to_deselect", 0,
         [] { return QVariant(VKLConf::escapeToDeselect().value()); }, true},
        {"settings_filename_fontsize", QString("14"),
         [] { return QVariant(VKLConf::filenameFontsize().value()); }, 12.0},
        {"settings_spaceview_columns", QVariantList{"Size", 3},
         [] { return QVariant(VKLConf::spaceviewColumns().value()); },
         QStringList{"Date Modified", "Size", "Kind"}},
        {"settings_compress_filter", QVariantList{1, "2"},
         [] { return QVariant::fromValue(VKLConf::compressFilter().value()); },
         QVariant::fromValue(QList<qlonglong>{1})},
        {"cached_open_tarnix_tab_names", QVariantList{QVariantList{"a"}, "b"},
         [] { return QVariant::fromValue(VKLConf::cachedOpenSpaceTabNames().value()); },
         QVariant::fromValue(QList<QStringList>{QStringList()})},
        {"cached_favorite_url_alias", QVariantMap{{"a", "x"}, {"b", 1}},
         [] { return QVariant::fromValue(VKLConf::cachedFavoriteUrlAlias().value()); },
         QVariant::fromValue(QMap<QString, QString>())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.key + " = " + c.stored.toString()));
        store().setObject(c.key, c.stored);
        // The comparison value is taken back from the store rather than from the table, so any
        // change of form made while storing does not count as a change made by reading.
        const QVariant before = *store().object(c.key);
        EXPECT_EQ(c.read(), c.expected);
        // An ASSERT, because the next line dereferences the optional.
        ASSERT_TRUE(store().object(c.key).has_value());
        EXPECT_EQ(*store().object(c.key), before);
    }
}

TEST_F(VKLConfTest, AFloatOptionAcceptsAnInteger)
{
    // Conversion goes one way only: a whole number is accepted where a fraction is allowed, while
    // the integer option above refuses 3.0.
    store().setObject("settings_filename_fontsize", 14);
    EXPECT_EQ(VKLConf::filenameFontsize().value(), 14.0);
}

// set() writes the store's kinds, so the value reads back the same after a restart.
TEST_F(VKLConfTest, WrittenValuesOfEveryShapeReadBackAfterTheStoreIsReopened)
{
    // The 6 milliseconds matter: a store that kept whole seconds would fail the comparison after
    // reopening.
    const QDateTime when = QDateTime::fromString("2025-01-02T03:04:05.006Z", Qt::ISODateWithMs);
    VKLConf::defaultView().set(3);
    VKLConf::keepHiddenVisible().set(true);
    VKLConf::filenameFontsize().set(13.5);
    VKLConf::editorApp().set("/usr/bin/kate");
    VKLConf::cachedAppReviewLastTime().set(when);
    // Given in descending order, so sorting on the way in or out would show.
    VKLConf::fileHashDefaultTypes().set({6, 5});
    // The empty list in the middle has to keep its place; dropping it would shift "c" from the
    // third position to the second.
    VKLConf::cachedOpenSpaceTabNames().set({{"a", "b"}, {}, {"c"}});
    VKLConf::cachedFavoriteUrlAlias().set({{"file:///x/", "X"}});
    VKLConf::terminalApp().set("/usr/bin/konsole");

    // Copied before the reset, since the store it comes from is about to be discarded.
    const QString file = store().filePath();
    // Flushing has to come before the reset: the values must be in the file by the time a new
    // store reads it.
    store().flush();
    platform::resetSharedInstances();
    // If the new store used another file, the reads below would only show defaults and the test
    // would say nothing about saving.
    ASSERT_EQ(store().filePath(), file);

    EXPECT_EQ(VKLConf::defaultView().value(), 3);
    EXPECT_TRUE(VKLConf::keepHiddenVisible().value());
    EXPECT_EQ(VKLConf::filenameFontsize().value(), 13.5);
    EXPECT_EQ(VKLConf::editorApp().value(), "/usr/bin/kate");
    EXPECT_EQ(VKLConf::cachedAppReviewLastTime().value(), when);
    EXPECT_EQ(VKLConf::fileHashDefaultTypes().value(), (QList<qlonglong>{6, 5}));
    EXPECT_EQ(VKLConf::cachedOpenSpaceTabNames().value(),
              (QList<QStringList>{{"a", "b"}, {}, {"c"}}));
    EXPECT_EQ(VKLConf::cachedFavoriteUrlAlias().value(),
              (QMap<QString, QString>{{"file:///x/", "X"}}));
    EXPECT_EQ(VKLConf::terminalApp().value(), "/usr/bin/konsole");
}

TEST_F(VKLConfTest, HomeBasedDefaultsFollowTheRealHomeFolder)
{
    EXPECT_EQ(VKLConf::defaultDirectory().value(), home());
    EXPECT_EQ(VKLConf::mobileDocumentsPath(), home() + "/Library/Mobile Documents/");
    EXPECT_EQ(VKLConf::iCloudDrivePath(),
              home() + "/Library/Mobile Documents/com~apple~CloudDocs/");
    EXPECT_EQ(VKLConf::iCloudDriveTrashPath(),
              home() + "/Library/Mobile Documents/com~apple~CloudDocs/.Trash/");
    EXPECT_EQ(VKLConf::pinIcloudUrls().value(),
              QStringList{homeUrl("Library/Mobile Documents/com~apple~CloudDocs/")});
    // The expected value above is encoded by the helper in this fixture, so the literal %20 is
    // checked separately, without relying on it.
    EXPECT_TRUE(VKLConf::pinIcloudUrls().value().first().contains("Mobile%20Documents"));
    // Skips the first four entries and compares the rest exactly, so an editor appended to the
    // list would fail here as well.
    EXPECT_EQ(VKLConf::editorApps().mid(4),
              (QStringList{home() + "/.local/bin/code", home() + "/.local/bin/subl",
                           home() + "/.local/bin/atom", home() + "/.local/bin/gvim"}));
    EXPECT_EQ(VKLConf::appDataPath(), home() + "/.local/share/Tarnix");
    // Drops live under the runtime folder of the test's root, not under home, and this URL has no
    // trailing slash.
    EXPECT_EQ(VKLConf::dropsURL(), QUrl::fromLocalFile(root() + "/runtime/Tarnix/Drops"));
}

TEST_F(VKLConfTest, PinnedHomePlacesAreTheUserFoldersThenHomeThenApplications)
{
    const QString applications = VKLConf::applicationsURL().toLocalFile();
    // Without this check an empty path would turn the last expected entry into the URL of the root
    // folder.
    ASSERT_FALSE(applications.isEmpty());
    EXPECT_TRUE(applications.endsWith("/applications"));
    // Order and trailing slashes are both part of the comparison: six user folders, then home
    // itself from the empty relative path, then the applications folder.
    EXPECT_EQ(VKLConf::pinHomeUrls().value(),
              (QStringList{homeUrl("Desktop/"), homeUrl("Downloads/"), homeUrl("Documents/"),
                           homeUrl("Videos/"), homeUrl("Music/"), homeUrl("Pictures/"), homeUrl(""),
                           QUrl::fromLocalFile(applications + "/").toString(QUrl::FullyEncoded)}));
}

TEST_F(VKLConfTest, PinnedHomePlacesFollowTheUsersFolderNames)
{
    // Written before the option is touched, because a computed default is fixed at first use.
    writeFile(home() + "/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                                  "XDG_VIDEOS_DIR=\"$HOME/Filme\"\n");
    const QStringList urls = VKLConf::pinHomeUrls().value();
    ASSERT_EQ(urls.size(), 8);
    EXPECT_EQ(urls.at(0), homeUrl("Schreibtisch/"));
    // Index 3 is the place of Videos in the standard order: a renamed folder keeps its position.
    EXPECT_EQ(urls.at(3), homeUrl("Filme/"));
}

// A computed default is fixed when the option is first used, not at every read.
TEST_F(VKLConfTest, DatesAreTakenOnceAtFirstUse)
{
    // The two clock readings enclose the first use of both dates. Equality is allowed below
    // because all of it may happen within one millisecond.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const QDateTime review = VKLConf::cachedAppReviewLastTime().value();
    const QDateTime launch = VKLConf::launchDate();
    const QDateTime after = QDateTime::currentDateTimeUtc();
    EXPECT_TRUE(before <= review && review <= after);
    EXPECT_TRUE(before <= launch && launch <= after);
    // Waits until the clock has moved past the last reading. Otherwise a date computed afresh
    // could equal the first one and the checks below would pass by chance.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QDateTime::currentDateTimeUtc() > after; }));
    EXPECT_EQ(VKLConf::cachedAppReviewLastTime().value(), review);
    EXPECT_EQ(VKLConf::launchDate(), launch);
    // The accessor has to hand out the same object on each call, which is what lets the first
    // computed default last.
    EXPECT_EQ(&VKLConf::cachedAppReviewLastTime(), &VKLConf::cachedAppReviewLastTime());
}

TEST_F(VKLConfTest, LocalizedNamesAreTheirKeysWithoutATranslation)
{
    EXPECT_EQ(VKLConf::defaultSpaceName(), "Default");
    // The %d is still in place: the option supplies the format, and filling in the number is left
    // to its user.
    EXPECT_EQ(VKLConf::newSpaceNameFormat(), "My Workspace %d");
    EXPECT_EQ(VKLConf::untitledFileName(), "untitled.txt");
}
