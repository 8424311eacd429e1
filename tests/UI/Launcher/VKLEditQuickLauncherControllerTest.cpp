/*
 * Tests the quick launcher editor against a small application index built from desktop files
 * written for each test. The fixture scans that index first; a test then opens an editor in its
 * dialog, works its controls and confirms or cancels. Confirming asks the delegate, which has the
 * editor write its fields into a launcher and answers whether the dialog may close. Most checks
 * therefore look at the filled launcher, the delegate's call count and whether the dialog is still
 * there.
 */
#include "UI/Launcher/VKLEditQuickLauncherController.h"

#include "Launcher/VKLAppManager.h"
#include "Launcher/VKLLauncherChanges.h"
#include "Platform/Runtime/SharedInstance.h"
#include "Platform/XdgFoldersTest.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

using tarnix::test::XdgFoldersTest;

namespace {

// Stands in for the quick-launch page: fills its launcher and answers as told.
class RecordingDelegate : public VKLEditQuickLauncherDelegate {
public:
    bool quickLauncherEditCompleted(VKLEditQuickLauncherController& editor) override
    {
        ++calls;
        // Whether the launcher could be filled is kept apart from the answer, so a test can refuse
        // an editor whose content was fine.
        filled = editor.makeLauncher(*launcher);
        return answer;
    }

    VKLQuickLauncherPtr launcher = std::make_shared<VKLQuickLauncher>();
    bool answer = true;
    bool filled = false;
    int calls = 0;
};

QStringList itemTexts(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

// One pixel is enough, as the test images have a single colour. A missing image gives 0, fully
// transparent black, which equals none of the opaque colours compared with it.
QRgb centre(const QIcon& icon)
{
    const QImage image = icon.pixmap(20, 20).toImage();
    return image.isNull() ? 0 : image.pixel(image.width() / 2, image.height() / 2);
}

} // namespace

// Prepares five applications whose file names sort differently from their display names, so that
// the two orders can be told apart. Two of them have an Edit action and one is marked NoDisplay.
class VKLEditQuickLauncherControllerTest : public XdgFoldersTest {
protected:
    void SetUp() override
    {
        XdgFoldersTest::SetUp();
        const QString apps = vendorShare() + "/applications/";
        const QByteArray actions = "Actions=edit;\n[Desktop Action edit]\nName=Edit\nExec=x %f\n";
        writeFile(apps + "b-zeta.desktop", application("Zeta", actions));
        writeFile(apps + "a-alpha.desktop", application("alpha 10"));
        writeFile(apps + "c-alpha.desktop", application("alpha 9", actions));
        writeFile(apps + "d-zeta.desktop", application("Zeta"));
        writeFile(apps + "e-quiet.desktop", application("Quiet", "NoDisplay=true\n"));
        // The spy has to exist before load() starts, or a signal sent early would be missed and
        // the wait would time out.
        QSignalSpy scans(&VKLLauncherChanges::shared(), &VKLLauncherChanges::appIndexUpdated);
        VKLAppManager::shared().load();
        ASSERT_TRUE(QTest::qWaitFor([&] { return scans.count() > 0; }, 10000));
    }

    // An editor shown in its dialog, as the page presents it.
    VKLEditQuickLauncherController* open(VKLQuickLauncherPtr launcher = nullptr)
    {
        // The delegate and launcher are set before the dialog is presented. A null launcher means
        // adding a new one. m_dialog follows the most recently opened dialog only and turns null
        // when that is deleted.
        auto* editor = new VKLEditQuickLauncherController;
        editor->setDelegate(&m_delegate);
        editor->setApp(std::move(launcher));
        m_dialog = editor->present(&m_window);
        return editor;
    }
    QString imageFile(const QString& name, QColor color)
    {
        QImage image(20, 20, QImage::Format_ARGB32);
        image.fill(color);
        const QString file = path(name);
        EXPECT_TRUE(image.save(file));
        return file;
    }

    QWidget m_window;
    QPointer<QDialog> m_dialog;
    RecordingDelegate m_delegate;
};

TEST_F(VKLEditQuickLauncherControllerTest, AddingListsTheShownApplicationsByName)
{
    auto* editor = open();
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(m_dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(editor->selectedType(), 0);
    // By display name with numbers by value; equal names in the index's order.
    EXPECT_EQ(itemTexts(editor->commandButton()),
              QStringList({"alpha 9", "alpha 10", "Zeta", "Zeta"}));
    EXPECT_EQ(editor->appItems()[2]->command(), vendorShare() + "/applications/b-zeta.desktop");
    EXPECT_EQ(editor->commandButton()->currentIndex(), 0);
    EXPECT_EQ(editor->nameTextField()->text(), "alpha 9");
    EXPECT_TRUE(editor->openFilesTextField()->toPlainText().isEmpty());

    // Every Service of every application, by title, duplicates kept.
    editor->typeButtons()->button(1)->click();
    EXPECT_EQ(itemTexts(editor->commandButton()), QStringList({"Edit", "Edit"}));
    // The titles are equal, so index order decides: b-zeta comes before c-alpha, although the
    // application name "alpha 9" sorts before "Zeta".
    EXPECT_EQ(editor->serviceItems()[0]->command(), "b-zeta.desktop/edit");

    editor->nameTextField()->setText("");
    // Splitting at line breaks gives "/a b ", "", "$selections" and "". The empty lines are
    // dropped, while the space at the end of the first one is kept as part of the path.
    editor->openFilesTextField()->setPlainText("/a b \n\n$selections\n");
    editor->confirmButton()->click();
    ASSERT_TRUE(m_delegate.filled);
    EXPECT_EQ(m_delegate.launcher->type, VKLAppType::service);
    EXPECT_EQ(m_delegate.launcher->cmd, "b-zeta.desktop/edit");
    // An emptied name field gives an empty name, not an absent one: an optional without a value
    // would not compare equal to "".
    EXPECT_EQ(m_delegate.launcher->name, "");
    EXPECT_EQ(m_delegate.launcher->files, QStringList({"/a b ", "$selections"}));
    EXPECT_EQ(m_delegate.launcher->args, QStringList());
    EXPECT_FALSE(m_delegate.launcher->icon.has_value());
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_dialog.isNull(); }));
}

TEST_F(VKLEditQuickLauncherControllerTest, EditingShowsTheLauncherFirstUntilAnotherIsChosen)
{
    auto launcher = std::make_shared<VKLQuickLauncher>();
    // This command is not in the index, so its row can only come from the launcher being edited.
    launcher->cmd = "/opt/tool.desktop";
    launcher->name = "My Tool";
    launcher->files = QStringList{"$selections", "/tmp"};
    launcher->args = QStringList{"-v"};
    // A copy by value, to compare with after the cancel; the editor holds the launcher through a
    // shared pointer.
    const VKLQuickLauncher before = *launcher;
    auto* editor = open(launcher);

    EXPECT_EQ(itemTexts(editor->commandButton()).first(), "My Tool");
    EXPECT_EQ(editor->nameTextField()->text(), "My Tool");
    EXPECT_EQ(editor->openFilesTextField()->toPlainText(), "$selections\n/tmp");
    EXPECT_EQ(editor->argumentsTextField()->toPlainText(), "-v");

    // Changing the type shows the first service, and changing back must bring the launcher's own
    // name and arguments again.
    editor->typeButtons()->button(1)->click();
    EXPECT_EQ(editor->nameTextField()->text(), "Edit");
    editor->typeButtons()->button(0)->click();
    EXPECT_EQ(editor->nameTextField()->text(), "My Tool");
    EXPECT_EQ(editor->argumentsTextField()->toPlainText(), "-v");

    // The edited launcher takes row 0 and moves the others down by one: alpha 9, alpha 10, then
    // Zeta at row 3. The index is set from code, which does not emit QComboBox::activated, so the
    // update is called directly.
    editor->commandButton()->setCurrentIndex(3);
    editor->showSelectedCommand();
    EXPECT_EQ(editor->nameTextField()->text(), "Zeta");
    EXPECT_TRUE(editor->argumentsTextField()->toPlainText().isEmpty());

    // Cancel leaves the launcher as it was and never asks the delegate.
    editor->onCancelClicked();
    EXPECT_EQ(*launcher, before);
    EXPECT_EQ(m_delegate.calls, 0);
}

TEST_F(VKLEditQuickLauncherControllerTest, AServiceLauncherAndEscape)
{
    auto launcher = std::make_shared<VKLQuickLauncher>();
    launcher->type = VKLAppType::service;
    launcher->cmd = "b-zeta.desktop/edit";
    auto* editor = open(launcher);
    EXPECT_EQ(editor->selectedType(), 1);
    // The front entry holds the very launcher passed in, compared by pointer, and not a copy of
    // it.
    EXPECT_EQ(editor->serviceItems().front()->launcher, launcher);
    EXPECT_EQ(editor->nameTextField()->text(), ""); // a launcher without a name

    // The delegate now fills the launcher that is being edited, so reading and writing meet in one
    // object and its command and type must survive.
    m_delegate.launcher = launcher;
    editor->confirmButton()->click();
    EXPECT_EQ(launcher->cmd, "b-zeta.desktop/edit"); // its own entry stayed chosen
    EXPECT_EQ(launcher->type, VKLAppType::service);

    auto* second = open(launcher);
    QTest::keyClick(second->nameTextField(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_dialog.isNull(); }));
}

TEST_F(VKLEditQuickLauncherControllerTest, ReturnAndTabAddLinesInTheLists)
{
    auto* editor = open();
    QTest::keyClicks(editor->argumentsTextField(), "-a");
    QTest::keyClick(editor->argumentsTextField(), Qt::Key_Return);
    QTest::keyClicks(editor->argumentsTextField(), "-b");
    QTest::keyClick(editor->argumentsTextField(), Qt::Key_Tab);
    QTest::keyClicks(editor->argumentsTextField(), "c");
    // Both Return and Tab end a line here: no tab character is inserted, and Return does not
    // confirm the dialog.
    EXPECT_EQ(editor->argumentsTextField()->toPlainText(), "-a\n-b\nc");
    EXPECT_TRUE(m_dialog->isVisible());
}

TEST_F(VKLEditQuickLauncherControllerTest, IconFilesAndTheirFallbacks)
{
    const QString red = imageFile("red.png", Qt::red);
    writeFile(path("not-an-image.png"), "text");
    auto launcher = std::make_shared<VKLQuickLauncher>();
    launcher->cmd = "a-alpha.desktop";
    launcher->icon = red;
    EXPECT_EQ(centre(launcher->iconImage()), QColor(Qt::red).rgba());

    auto* editor = open(launcher);
    EXPECT_EQ(editor->iconFile(), red);
    // A file that cannot be read as an image is turned down, and the icon chosen before stays.
    editor->iconFileChosen(path("not-an-image.png"));
    EXPECT_EQ(editor->iconFile(), red);
    const QString blue = imageFile("blue.png", Qt::blue);
    editor->iconFileChosen(blue);
    EXPECT_EQ(centre(editor->iconButton()->icon()), QColor(Qt::blue).rgba());
    // A chosen icon stays when another command is chosen.
    editor->commandButton()->setCurrentIndex(2);
    editor->showSelectedCommand();
    VKLQuickLauncher made;
    ASSERT_TRUE(editor->makeLauncher(made));
    EXPECT_EQ(made.icon, blue);
    // The refresh button drops it: the command's own icon applies again.
    editor->onRefreshIconClicked();
    // The same target is filled twice: the blue icon from the first call must be cleared, not
    // merely left alone.
    ASSERT_TRUE(editor->makeLauncher(made));
    EXPECT_FALSE(made.icon.has_value());

    // A launcher whose icon file is gone shows its application's icon again.
    QFile::remove(red);
    // The launcher still names the red file, so iconImage() has to notice on this later call that
    // the file is gone.
    EXPECT_NE(centre(launcher->iconImage()), QColor(Qt::red).rgba());
}

TEST_F(VKLEditQuickLauncherControllerTest, ConfirmNeedsADelegateThatAgreesAndACommand)
{
    auto* editor = open();
    // A refusal counts as a call but keeps the dialog open. Without a delegate the click must do
    // nothing: the count stays at 1 and the dialog stays visible.
    m_delegate.answer = false;
    editor->confirmButton()->click();
    EXPECT_EQ(m_delegate.calls, 1);
    EXPECT_TRUE(m_dialog->isVisible());
    editor->setDelegate(nullptr);
    editor->confirmButton()->click();
    EXPECT_EQ(m_delegate.calls, 1);
    EXPECT_TRUE(m_dialog->isVisible());
    m_dialog->close();
}

TEST_F(VKLEditQuickLauncherControllerTest, AnEmptyIndexOffersNothingToConfirm)
{
    // SetUp has already scanned the applications, so the shared index has to be replaced before
    // the editor opens.
    platform::resetSharedInstances(); // a fresh index, its cache never read
    auto* editor = open();
    EXPECT_EQ(editor->commandButton()->count(), 0);
    EXPECT_FALSE(editor->confirmButton()->isEnabled());
    VKLQuickLauncher launcher;
    // With nothing selected, makeLauncher returns false and must leave its target unchanged, as
    // the comparison with a default launcher shows.
    EXPECT_FALSE(editor->makeLauncher(launcher));
    EXPECT_EQ(launcher, VKLQuickLauncher());
}
