/*
 * Checks how the toolbar's item list is cleaned, stored, edited and fitted to a width. Lists pass
 * through the tests as full identifiers, while full() and brief() translate them to and from short
 * names so that the cases stay readable. A saved list takes precedence over the defaults and is
 * validated before use, and changes are announced through a shared signal object. The editing
 * steps and the fitting calculation work on the values passed to them.
 */
#include "Workspace/VKLToolbarArrangement.h"

#include "Core/VKLConf.h"
#include "Platform/Runtime/SettingsStore.h"
#include "Support/TarnixTest.h"
#include "Workspace/VKLToolbarArrangementChanges.h"
#include "Workspace/VKLToolbarIdentifiers.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

namespace ids = VKLToolbarIdentifiers;
namespace arrangement = VKLToolbarArrangement;
using tarnix::test::TarnixTest;

const QString prefix = QStringLiteral("com.tessalwick.tarnix.");

// "sidebar search" → the full identifiers; "-" and "~" stand for the space and flexible space.
QStringList full(const QString& names)
{
    QStringList list;
    for (const QString& name : names.split(' ', Qt::SkipEmptyParts)) {
        if (name == "-")
            list << ids::space();
        else if (name == "~")
            list << ids::flexibleSpace();
        else
            list << prefix + name;
    }
    return list;
}

// Reverses full(). An identifier without the prefix passes through unchanged, so a stray one shows
// up in the comparison.
QString brief(const QStringList& identifiers)
{
    QStringList names;
    for (const QString& identifier : identifiers) {
        if (identifier == ids::space())
            names << "-";
        else if (identifier == ids::flexibleSpace())
            names << "~";
        else
            names << QString(identifier).remove(prefix);
    }
    return names.join(' ');
}

class VKLToolbarArrangementTest : public TarnixTest {};

TEST_F(VKLToolbarArrangementTest, ValidationDropsUnknownAndRepeatedItemsButNotSpaces)
{
    // The first occurrence of an item wins and later ones are dropped, while spaces and flexible
    // spaces may repeat and keep their places. The third case is written out without full(), which
    // skips empty names and would add the prefix to the bare "sidebar".
    const struct {
        QStringList in;
        QString out;
    } cases[] = {
        {full("sidebar search"), "sidebar search"},
        {full("sidebar nonsense search"), "sidebar search"},
        {{"", "sidebar", prefix + "sidebar"}, "sidebar"},
        {full("sidebar - ~ search sidebar - ~ search"), "sidebar - ~ search - ~"},
        {full("task_status quick_launcher task_status"), "task_status quick_launcher"},
        // Actions with the prefix that the toolbar does not offer.
        {full("copy paste layouts"), "layouts"},
        {{}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(brief(arrangement::validated(c.in)), c.out) << c.in.join(',').toStdString();
}

TEST_F(VKLToolbarArrangementTest, StoredArrangementWinsOverTheDefaultsAndIsValidated)
{
    EXPECT_FALSE(arrangement::isCustomised());
    EXPECT_EQ(arrangement::current(), ids::defaults());
    // The spy has to exist before the first save, since it counts only signals emitted after it is
    // connected.
    QSignalSpy posts(&VKLToolbarArrangementChanges::shared(),
                     &VKLToolbarArrangementChanges::changed);

    arrangement::save(full("search search bogus - layouts"));
    EXPECT_TRUE(arrangement::isCustomised());
    EXPECT_EQ(brief(arrangement::current()), "search - layouts");
    // The program settings change only the default list, not a saved one.
    VKLConf::terminalApp().set("/usr/bin/xterm");
    EXPECT_EQ(brief(arrangement::current()), "search - layouts");

    // A list edited by hand in the store is validated on reading; a value of another kind
    // counts as no arrangement saved.
    auto& store = platform::SettingsStore::shared();
    store.setObject("cached_toolbar_item_identifiers",
                    QVariantList{prefix + "trash", prefix + "trash", "x"});
    EXPECT_EQ(brief(arrangement::current()), "trash");
    store.setObject("cached_toolbar_item_identifiers", qlonglong(3));
    EXPECT_FALSE(arrangement::isCustomised());
    // The defaults are asked for again instead of being kept from the start of the test, because
    // the terminal setting changed in between and the default list depends on the program
    // settings.
    EXPECT_EQ(arrangement::current(), ids::defaults());

    arrangement::reset();
    EXPECT_FALSE(arrangement::isCustomised());
    EXPECT_EQ(arrangement::current(), ids::defaults());
    EXPECT_TRUE(arrangement::current().contains(ids::openInTerminal()));

    EXPECT_FALSE(arrangement::smallSize());
    arrangement::setSmallSize(true);
    EXPECT_TRUE(arrangement::smallSize());
    // The three signals match the calls to save, reset and setSmallSize; the two values written
    // straight to the store add none.
    EXPECT_EQ(posts.count(), 3);
}

TEST_F(VKLToolbarArrangementTest, EditingSteps)
{
    // Each step returns a new list, so every case starts from the same three items. Adding accepts
    // an index from 0 to the size, where 3 appends and 4 is refused; removing and moving need the
    // index of an existing item. A refused step returns the list unchanged. The target of a move
    // is the item's index in the finished list: moving 0 to 2 puts the sidebar last.
    const QStringList list = full("sidebar - search");
    const struct {
        const char* step;
        QStringList result;
        QString expected;
    } cases[] = {
        {"add at front", arrangement::added(list, 0, prefix + "trash"), "trash sidebar - search"},
        {"add at end", arrangement::added(list, 3, prefix + "trash"), "sidebar - search trash"},
        {"add a second space", arrangement::added(list, 1, ids::space()), "sidebar - - search"},
        {"add a present item", arrangement::added(list, 0, prefix + "search"), "sidebar - search"},
        {"add unknown", arrangement::added(list, 0, prefix + "copy"), "sidebar - search"},
        {"add past the end", arrangement::added(list, 4, prefix + "trash"), "sidebar - search"},
        {"remove", arrangement::removed(list, 1), "sidebar search"},
        {"remove out of range", arrangement::removed(list, 3), "sidebar - search"},
        {"move down", arrangement::moved(list, 0, 2), "- search sidebar"},
        {"move up", arrangement::moved(list, 2, 0), "search sidebar -"},
        {"move out of range", arrangement::moved(list, 2, 3), "sidebar - search"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(brief(c.result), c.expected) << c.step;
}

TEST_F(VKLToolbarArrangementTest, ItemsThatDoNotFitGoToTheOverflowFromTheEnd)
{
    // Items 30, 40, a flexible space, 50; spacing 4, overflow button 20.
    const std::vector<int> widths{30, 40, 0, 50};
    // Once something has to go, the button's 20 and one more spacing must fit as well. Two items
    // need 30 + 40 + 4 + 24 = 98, so 98 shows two and 97 only one. One item needs 30 + 24 = 54, so
    // 53 shows none. The result stays 0 even when the button itself has no room.
    const struct {
        int available;
        int shown;
    } cases[] = {
        {200, 4}, // everything fits
        {132, 4}, // exactly: 30 + 40 + 0 + 50 + 3 × 4
        {131, 3}, // the last one goes and the button takes its place
        {102, 3}, // 30 + 40 + 0 + 2 × 4, then 4 + 20 for the button
        {101, 2}, {98, 2}, {97, 1}, {54, 1}, {53, 0}, {0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(arrangement::fittingCount(widths, c.available, 20, 4), c.shown) << c.available;
    EXPECT_EQ(arrangement::fittingCount({}, 0, 20, 4), 0);
}

TEST_F(VKLToolbarArrangementTest, EveryAllowedItemHasAName)
{
    // The loop walks the allowed list itself, so an item added there whose display name is still
    // its prefixed identifier fails here, and the message says which one.
    for (const QString& identifier : ids::allowed())
        EXPECT_FALSE(arrangement::displayName(identifier).startsWith(prefix))
            << identifier.toStdString();
    EXPECT_EQ(arrangement::displayName(ids::layouts()), "Layout");
    EXPECT_EQ(arrangement::displayName(ids::flexibleSpace()), "Flexible Space");
}

} // namespace
