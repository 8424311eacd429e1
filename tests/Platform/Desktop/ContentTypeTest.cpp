#include "Platform/Desktop/ContentType.h"

#include "Platform/Files/FileName.h"
#include "Support/TarnixTest.h"
#include "Support/Unprivileged.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>

using platform::ContentType;

namespace {

class ContentTypeTest : public tarnix::test::TarnixTest {
protected:
    void writePicture(const QString& file)
    {
        makeDir(file.section('/', 0, -2));
        QImage pixels(6, 4, QImage::Format_RGB32);
        pixels.fill(Qt::red);
        ASSERT_TRUE(pixels.save(file, "PNG"));
    }
    QByteArray readFile(const QString& file)
    {
        QFile source(file);
        EXPECT_TRUE(source.open(QIODevice::ReadOnly)) << file.toStdString();
        return source.readAll();
    }
};

// What GIO says of the file, as the desktop's file managers show it.
QString gioType(const QString& path)
{
    QProcess gio;
    gio.start("gio", {"info", "-a", "standard::content-type", path});
    if (!gio.waitForFinished(10000))
        return "(gio did not answer)";
    const QString answer = QString::fromUtf8(gio.readAllStandardOutput());
    const QString mark = "standard::content-type: ";
    const qsizetype at = answer.indexOf(mark);
    return at < 0 ? QString() : answer.mid(at + mark.size()).section('\n', 0, 0).trimmed();
}

} // namespace

// The type by name where the name tells it, else by the first bytes, checked against GIO for a
// table of files as a file manager meets them.
TEST_F(ContentTypeTest, TheTypeIsTheOneGioFinds)
{
    ASSERT_FALSE(QStandardPaths::findExecutable("gio").isEmpty())
        << "gio is missing: scripts/setup installs it (libglib2.0-bin)";
    writePicture(path("t/picture"));
    writeFile(path("t/run"), "#!/bin/sh\necho hi\n");
    writeFile(path("t/notes"), "hello world\nsecond line\n");
    writeFile(path("t/passwd"), readFile("/etc/passwd"));
    writeFile(path("t/elf"), readFile("/bin/true"));
    QByteArray bytes;
    for (int value = 0; value < 256; ++value)
        bytes.append(char(value));
    writeFile(path("t/blob"), bytes);
    writeFile(path("t/empty"));
    writeFile(path("t/page"), "<!DOCTYPE html><html><body>x</body></html>\n");
    writeFile(path("t/data.xyz"), "plain text here\n");
    // Two types claim ".ts": the content chooses.
    writeFile(path("t/clip.ts"),
              "<?xml version=\"1.0\"?>\n<!DOCTYPE TS><TS version=\"2.1\"></TS>\n");
    // A name that tells its type is believed; nothing is read.
    writeFile(path("t/fake.png"), "not a picture\n");
    ASSERT_EQ(::symlink("picture", platform::encodeFileName(path("t/shortcut")).constData()), 0);
    ASSERT_EQ(::mkfifo(platform::encodeFileName(path("t/pipe")).constData(), 0600), 0);

    const struct {
        const char* name;
        const char* type;
    } cases[] = {
        {"picture", "image/png"},
        {"run", "application/x-shellscript"},
        {"notes", "text/plain"},
        {"passwd", "text/plain"},
        {"elf", "application/x-executable"},
        {"blob", "application/octet-stream"},
        {"empty", "text/plain"},
        {"page", "text/html"},
        {"data.xyz", "text/plain"},
        {"clip.ts", "text/vnd.trolltech.linguist"},
        {"fake.png", "image/png"},
        {"shortcut", "image/png"},
        {"pipe", "inode/fifo"}, // never opened: opening a FIFO would wait for a writer
    };
    for (const auto& c : cases) {
        const QString file = path(QString("t/") + c.name);
        EXPECT_EQ(ContentType::ofFile(file).name(), c.type) << c.name;
        EXPECT_EQ(gioType(file), c.type) << c.name << " (gio)";
    }
}

// Devices, sockets and files that cannot be read are never read and report nothing; the
// kernel's files that claim to be empty are not read either.
TEST_F(ContentTypeTest, ItemsThatAreNotReadKeepTheTypeOfTheirKindOrName)
{
    EXPECT_EQ(ContentType::ofFile("/dev/zero").name(), "inode/chardevice");
    EXPECT_EQ(ContentType::ofFile("/dev/null").name(), "inode/chardevice");
    EXPECT_EQ(ContentType::ofFile("/proc/self/status").name(), "text/plain");
    EXPECT_EQ(ContentType::ofFile(path("missing")).name(), "application/octet-stream");
    EXPECT_EQ(ContentType::ofFile(path("missing.pdf")).name(), "application/pdf");
    EXPECT_EQ(ContentType::ofFile(QString("/tmp/a") + QChar(0) + "b").name(),
              "application/octet-stream");
    writePicture(path("t/picture"));
    EXPECT_EQ(ContentType::ofFile(path("t/picture"), "picture.txt").name(), "text/plain");
    EXPECT_EQ(ContentType::ofFile(path("t/picture"), "other").name(), "image/png");
}

TEST_F(ContentTypeTest, AFileInAFolderThatCannotBeReadHasTheTypeOfItsName)
{
    if (tarnix::test::rerunUnprivileged())
        return;
    writePicture(path("closed/picture"));
    writePicture(path("closed/picture.png"));
    ASSERT_TRUE(QFile::setPermissions(path("closed"), QFileDevice::WriteOwner));
    EXPECT_EQ(ContentType::ofFile(path("closed/picture")).name(), "application/octet-stream");
    EXPECT_EQ(ContentType::ofFile(path("closed/picture.png")).name(), "image/png");
    // Readable folder, unreadable file: the same.
    ASSERT_TRUE(QFile::setPermissions(
        path("closed"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    ASSERT_TRUE(QFile::setPermissions(path("closed/picture"), QFileDevice::WriteOwner));
    EXPECT_EQ(ContentType::ofFile(path("closed/picture")).name(), "application/octet-stream");
}
