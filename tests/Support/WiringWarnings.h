#pragma once

#include <QString>

namespace tarnix::test {

// Qt says at run time, as a warning, that a connection, shortcut or layout was wired wrong; the
// code then just does nothing. These turn such warnings into failures of the running test.
bool isWiringWarning(const QString& text);
// Fails the running test (or the run, between tests) when `text` is a wiring warning.
void failOnWiringWarning(const QString& text);
// Installs a message handler that keeps Qt's usual output and fails on wiring warnings.
void installWiringWatch();

} // namespace tarnix::test
