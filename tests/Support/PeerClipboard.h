#pragma once

#include <QString>
#include <gtest/gtest.h>

namespace tarnix::test {

enum class PeerOffer { copy, cut };

// Whether the real clipboard offers the file to the desktop's other file managers as a copy or
// a cut, in the format each one reads: GNOME's and MATE's lists, KDE's cut mark beside the plain
// URI list. Each format that differs is named in the failure.
::testing::AssertionResult clipboardOffersToPeers(const QString& file, PeerOffer offer);

} // namespace tarnix::test
