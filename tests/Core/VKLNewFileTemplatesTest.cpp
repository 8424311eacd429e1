/*
 * Follows a new-file name from its template to the finished file: a $date(...) expression is
 * expanded, the result is checked and numbered if taken, and the bytes of a matching template file
 * are copied in. The fixture fixes the clock and the locale, so expanded names are predictable,
 * and gives new files an empty target folder. The first two tests call the date code directly with
 * an explicit moment and locale, and need no fixture.
 */
#include "Core/VKLNewFileTemplates.h"

#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VKLDateExpression.h"
#include "Platform/Files/FileSystem.h"
#include "Support/TarnixTest.h"

#include <QDir>
#include <QTimeZone>
#include <cerrno>

namespace {

// 5 March 2024, 14:07:09 UTC: a Tuesday afternoon.
QDateTime fixedMoment()
{
    return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), QTimeZone::utc());
}

class VKLNewFileTemplatesTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        // Names expanded through the data center take no moment or locale from the caller, so both
        // are fixed here; otherwise the expected names would depend on the day and the machine.
        VKLDateExpression::setClock(fixedMoment);
        VKLDateExpression::setLocale(QStringLiteral("en_US"));
        // Creates the template folder that writeTemplate() writes to.
        VKLDataCenter::shared().start();
        m_folder = path("target");
        makeDir(m_folder);
    }
    void TearDown() override
    {
        // Clock, locale and fault hook are shared by the whole process; left set, they would leak
        // into later tests.
        VKLDateExpression::setClock({});
        VKLDateExpression::setLocale({});
        platform::FileSystem::shared().setFaultHook({});
        TarnixTest::TearDown();
    }
    QStringList folderContents() const
    {
        // Includes hidden entries, so a half-written dot file is noticed as well.
        return QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    void writeTemplate(const QString& name, const QByteArray& bytes)
    {
        writeFile(VKLDataCenter::shared().newfileTemplatePath() + "/" + name, bytes);
    }

    QString m_folder;
};

TEST(VKLDateExpressionTest, PatternsAreRenderedAsIcuDefinesThem)
{
    struct Case {
        const char* locale;
        const char* pattern;
        const char* expected;
    };
    // Text in single quotes is literal, and a doubled quote gives one apostrophe. Week 10 follows
    // the US rule: weeks start on Sunday and the one with January 1 is the first, so it runs from
    // March 3 to 9.
    const Case cases[] = {
        {"en_US", "yyyy-MM-dd HH:mm:ss", "2024-03-05 14:07:09"},
        {"en_US", "MMM d, EEEE, h:mm a", "Mar 5, Tuesday, 2:07 PM"},
        {"en_US", "MMMM yyyy", "March 2024"},
        {"en_US", "h", "2"}, // 12-hour clock without a day period
        {"en_US", "'Week' w, 'o''clock'", "Week 10, o'clock"},
        {"de_DE", "EEEE, d. MMMM yyyy", "Dienstag, 5. März 2024"},
        {"de_DE", "HH:mm", "14:07"},
        {"en_US", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VKLDateExpression::format(c.pattern, fixedMoment(), c.locale), c.expected)
            << c.locale << " " << c.pattern;
}

TEST(VKLDateExpressionTest, OnlyTheFirstClosedExpressionIsExpanded)
{
    // An empty pattern leaves nothing, an expression without its closing parenthesis stays as
    // typed, and the keyword must be lower case. A second expression in the same name is not
    // expanded.
    const std::pair<const char*, const char*> cases[] = {
        {"report-$date(yyyy-MM-dd).txt", "report-2024-03-05.txt"},
        {"$date(yyyy)$date(MM).txt", "2024$date(MM).txt"},
        {"$date().txt", ".txt"},
        {"$date(yyyy.txt", "$date(yyyy.txt"},
        {"$Date(yyyy).txt", "$Date(yyyy).txt"},
        {"a$date(HH(mm)).txt", "a14(07).txt"},
        {"plain.txt", "plain.txt"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(VKLDateExpression::expand(name, fixedMoment(), "en_US"), expected) << name;
}

TEST_F(VKLNewFileTemplatesTest, SecondFileOfTheDayIsNumbered)
{
    const QString name = QStringLiteral("report-$date(yyyy-MM-dd).txt");
    // The call makes the file as well as naming it, so the same call again finds the name taken
    // and puts a 2 before the extension.
    EXPECT_EQ(VKLDataCenter::shared().expandNewfileName(name, m_folder),
              m_folder + "/report-2024-03-05.txt");
    EXPECT_EQ(VKLDataCenter::shared().expandNewfileName(name, m_folder),
              m_folder + "/report-2024-03-05 2.txt");
}

TEST_F(VKLNewFileTemplatesTest, TemplateFileBytesFillTheNewFile)
{
    // The template file bears the unexpanded name, because it is looked up before the date is
    // filled in.
    writeTemplate("Notes $date(yyyy).md", "# Notes\n");
    const auto made = VKLDataCenter::shared().expandNewfileName("Notes $date(yyyy).md", m_folder);
    ASSERT_TRUE(made);
    EXPECT_EQ(*made, m_folder + "/Notes 2024.md");
    QFile file(*made);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "# Notes\n");
    // Without a template file of that name the new file is still made, just empty.
    const auto empty = VKLDataCenter::shared().expandNewfileName("other.md", m_folder);
    ASSERT_TRUE(empty);
    EXPECT_EQ(QFileInfo(*empty).size(), 0);
}

TEST_F(VKLNewFileTemplatesTest, NamesLeavingTheFolderMakeNothing)
{
    writeFile(path("outside.txt"), "secret");
    // The check has to look at the expanded name: "$date(yyyy/MM).txt" becomes "2024/03.txt" and
    // "$date('..')" becomes "..", though neither template is a path outside the folder as written.
    for (const char* name : {"$date(yyyy/MM).txt", "..", "../outside.txt", "$date('..')"}) {
        QString error;
        EXPECT_FALSE(VKLDataCenter::shared().expandNewfileName(name, m_folder, &error)) << name;
        EXPECT_FALSE(error.isEmpty()) << name;
    }
    EXPECT_TRUE(folderContents().isEmpty());
    // Only a plain name has a template file, so nothing outside the folder is ever read.
    EXPECT_FALSE(VKLNewFileTemplates::templateFilePath("../outside.txt"));
    VKLNewFileTemplates::removeTemplateFile("../outside.txt");
    // Removal must ignore such a name too; resolved against the template folder it would point
    // elsewhere.
    EXPECT_TRUE(QFile::exists(path("outside.txt")));
}

TEST_F(VKLNewFileTemplatesTest, CopyFailingMidwayLeavesNoFile)
{
    writeTemplate("big.bin", QByteArray(1024, 'x'));
    // Fails just the write step with "no space left on device" and lets the other steps through,
    // so the copy breaks off after it has begun.
    platform::FileSystem::shared().setFaultHook(
        [](platform::FileSystem::Step step, const QString&) {
            return step == platform::FileSystem::Step::write ? ENOSPC : 0;
        });
    QString error;
    EXPECT_FALSE(VKLDataCenter::shared().expandNewfileName("big.bin", m_folder, &error));
    EXPECT_FALSE(error.isEmpty());
    // The unfinished target must be removed again, or the user would find a truncated file under
    // the chosen name.
    EXPECT_TRUE(folderContents().isEmpty());
}

TEST_F(VKLNewFileTemplatesTest, MenuListsUnexpandedNamesWithTypes)
{
    VKLNewFileTemplates::storeTemplates({"Photo.JPG", ".profile", "a $date(yyyy).txt"});
    const auto items = VKLNewFileTemplates::menuItems();
    // Has to hold before the items are indexed below.
    ASSERT_EQ(items.size(), 3u);
    // The extension is matched without regard to case.
    EXPECT_EQ(items[0].mimeType, "image/jpeg");
    // The leading dot of ".profile" starts no extension, so the type is the generic one.
    EXPECT_EQ(items[1].mimeType, "application/octet-stream");
    EXPECT_EQ(items[2].title, "a $date(yyyy).txt");
    // The tag is the item's position in the stored list, counted from 0, which templateAt() takes
    // to find the name again.
    EXPECT_EQ(items[2].tag, 2);
    EXPECT_EQ(items[2].mimeType, "text/plain");
    // An index beyond the three stored names gives the default file name instead of failing.
    EXPECT_EQ(VKLNewFileTemplates::templateAt(7), VKLConf::untitledFileName());
    VKLNewFileTemplates::storeTemplates({});
    EXPECT_TRUE(VKLNewFileTemplates::menuItems().empty());
}

} // namespace
