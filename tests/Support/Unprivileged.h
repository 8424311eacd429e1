#pragma once

#include <functional>
#include <optional>

namespace tarnix::test {

// Permission tests mean nothing as root, who may read and write everywhere, and CI runs as
// root. A test that needs an ordinary user starts with
//
//     if (tarnix::test::rerunUnprivileged())
//         return;
//
// As root, this runs the same test again in a child process of the same executable as
// "nobody" (setpriv, no supplementary groups), with a temporary folder that user owns, and
// takes the child's outcome (failure, skip) as this test's; it then returns true. As an
// ordinary user, and in that child, it returns false and the test runs here.
bool rerunUnprivileged();

// As root: the answer of `check` run in a forked child as "nobody" (no supplementary groups);
// none when not root or when the child could not become that user. The child should only make
// system calls, on paths that user can reach.
std::optional<bool> askUnprivileged(const std::function<bool()>& check);

// Whether this process is the unprivileged child of rerunUnprivileged().
bool isUnprivilegedRerun();

} // namespace tarnix::test
