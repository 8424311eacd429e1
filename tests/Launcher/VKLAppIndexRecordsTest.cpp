#include "Launcher/VKLAppIndexDataCache.h"
#include "Platform/Files/DeferredSync.h"
#include "Support/TarnixTest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <atomic>

using tarnix::test::TarnixTest;

namespace {

VKLAppIndexServiceItem action(const QString& id, const QStringList& types)
{
    VKLAppIndexServiceItem service;
    service.id = id;
    service.localName = QStringLiteral("Edit");
    service.sendFileTypes = types;
    service.sendTypes = {VKLAppIndexServiceItem::fileListType()};
    return service;
}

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
    QString entryFile()
    {
        const QString file = path(QStringLiteral("viewer.desktop"));
        writeFile(file, "[Desktop Entry]\n");
        return file;
    }
};

TEST_F(VKLAppIndexRecordsTest, DeclaredTypesMatchByNameTableWildcardAndInheritance)
{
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
    EXPECT_TRUE(app->canOpen(typed({"image/png", "text/x-csrc"})));
    EXPECT_FALSE(app->canOpen(typed({"image/png", "application/pdf"})));
    EXPECT_TRUE(app->canOpen(QSet<VKLFileOpenType>()));                   // an empty set
    EXPECT_FALSE(app->canOpen(QSet<VKLFileOpenType>{VKLFileOpenType{}})); // no type at all

    const auto gone = VKLAppIndexData::make(application(path("gone.desktop"), {"image/*"}));
    EXPECT_FALSE(gone->canOpen(typed({"image/png"})));
    EXPECT_FALSE(gone->canOpen(QSet<VKLFileOpenType>()));
}

TEST_F(VKLAppIndexRecordsTest, ServicesApplyToTheirTypesAndKnowTheirApplication)
{
    VKLAppIndexData data = application(entryFile(), {"image/*"});
    data.services.push_back(action("viewer.desktop/edit", {"image/*"}));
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
    EXPECT_EQ(app->services[0].app.lock(), app);
    // A Service held by a menu keeps its application.
    const VKLAppIndexServicePtr held = app->service(0);
    EXPECT_EQ(held->app.lock().get(), app.get());
}

TEST_F(VKLAppIndexRecordsTest, TitlesAndStableSortByTitle)
{
    VKLAppIndexServiceItem item;
    item.id = QStringLiteral("viewer.desktop/new-window");
    EXPECT_EQ(item.title(), "new-window");
    item.localName = QStringLiteral("");
    EXPECT_EQ(item.title(), "new-window");
    item.localName = QStringLiteral("Tools/Edit/");
    EXPECT_EQ(item.title(), "Edit");

    std::vector<VKLAppIndexServicePtr> services;
    for (const char* name : {"Open 10", "Open 9", "Edit", "Open 9"}) {
        auto service = std::make_shared<VKLAppIndexServiceItem>();
        service->id = QString::fromLatin1(name);
        services.push_back(service);
    }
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
    data.services.push_back(action("viewer.desktop/edit", {"image/png"}));
    data.services[0].keyEquivalents.insert(QStringLiteral("de"), QStringLiteral("\u00e4"));
    data.services[0].requiredContext.insert(QStringLiteral("NSTextContent"),
                                            QStringLiteral("FilePath"));
    cache.apps.push_back(VKLAppIndexData::make(data));
    VKLAppIndexData hidden = application("/apps/quiet.desktop", {});
    hidden.shown = false;
    cache.apps.push_back(VKLAppIndexData::make(hidden));

    const QByteArray bytes = cache.encode();
    EXPECT_FALSE(bytes.contains('\n'));
    const auto decoded = VKLAppIndexDataCache::decode(bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->version, 4u);
    EXPECT_EQ(decoded->updateTime, cache.updateTime);
    EXPECT_EQ(decoded->locale, cache.locale);
    ASSERT_EQ(decoded->apps.size(), 1u); // a record not shown stays out of the file
    EXPECT_TRUE(decoded->apps[0]->sameContent(*cache.apps[0]));
    EXPECT_EQ(decoded->apps[0]->localName, data.localName);
    EXPECT_EQ(decoded->encode(), bytes);
    EXPECT_EQ(decoded->apps[0]->services[0].app.lock(), decoded->apps[0]);

    QJsonObject top = QJsonDocument::fromJson(bytes).object();
    top.insert("v", 3);
    EXPECT_TRUE(VKLAppIndexDataCache::decode(QJsonDocument(top).toJson()).has_value());
    QJsonObject withoutTime = top;
    withoutTime.remove("utm");
    EXPECT_FALSE(VKLAppIndexDataCache::decode(QJsonDocument(withoutTime).toJson()).has_value());
    QJsonObject wrongType = top;
    QJsonObject app = top.value("apps").toArray().first().toObject();
    app.insert("mmtm", "yesterday");
    wrongType.insert("apps", QJsonArray{app});
    EXPECT_FALSE(VKLAppIndexDataCache::decode(QJsonDocument(wrongType).toJson()).has_value());
    EXPECT_FALSE(VKLAppIndexDataCache::decode(bytes.left(bytes.size() / 2)).has_value());
    EXPECT_FALSE(VKLAppIndexDataCache::decode(QByteArray()).has_value());
}

// Thousands of records are encoded in slices on several threads: the file still lists them in
// order, and a slice of records none of which is shown leaves no gap.
TEST_F(VKLAppIndexRecordsTest, ManyRecordsAreStoredInTheirOrder)
{
    VKLAppIndexDataCache cache = VKLAppIndexDataCache::empty();
    QStringList stored;
    for (int i = 0; i < 1000; ++i) {
        const QString path = QStringLiteral("/apps/app%1.desktop").arg(i);
        VKLAppIndexData app = application(path, {"text/plain"});
        app.shown = i < 100 || i >= 900;
        if (app.shown)
            stored.append(path);
        cache.apps.push_back(VKLAppIndexData::make(app));
    }
    const QByteArray bytes = cache.encode();
    QJsonParseError error;
    QJsonDocument::fromJson(bytes, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError);
    const auto decoded = VKLAppIndexDataCache::decode(bytes);
    ASSERT_TRUE(decoded.has_value());
    QStringList paths;
    for (const VKLAppIndexDataPtr& app : decoded->apps)
        paths.append(app->path);
    EXPECT_EQ(paths, stored);
}

TEST_F(VKLAppIndexRecordsTest, ASavedCacheIsFlushedToTheDisk)
{
    std::atomic<int> flushes{0};
    platform::DeferredSync::shared().setHook([&flushes] { ++flushes; });
    EXPECT_TRUE(VKLAppIndexDataCache::empty().save(path("data/appindexes.cache")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return flushes == 1; }, 5000));
    platform::DeferredSync::shared().setHook({});
}

// The cache is read member by member straight from its bytes; it must take any JSON a reader
// of the document would, and refuse the same.
TEST_F(VKLAppIndexRecordsTest, CacheDecodingReadsAnyJsonAndRefusesWhatIsNot)
{
    const QByteArray service =
        R"({"id":"v.desktop/e","kes":{},"rctx":{"NSTextContent":"FilePath"},"sfts":[],"sts":[]})";
    const auto document = [&](const QByteArray& appMembers, const QByteArray& top = {}) {
        return R"({"v":4,"utm":1700000000)" + top + R"(,"apps":[{"fnm":"v.desktop","nm":"V",)" +
               R"("id":"v.desktop","v":"","exts":[],"utis":["text/plain"],"servs":[)" + service +
               R"(],"ubiids":[],"path":"/v.desktop","mmtm":5)" + appMembers + "}]}";
    };
    const struct {
        const char* name;
        QByteArray bytes;
        bool decodes;
    } cases[] = {
        {"as written", document(""), true},
        {"white space everywhere", " {\n \"v\" : 4 , \"utm\" : 1 , \"apps\" : [ ] }\n\t", true},
        {"unknown members of every kind skipped",
         document(R"(,"new":{"a":[1,2.5e3,true,false,null,{"b":"\"}"}]})", R"(,"x":[[]])"), true},
        {"null optional member", document(R"(,"lcnm":null)"), true},
        {"null required member", document(R"(,"mmtm":null)"), false},
        {"escaped member name", R"({"v":4,"\u0075tm":1,"apps":[]})", true},
        {"escapes and a surrogate pair",
         document(R"(,"lcnm":"a\"\\\/\b\f\n\r\t\u00e4\ud83d\ude00")"), true},
        {"whole number written with an exponent", document(R"(,"mmtm":5e2)"), true},
        {"fraction where an integer belongs", document(R"(,"mmtm":5.5)"), false},
        {"text where a list belongs", document(R"(,"utis":"text/plain")"), false},
        {"number where text belongs", R"({"v":4,"utm":1,"lc":7,"apps":[]})", false},
        {"negative version", R"({"v":-1,"utm":1,"apps":[]})", false},
        {"missing list of applications", R"({"v":4,"utm":1})", false},
        {"something after the document", R"({"v":4,"utm":1,"apps":[]} x)", false},
        {"missing comma", R"({"v":4 "utm":1,"apps":[]})", false},
        {"trailing comma", R"({"v":4,"utm":1,"apps":[],})", false},
        {"bare control character in text", document(",\"lcnm\":\"a\x01\""), false},
        {"broken UTF-8 in text", document(",\"lcnm\":\"a\xC3(\""), false},
        {"unknown escape", document(R"(,"lcnm":"\q")"), false},
        {"cut short", document("").chopped(3), false},
        {"not an object", "[]", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = VKLAppIndexDataCache::decode(c.bytes);
        EXPECT_EQ(decoded.has_value(), c.decodes);
        // The document's own reader agrees on what is JSON at all.
        if (c.decodes)
            EXPECT_FALSE(QJsonDocument::fromJson(c.bytes).isNull());
    }
    const auto escaped =
        VKLAppIndexDataCache::decode(document(R"(,"lcnm":"a\"\\\/\b\f\n\r\t\u00e4\ud83d\ude00")"));
    ASSERT_TRUE(escaped && escaped->apps.size() == 1);
    EXPECT_EQ(escaped->apps[0]->localName,
              QString::fromUtf8("a\"\\/\b\f\n\r\t\xC3\xA4\xF0\x9F\x98\x80"));
    EXPECT_EQ(escaped->apps[0]->services[0].requiredContext.value("NSTextContent"), "FilePath");
    EXPECT_EQ(escaped->apps[0]->metaModifiedTime, 5);
}

// Lists and their strings that come again share what was read first: each record must still
// get its own values, escaped and non-ASCII items included, and a list that only begins like
// another must not be taken for it.
TEST_F(VKLAppIndexRecordsTest, RepeatedListsDecodeToTheirOwnValues)
{
    const auto app = [](const QByteArray& path, const QByteArray& utis) {
        return R"({"fnm":"v.desktop","nm":"V","id":"v.desktop","v":"","exts":["a\"b","é"],)"
               R"("utis":)" +
               utis + R"(,"servs":[{"id":"v/e","kes":{"de":"é"},"rctx":{},"sfts":)" + utis +
               R"(,"sts":["text/plain"]}],"ubiids":[],"path":")" + path + R"(","mmtm":5})";
    };
    const QByteArray bytes = R"({"v":4,"utm":1,"apps":[)" +
                             app("/a.desktop", R"(["text/plain","image/png"])") + "," +
                             app("/b.desktop", R"(["text/plain","image/png"])") + "," +
                             app("/c.desktop", R"(["text/plain"])") + "]}";
    const auto decoded = VKLAppIndexDataCache::decode(bytes);
    ASSERT_TRUE(decoded && decoded->apps.size() == 3);
    const QStringList both{"text/plain", "image/png"};
    for (const VKLAppIndexDataPtr& record : decoded->apps) {
        SCOPED_TRACE(record->path.toStdString());
        const QStringList expected =
            record->path == "/c.desktop" ? QStringList{"text/plain"} : both;
        EXPECT_EQ(record->utis, expected);
        EXPECT_EQ(record->services[0].sendFileTypes, expected);
        EXPECT_EQ(record->services[0].sendTypes, QStringList{"text/plain"});
        EXPECT_EQ(record->exts, (QStringList{"a\"b", QString::fromUtf8("é")}));
        EXPECT_EQ(record->services[0].keyEquivalents.value("de"), QString::fromUtf8("é"));
    }
    // A copy changed later leaves the records alone.
    QStringList changed = decoded->apps[0]->utis;
    changed[0] = QStringLiteral("text/html");
    EXPECT_EQ(decoded->apps[1]->utis, both);
    EXPECT_EQ(decoded->apps[0]->utis, both);
}
