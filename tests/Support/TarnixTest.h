#pragma once

#include "QStringPrinter.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace tarnix::test {

// Every test that touches files, settings or a service derives from this fixture. It gives the
// test its own HOME with the XDG folders inside it, so nothing reaches the real user's files,
// and fresh single instances of every service (settings store, data centre, ...).
//
// The services go and the folder is removed when the fixture itself is destroyed, after the
// derived fixture's members: a view or a queue a test keeps may still be working on a thread
// of its own until its member goes, and must find the services it asks for still there.
class TarnixTest : public ::testing::Test {
protected:
    ~TarnixTest() override;
    void SetUp() override;

    // The temporary folder of this test; home() lies inside it.
    QString root() const;
    QString home() const;
    // root() joined with a relative path.
    QString path(const QString& relative) const;
    // Writes a file (creating its folders); fails the test when it cannot.
    void writeFile(const QString& path, const QByteArray& content = {});
    void makeDir(const QString& path);

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Points HOME and the XDG folders into `base`; used by the fixture and by the test main.
void redirectHomeInto(const QString& base);

} // namespace tarnix::test
