/*
 * Tests the records of the application index, from single type matches up to the cache file.
 * Helpers fill in plain data, VKLAppIndexData::make turns it into a shared record whose Services
 * point back to it, and the cache keeps such records in a list that it encodes to bytes and
 * decodes again. The later tests use encode() output as their starting point and compare what
 * comes back, or damage the bytes and expect a refusal. Only the tests that look for an entry file
 * or save the cache touch the disk.
 */
#include "Launcher/VKLAppIndexDataCache.h"
#include "Platform/Files/DeferredSync.h"
#include "Support/TarnixTest.h"

#include <QTest>
#include <atomic>

using tarnix::test::TarnixTest;

namespace {

// The title and the send type are the same for each action, so tests tell Services apart by id and
// by the file types passed in. An empty type list stands for a Service without a limit on types.
VKLAppIndexServiceItem action(const QString& id, const QStringList& types)
{
    VKLAppIndexServiceItem service;
    service.id = id;
    service.localName = QStringLiteral("Edit");
    service.sendFileTypes = types;
    service.sendTypes = {VKLAppIndexServiceItem::fileListType()};
    return service;
}

// File name, identifier and name stay the same whatever the path is, so records made here differ
// only in path and types unless a test changes more.
VKLAppIndexData application(const QString& path, const QStringList& types)
{
    VKLAppIndexData app;
    app.path = path;
    app.filename = QStringLiteral("viewer.desktop");
    app.identifier = QStringLiteral("viewer.desktop");
    app.name = QStringLiteral("Viewer");
    app.utis = types;
    return app;
}

QSet<VKLFileOpenType> typed(const QStringList& types)
{
    return VKLFileOpenType::forMimeTypes(types);
}

} // namespace

class VKLAppIndexRecordsTest : public TarnixTest {
protected:
    // The file only has to exist, because canOpen() looks for it at the record's path. Its content
    // is not parsed here; the record's values come from application().
    QString entryFile()
    {
        const QString file = path(QStringLiteral("viewer.desktop"));
        writeFile(file, "[Desktop Entry]\n");
        return file;
    }
};

TEST_F(VKLAppIndexRecordsTest, DeclaredTypesMatchByNameTableWildcardAndInheritance)
{
    // The declared type comes from the entry, the actual one from the file, and swapping them
    // changes the answer. Steps do not add up: application/octet-stream takes text/plain, and
    // text/plain takes text/html, yet application/octet-stream does not take text/html.
    struct Case {
        const char* declared;
        const char* actual;
        bool matches;
    } cases[] = {
        {"text/plain", "text/plain", true},
        {"image/*", "image/png", true}, // wildcard
        {"image/*", "text/plain", false},
        {"text/plain", "text/x-csrc", true},                    // a kind of text/plain
        {"text/x-csrc", "text/plain", false},                   // not the other way round
        {"application/octet-stream", "text/plain", true},       // the subtype table
        {"application/octet-stream", "text/html", false},       // one level of the table only
        {"application/octet-stream", "application/pdf", false}, // the root counts for nothing
        {"text/plain", "text/html", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(declaredTypeMatches(c.declared, c.actual), c.matches)
            << c.declared << " for " << c.actual;
}

TEST_F(VKLAppIndexRecordsTest, CanOpenNeedsEveryTypeAndAnExistingEntryFile)
{
    const auto app = VKLAppIndexData::make(application(entryFile(), {"image/*", "text/plain"}));
    // The image matches the wildcard and the C source is a kind of text/plain, so each type finds
    // a declared one. A single type without a match, such as the PDF below, is enough to refuse
    // the whole set.
    EXPECT_TRUE(app->canOpen(typed({"image/png", "text/x-csrc"})));
    EXPECT_FALSE(app->canOpen(typed({"image/png", "application/pdf"})));
    EXPECT_TRUE(app->canOpen(QSet<VKLFileOpenType>()));                   // an empty set
    EXPECT_FALSE(app->canOpen(QSet<VKLFileOpenType>{VKLFileOpenType{}})); // no type at all

    // This path was never written. The refusal of the empty set below shows that the file check
    // does not depend on the types.
    const auto gone = VKLAppIndexData::make(application(path("gone.desktop"), {"image/*"}));
    EXPECT_FALSE(gone->canOpen(typed({"image/png"})));
    EXPECT_FALSE(gone->canOpen(QSet<VKLFileOpenType>()));
}

TEST_F(VKLAppIndexRecordsTest, ServicesApplyToTheirTypesAndKnowTheirApplication)
{
    VKLAppIndexData data = application(entryFile(), {"image/*"});
    data.services.push_back(action("viewer.desktop/edit", {"image/*"}));
    // This Service names no file types and so applies to whatever is selected. Its required
    // context does not keep it out of servicesFor().
    VKLAppIndexServiceItem anything = action("viewer.desktop/any", {});
    anything.requiredContext.insert(QStringLiteral("NSTextContent"), QStringLiteral("FilePath"));
    data.services.push_back(anything);
    const auto app = VKLAppIndexData::make(std::move(data));

    auto ids = [&](const QStringList& types) {
        QStringList result;
        for (const auto& service : app->servicesFor(typed(types)))
            result.append(service->id);
        return result;
    };
    EXPECT_EQ(ids({"image/png"}), QStringList({"viewer.desktop/edit", "viewer.desktop/any"}));
    EXPECT_EQ(ids({"image/png", "text/plain"}), QStringList({"viewer.desktop/any"}));
    EXPECT_EQ(ids({}), QStringList({"viewer.desktop/edit", "viewer.desktop/any"}));
    // The link back is weak, since the record owns its Services and a strong link would keep both
    // alive for ever. It is there once make() has built the shared record.
    EXPECT_EQ(app->services[0].app.lock(), app);
    // A Service held by a menu keeps its application.
    const VKLAppIndexServicePtr held = app->service(0);
    EXPECT_EQ(held->app.lock().get(), app.get());
}

TEST_F(VKLAppIndexRecordsTest, TitlesAndStableSortByTitle)
{
    VKLAppIndexServiceItem item;
    // Without a local name, or with an empty one, the title is the part of the id after the slash.
    // A local name with slashes gives its last part that is not empty, so the slash at the end of
    // Tools/Edit/ does no harm.
    item.id = QStringLiteral("viewer.desktop/new-window");
    EXPECT_EQ(item.title(), "new-window");
    item.localName = QStringLiteral("");
    EXPECT_EQ(item.title(), "new-window");
    item.localName = QStringLiteral("Tools/Edit/");
    EXPECT_EQ(item.title(), "Edit");

    std::vector<VKLAppIndexServicePtr> services;
    // These ids have no slash and serve as titles. Numbers are compared by value: 9 comes before
    // 10, where a comparison by character would put Open 10 first.
    for (const char* name : {"Open 10", "Open 9", "Edit", "Open 9"}) {
        auto service = std::make_shared<VKLAppIndexServiceItem>();
        service->id = QString::fromLatin1(name);
        services.push_back(service);
    }
    // The two items titled Open 9 can only be told apart by pointer, so the second is noted before
    // sorting. A stable sort keeps it behind the first, at index 2.
    const auto secondNine = services[3];
    sortServiceItemsByName(services);
    EXPECT_EQ(services[0]->id, "Edit");
    EXPECT_EQ(services[1]->id, "Open 9");
    EXPECT_EQ(services[2], secondNine);
    EXPECT_EQ(services[3]->id, "Open 10");
}

TEST_F(VKLAppIndexRecordsTest, AddOrReplaceKeepsThePlaceOfTheSamePath)
{
    VKLAppIndexDataCache cache = VKLAppIndexDataCache::empty();
    cache.addOrReplace(VKLAppIndexData::make(application("/a.desktop", {})));
    cache.addOrReplace(VKLAppIndexData::make(application("/b.desktop", {})));
    const auto replacement = VKLAppIndexData::make(application("/a.desktop", {"text/plain"}));
    // Takes slot 0 from the first record with this path instead of going to the end. The next path
    // differs only in case and counts as a new one, so the list ends as the replacement,
    // /b.desktop and /A.desktop.
    cache.addOrReplace(replacement);
    cache.addOrReplace(VKLAppIndexData::make(application("/A.desktop", {})));
    ASSERT_EQ(cache.apps.size(), 3u);
    EXPECT_EQ(cache.apps[0], replacement);
    EXPECT_EQ(cache.apps[2]->path, "/A.desktop");
}

TEST_F(VKLAppIndexRecordsTest, CacheRoundTripAndStrictDecoding)
{
    VKLAppIndexDataCache cache = VKLAppIndexDataCache::empty();
    cache.locale = QStringLiteral("de_DE.UTF-8");
    VKLAppIndexData data = application("/apps/viewer.desktop", {"image/png", "text/plain"});
    // Text the writer must escape or encode: quotes, backslashes, control characters, accents
    // and a character outside the basic plane.
    data.localName = QString::fromUtf8("Betrachter \"Ä\" \\ \t\n\x01 \xF0\x9F\x98\x80");
    data.icon = QStringLiteral("viewer");
    data.metaModifiedTime = 1700000000;
    data.categories = {QStringLiteral("Graphics"), QStringLiteral("Viewer")};
    data.services.push_back(action("viewer.desktop/edit", {"image/png"}));
    // Map keys and values with non-ASCII text must survive the file as well, as must the nested
    // maps of a Service.
    data.services[0].keyEquivalents.insert(QStringLiteral("de"), QStringLiteral("\u00e4"));
    data.services[0].requiredContext.insert(QStringLiteral("NSTextContent"),
                                            QStringLiteral("FilePath"));
    cache.apps.push_back(VKLAppIndexData::make(data));
    VKLAppIndexData hidden = application("/apps/quiet.desktop", {});
    hidden.shown = false;
    cache.apps.push_back(VKLAppIndexData::make(hidden));

    const QByteArray bytes = cache.encode();
    const auto decoded = VKLAppIndexDataCache::decode(bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->version, VKLAppIndexDataCache::formatVersion);
    EXPECT_EQ(decoded->updateTime, cache.updateTime);
    EXPECT_EQ(decoded->locale, cache.locale);
    ASSERT_EQ(decoded->apps.size(), 1u); // a record not shown stays out of the file
    // Compares the content and not the pointers, because decoding builds new records.
    EXPECT_TRUE(decoded->apps[0]->sameContent(*cache.apps[0]));
    EXPECT_EQ(decoded->apps[0]->localName, data.localName);
    // The field was never set, and it must come back as absent rather than as an empty string.
    EXPECT_EQ(decoded->apps[0]->versionShort, std::nullopt);
    EXPECT_EQ(decoded->apps[0]->categories, data.categories);
    // Encoding is repeatable: the decoded cache gives the same bytes although it lacks the hidden
    // record.
    EXPECT_EQ(decoded->encode(), bytes);
    // Decoding has to set the link from each Service to its new record again, or lock() would give
    // null here.
    EXPECT_EQ(decoded->apps[0]->services[0].app.lock(), decoded->apps[0]);

    // A cache without a locale is a case of its own and must not come back with an empty one.
    VKLAppIndexDataCache noLocale = *decoded;
    noLocale.locale.reset();
    EXPECT_EQ(VKLAppIndexDataCache::decode(noLocale.encode())->locale, std::nullopt);
}

// The file lists the records in their order, and a run of records none of which is shown
// leaves no gap.
TEST_F(VKLAppIndexRecordsTest, ManyRecordsAreStoredInTheirOrder)
{
    VKLAppIndexDataCache cache = VKLAppIndexDataCache::empty();
    QStringList stored;
    for (int i = 0; i < 1000; ++i) {
        const QString path = QStringLiteral("/apps/app%1.desktop").arg(i);
        VKLAppIndexData app = application(path, {"text/plain"});
        // Records 100 to 899 are hidden, which leaves 200 of 1000 to store, with a run of 800
        // missing in the middle. Comparing the whole lists finds a lost, repeated or misplaced
        // record.
        app.shown = i < 100 || i >= 900;
        if (app.shown)
            stored.append(path);
        cache.apps.push_back(VKLAppIndexData::make(app));
    }
    const QByteArray bytes = cache.encode();
    const auto decoded = VKLAppIndexDataCache::decode(bytes);
    ASSERT_TRUE(decoded.has_value());
    QStringList paths;
    for (const VKLAppIndexDataPtr& app : decoded->apps)
        paths.append(app->path);
    EXPECT_EQ(paths, stored);
}

TEST_F(VKLAppIndexRecordsTest, ASavedCacheIsFlushedToTheDisk)
{
    // Atomic, so that the hook may run on another thread than the waiting test.
    std::atomic<int> flushes{0};
    platform::DeferredSync::shared().setHook([&flushes] { ++flushes; });
    EXPECT_TRUE(VKLAppIndexDataCache::empty().save(path("data/appindexes.cache")));
    // The flush is deferred: save() may return before it happens, so the test waits up to 5
    // seconds for the count to reach one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return flushes == 1; }, 5000));
    // The hook refers to the local counter, while the shared object outlives this test. Left in
    // place, a later flush would write to a variable that is gone.
    platform::DeferredSync::shared().setHook({});
}

// The file is the user's to damage, and the JSON of earlier versions still lies where it was
// written: any such file reads as no cache, never as part of one and never as a crash (the
// sanitizer build runs this).
TEST_F(VKLAppIndexRecordsTest, DamagedOrOlderCacheFilesReadAsNoCache)
{
    VKLAppIndexDataCache cache = VKLAppIndexDataCache::empty();
    cache.locale = QStringLiteral("de_DE.UTF-8");
    // Both records carry the same types and Services, so the file contains repeated strings and
    // lists as well as single ones.
    for (const char* name : {"/a.desktop", "/b.desktop"}) {
        VKLAppIndexData app = application(QString::fromLatin1(name), {"text/plain", "image/png"});
        app.services.push_back(action("viewer.desktop/edit", {"text/plain", "image/png"}));
        app.services[0].requiredContext.insert("NSTextContent", "FilePath");
        cache.apps.push_back(VKLAppIndexData::make(app));
    }
    const QByteArray bytes = cache.encode();
    ASSERT_TRUE(VKLAppIndexDataCache::decode(bytes));

    const QByteArray olderJson =
        R"({"v":4,"utm":1700000000,"apps":[{"fnm":"v.desktop","nm":"V","id":"v.desktop",)"
        R"("v":"","exts":[],"utis":["text/plain"],"servs":[],"ubiids":[],"path":"/v.desktop",)"
        R"("mmtm":5}]})";
    QByteArray otherVersion = bytes;
    // The magic fills bytes 0 to 7, so index 8 is the first byte of the version.
    otherVersion[8] = char(VKLAppIndexDataCache::formatVersion + 1);
    QByteArray hugeStringCount = bytes;
    // The offset is 20, where the count of strings begins. Four bytes of 0xff make it the largest
    // 32-bit count, which the decoder must refuse instead of reading on or reserving room for it.
    const qsizetype tables = 8 + 4 + 8; // magic, version, time of the scan
    hugeStringCount.replace(tables, 4, QByteArray(4, '\xff'));
    // The file ends with the path's string number in 4 bytes, the modification time in 8 and the
    // categories in 4, so the number starts 16 bytes before the end. The length is given with the
    // new bytes because a C string would end at their first zero.
    QByteArray badNumber = bytes;
    // The last record's path, before its modification time and its categories.
    badNumber.replace(bytes.size() - 4 - 8 - 4, 4, QByteArray("\x00\x00\x00\x7f", 4));
    const struct {
        const char* what;
        QByteArray bytes;
    } refused[] = {
        {"empty", QByteArray()},
        {"JSON of an earlier version", olderJson},
        {"another version", otherVersion},
        {"a count larger than the file", hugeStringCount},
        {"a string number out of range", badNumber},
        {"something after the records", bytes + "x"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(VKLAppIndexDataCache::decode(c.bytes).has_value());
    }
    // Every length of the file cut short, and every byte changed in turn: each reads as a
    // whole or not at all.
    for (qsizetype length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(VKLAppIndexDataCache::decode(bytes.left(length))) << length;
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        // The masks flip the lowest bit, the highest bit and all eight bits. None is zero, so the
        // byte always changes.
        for (const char change : {char(0x01), char(0x80), char(0xff)}) {
            QByteArray damaged = bytes;
            damaged[at] = char(damaged[at] ^ change);
            const auto decoded = VKLAppIndexDataCache::decode(damaged);
            // A changed byte may still give a readable file, for instance with another letter in a
            // name. Then the values may differ, but both records must be there.
            if (decoded) {
                EXPECT_EQ(decoded->apps.size(), 2u) << at;
            }
        }
    }
}

// Lists and their strings that come again share what was read first: each record must still
// get its own values, escaped and non-ASCII items included, and a list that only begins like
// another must not be taken for it.
TEST_F(VKLAppIndexRecordsTest, RepeatedListsDecodeToTheirOwnValues)
{
    // The same list serves the record and its Service, so it comes again within a record as well
    // as between records. The quote and the accent put items into the shared lists that need care
    // when written.
    const auto app = [](const QString& path, const QStringList& utis) {
        VKLAppIndexData data = application(path, utis);
        data.exts = {"a\"b", QString::fromUtf8("é")};
        VKLAppIndexServiceItem service = action("v/e", utis);
        service.keyEquivalents.insert("de", QString::fromUtf8("é"));
        service.sendTypes = {"text/plain"};
        data.services.push_back(service);
        return VKLAppIndexData::make(data);
    };
    VKLAppIndexDataCache cache = VKLAppIndexDataCache::empty();
    // The third list is the start of the first two and is read after them, so a match on the first
    // item alone would give it image/png as well.
    cache.apps = {app("/a.desktop", {"text/plain", "image/png"}),
                  app("/b.desktop", {"text/plain", "image/png"}),
                  app("/c.desktop", {"text/plain"})};
    const QByteArray bytes = cache.encode();
    const auto decoded = VKLAppIndexDataCache::decode(bytes);
    ASSERT_TRUE(decoded && decoded->apps.size() == 3);
    const QStringList both{"text/plain", "image/png"};
    for (const VKLAppIndexDataPtr& record : decoded->apps) {
        SCOPED_TRACE(record->path.toStdString());
        const QStringList expected =
            record->path == "/c.desktop" ? QStringList{"text/plain"} : both;
        EXPECT_EQ(record->utis, expected);
        EXPECT_EQ(record->services[0].sendFileTypes, expected);
        // Equal to the third record's own types, but in another field: sharing must not mix up the
        // two.
        EXPECT_EQ(record->services[0].sendTypes, QStringList{"text/plain"});
        EXPECT_EQ(record->exts, (QStringList{"a\"b", QString::fromUtf8("é")}));
        EXPECT_EQ(record->services[0].keyEquivalents.value("de"), QString::fromUtf8("é"));
    }
    // A copy changed later leaves the records alone.
    QStringList changed = decoded->apps[0]->utis;
    // Writing through the index detaches this copy from the implicitly shared Qt list. Both
    // records must keep text/plain, even if they share one list between them.
    changed[0] = QStringLiteral("text/html");
    EXPECT_EQ(decoded->apps[1]->utis, both);
    EXPECT_EQ(decoded->apps[0]->utis, both);
}
