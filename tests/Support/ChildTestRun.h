#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace tarnix::test {

// "Suite.Name" of the running test, for a --gtest_filter of a rerun.
QString currentTestFilter();

// Runs this test executable (or `executable`, a copy of it) again in `child`, prepared with its
// environment and folder, on the running test alone; through `launcher` when one is given (e.g.
// setpriv and its arguments). Takes the child's outcome (failure, skip, pass) as the running
// test's; `what` names the run in the messages.
void runCurrentTestInChild(QProcess& child, const QString& what,
                           const QStringList& launcher = {}, const QString& executable = {});

} // namespace tarnix::test
