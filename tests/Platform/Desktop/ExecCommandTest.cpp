/*
 * Checks how an Exec line is parsed and expanded into argument lists, one list for each process to
 * start. parse() refuses lines that cannot name a program, and expand() then fills the field codes
 * with files, URLs and the entry's own name, icon and path. Results are compared argument by
 * argument, so that splitting and quoting errors show.
 */
#include "Platform/Desktop/ExecCommand.h"

#include "Platform/Files/FileName.h"
#include "Support/QStringPrinter.h"

#include <gtest/gtest.h>
#include <vector>

using platform::ExecCommand;

namespace {

// Parses and expands with a fixed name, icon and entry file, which %c, %i and %k turn into
// arguments. A line that does not parse is reported and gives no runs, so the empty optional is
// never dereferenced.
std::vector<QStringList> expand(const QString& exec, const QStringList& paths)
{
    const auto command = ExecCommand::parse(exec);
    EXPECT_TRUE(command.has_value()) << qPrintable(exec);
    if (!command)
        return {};
    return command->expand(paths, {"Viewer", "viewer-icon", "/apps/viewer.desktop"});
}

} // namespace

TEST(ExecCommandTest, ExpandsFieldCodesIntoArgumentLists)
{
    const QString spaced = "/home/u/My Files/a b.txt";
    const QString nasty = R"(/tmp/it's "quoted" $HOME; rm -rf ~ `x` \n.txt)";
    // Without files %f still gives one run, and a line without a file code gives one run that
    // ignores the files. %i becomes two arguments, while %d, %D, %n, %N, %v and %m vanish without
    // leaving empty ones. An explicit "" is kept as an empty argument, but '' stays two characters
    // because single quotes do not quote here. A % that starts no code, as in "50%", is kept.
    const struct {
        const char* exec;
        QStringList paths;
        std::vector<QStringList> expected;
    } cases[] = {
        {"viewer %F", {"/a", "/b"}, {{"viewer", "/a", "/b"}}},
        {"viewer %F", {}, {{"viewer"}}},
        {"viewer %f", {"/a", "/b"}, {{"viewer", "/a"}, {"viewer", "/b"}}},
        {"viewer %f", {}, {{"viewer"}}},
        {"viewer %U", {spaced}, {{"viewer", "file:///home/u/My%20Files/a%20b.txt"}}},
        {"viewer %u", {"/a", "/b"}, {{"viewer", "file:///a"}, {"viewer", "file:///b"}}},
        {"viewer --open=%f", {"/a"}, {{"viewer", "--open=/a"}}},
        {"viewer %F", {spaced, nasty}, {{"viewer", spaced, nasty}}},
        {"viewer 100%% %F", {"/a"}, {{"viewer", "100%", "/a"}}},
        {"viewer %i %c %k",
         {},
         {{"viewer", "--icon", "viewer-icon", "Viewer", "/apps/viewer.desktop"}}},
        {"viewer %d %D %n %N %v %m %F", {"/a"}, {{"viewer", "/a"}}},
        {"viewer --new-window", {"/a"}, {{"viewer", "--new-window"}}},
        {R"("/opt/My App/bin/viewer" "%f")", {"/a"}, {{"/opt/My App/bin/viewer", "/a"}}},
        {R"(viewer "with \"quotes\" \$dollar \`tick\` \\slash" '')",
         {},
         {{"viewer", R"(with "quotes" $dollar `tick` \slash)", "''"}}},
        {R"(viewer "" %F)", {"/a"}, {{"viewer", "", "/a"}}},
        {"viewer\t-a   -b\n%F", {"/a"}, {{"viewer", "-a", "-b", "/a"}}},
        {"viewer 50% off", {}, {{"viewer", "50%", "off"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exec);
        EXPECT_EQ(expand(QString::fromUtf8(c.exec), c.paths), c.expected);
    }
}

// A name that is not UTF-8 (held with a lone surrogate per byte) stays the same name: as a path
// it is handed on unchanged, as a URL its raw bytes are percent-encoded.
TEST(ExecCommandTest, NamesThatAreNotUtf8KeepTheirBytes)
{
    // The bytes E9 and 80 are not valid UTF-8 where they stand, so an ordinary conversion would
    // replace them and the name would no longer lead to the file.
    const QString odd = platform::decodeFileName(QByteArray("/tmp/caf\xE9 \x80.txt"));
    EXPECT_EQ(expand("viewer %F", {odd}), (std::vector<QStringList>{{"viewer", odd}}));
    EXPECT_EQ(expand("viewer %u", {odd}),
              (std::vector<QStringList>{{"viewer", "file:///tmp/caf%E9%20%80.txt"}}));
    // A code behind a prefix in the same argument encodes the bytes the same way.
    EXPECT_EQ(expand("viewer --url=%U", {odd}),
              (std::vector<QStringList>{{"viewer", "--url=file:///tmp/caf%E9%20%80.txt"}}));
}

TEST(ExecCommandTest, ACodeInsideALongerQuotedArgumentBecomesOneShellWord)
{
    // sh must see the file name as one quoted word, whatever the name holds.
    const auto runs = expand(R"(sh -c "cat %f | less")", {"/tmp/a'b; rm -rf ~"});
    ASSERT_EQ(runs.size(), 1u);
    // The quote in the name closes the shell word, follows as \' and opens the word again, so a'b
    // is written 'a'\''b'. The semicolon and the tilde stay inside the quotes and remain text,
    // while the pipe written in the Exec line keeps its meaning.
    EXPECT_EQ(runs[0], QStringList({"sh", "-c", R"(cat '/tmp/a'\''b; rm -rf ~' | less)"}));
}

TEST(ExecCommandTest, RefusesMalformedLinesAndProgramsMadeOfFieldCodes)
{
    // The program must be fixed text: a field code is refused in its place even when quoted, and
    // so is an empty quoted string.
    for (const char* exec :
         {"", "   ", R"(viewer "unterminated)", "%f", "%F --x", "\"%f\"", "\"\" %f"}) {
        SCOPED_TRACE(exec);
        EXPECT_FALSE(ExecCommand::parse(QString::fromUtf8(exec)).has_value());
    }
    const auto command = ExecCommand::parse(R"("/opt/My App/viewer" --x)");
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(command->program(), "/opt/My App/viewer");
    EXPECT_FALSE(command->takesFiles());
    // URL codes count as taking files too, also behind a prefix in the same argument.
    EXPECT_TRUE(ExecCommand::parse("viewer --file=%u")->takesFiles());
}

// Items that are no local files reach only the URL codes, after the files.
TEST(ExecCommandTest, OtherUrlsGoToUrlCodesOnly)
{
    // The URL is already encoded, and its %20 must come out as it is, not encoded again as %2520.
    const QStringList web{"https://example.org/a%20b"};
    const auto urls = ExecCommand::parse("viewer %U");
    EXPECT_EQ(urls->expand({"/a"}, {}, web),
              (std::vector<QStringList>{{"viewer", "file:///a", "https://example.org/a%20b"}}));
    const auto oneUrl = ExecCommand::parse("viewer %u");
    // A single code starts one process per item, so the web address gets a run of its own after
    // the file's.
    EXPECT_EQ(oneUrl->expand({"/a"}, {}, web),
              (std::vector<QStringList>{{"viewer", "file:///a"},
                                        {"viewer", "https://example.org/a%20b"}}));
    const auto files = ExecCommand::parse("viewer %F");
    // %F can only carry local files, so the address is dropped and the program still starts once
    // without arguments.
    EXPECT_EQ(files->expand({}, {}, web), (std::vector<QStringList>{{"viewer"}}));
}
