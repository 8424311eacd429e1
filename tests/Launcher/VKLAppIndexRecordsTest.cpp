#include "Launcher/VKLAppIndexDataCache.h"
#include "Support/TarnixTest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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
