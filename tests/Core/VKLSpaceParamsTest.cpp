/*
 * Checks how a list of paths is grouped into requests, each a folder with the items to select in
 * it. One table of cases runs through spaceParamsForPaths on a small tree made under the test's
 * own folder, and the whole list of requests is compared, so order and grouping count as well as
 * content.
 */
#include "Core/VKLSpaceParams.h"

#include "Support/QStringPrinter.h"
#include "Support/TarnixTest.h"

#include <ostream>

using tarnix::test::TarnixTest;

// GoogleTest finds this overload by the argument's type and uses it to print the requests when a
// comparison fails.
void PrintTo(const VKLSpaceParams& request, std::ostream* os)
{
    *os << "{" << request.folder.toStdString() << ", ";
    // An unset selection prints as none and an empty list as [], because the two compare as
    // different and a failure must show which one came back.
    if (request.selections)
        *os << "[" << request.selections->join(", ").toStdString() << "]";
    else
        *os << "none";
    *os << (request.showHidden ? ", hidden}" : "}");
}

class VKLSpaceParamsTest : public TarnixTest {};

// Folders become requests of their own only with the flag (no folder is a package here);
// everything else is selected in its parent, whose request shows hidden files for a hidden item.
TEST_F(VKLSpaceParamsTest, GroupsPathsIntoOneRequestPerFolder)
{
    // The tree is real because the flag has an effect only on paths that exist as folders: with
    // the flag set, dir becomes the request's folder, while the absent gone is selected in its
    // parent r.
    const QString r = path("r");
    makeDir(r + "/dir");
    makeDir(r + "/Tool.APP");
    makeDir(r + "/.config");
    writeFile(r + "/dir/a.txt");
    writeFile(r + "/dir/b.txt");
    writeFile(r + "/.hidden");

    const struct {
        const char* what;
        QStringList paths;
        bool showFolderAsRoot;
        QList<VKLSpaceParams> expected;
    } cases[] = {
        {"folder as root", {r + "/dir"}, true, {{r + "/dir", QStringList(), false}}},
        {"folder selected", {r + "/dir"}, false, {{r, QStringList{r + "/dir"}, false}}},
        {"files share their folder",
         {r + "/dir/a.txt", r + "/dir/b.txt"},
         true,
         {{r + "/dir", QStringList{r + "/dir/a.txt", r + "/dir/b.txt"}, false}}},
        {"hidden file", {r + "/.hidden"}, true, {{r, QStringList{r + "/.hidden"}, true}}},
        {"hidden folder as root", {r + "/.config"}, true, {{r + "/.config", QStringList(), false}}},
        {"no packages", {r + "/Tool.APP"}, true, {{r + "/Tool.APP", QStringList(), false}}},
        {"missing", {r + "/gone"}, true, {{r, QStringList{r + "/gone"}, false}}},
        {"root as root", {"/"}, true, {{"/", QStringList(), false}}},
        {"root selected", {"/"}, false, {{"/", QStringList{"/"}, false}}},
        {"top-level item",
         {"/gone-from-root"},
         false,
         {{"/", QStringList{"/gone-from-root"}, false}}},
        {"a folder drops what it collected as a parent",
         {r + "/dir/a.txt", r + "/dir"},
         true,
         {{r + "/dir", QStringList(), false}}},
        {"requests in order of first appearance",
         {r + "/dir/a.txt", r + "/.hidden", r + "/dir/b.txt"},
         true,
         {{r + "/dir", QStringList{r + "/dir/a.txt", r + "/dir/b.txt"}, false},
          {r, QStringList{r + "/.hidden"}, true}}},
        {"nothing", {}, true, {}},
    };
    // For a.txt, .hidden and b.txt in that order the result is two requests: dir with both text
    // files, then r with .hidden. The later b.txt joins the first request instead of opening a
    // third.
    for (const auto& c : cases)
        EXPECT_EQ(spaceParamsForPaths(c.paths, c.showFolderAsRoot), c.expected) << c.what;
}
