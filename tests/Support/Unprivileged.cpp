/*
 * Gets work done as "nobody" when the process is root, in two ways. `askUnprivileged` forks and
 * carries a yes or no back in the exit status; `rerunUnprivileged` starts the whole test again
 * through setpriv, in a folder given to that user. The second uses the first to learn whether the
 * user can execute the test program where it lies.
 */
#include "Unprivileged.h"

#include "ChildTestRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <grp.h>
#include <gtest/gtest.h>
#include <optional>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarnix::test {

namespace {

constexpr char kRerunVariable[] = "TARNIX_TEST_UNPRIVILEGED_RERUN";

struct Account {
    uid_t uid;
    gid_t gid;
};

std::optional<Account> unprivilegedAccount()
{
    const passwd* user = ::getpwnam("nobody");
    if (!user)
        return std::nullopt;
    const group* nogroup = ::getgrnam("nogroup");
    // Falls back to the user's own primary group on systems without a "nogroup" group.
    return Account{user->pw_uid, nogroup ? nogroup->gr_gid : user->pw_gid};
}

// This test executable, or a copy of it in the child's folder when the unprivileged user cannot
// reach it where it was built (a checkout inside root's own home, say).
QString reachableExecutable(const Account& account, const QString& tempFolder)
{
    const QString executable = QCoreApplication::applicationFilePath();
    const QByteArray native = QFile::encodeName(executable);
    // Comparing with `true` makes an empty answer count as "not reachable", so the executable is
    // copied in that case too.
    if (askUnprivileged([&] { return ::access(native.constData(), X_OK) == 0; }) == true)
        return executable;
    const QString copy = tempFolder + QStringLiteral("/test-executable");
    QFile::copy(executable, copy);
    const QByteArray copyNative = QFile::encodeName(copy);
    // The copy was made by root, so it needs a new owner; mode 0700 then lets that owner run it.
    if (::chown(copyNative.constData(), account.uid, account.gid) != 0 ||
        ::chmod(copyNative.constData(), 0700) != 0)
        ADD_FAILURE() << "the test executable could not be given to the unprivileged user";
    return copy;
}

// Runs the test in the child and reports what became of it.
void runChild(const Account& account, const QString& tempFolder, const QString& executable)
{
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty()) {
        ADD_FAILURE() << "setpriv is missing: the test cannot run as an ordinary user";
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Marks the child, so that `rerunUnprivileged()` returns false there and the test body runs
    // instead of starting another child.
    environment.insert(QString::fromLatin1(kRerunVariable), QStringLiteral("1"));
    environment.insert(QStringLiteral("TMPDIR"), tempFolder);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(tempFolder);
    runCurrentTestInChild(child, QStringLiteral("unprivileged run"),
                          {setpriv, QStringLiteral("--reuid=%1").arg(account.uid),
                           QStringLiteral("--regid=%1").arg(account.gid),
                           QStringLiteral("--clear-groups"), QStringLiteral("--")},
                          executable);
}

} // namespace

std::optional<bool> askUnprivileged(const std::function<bool()>& check)
{
    const auto account = unprivilegedAccount();
    if (::geteuid() != 0 || !account)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        // The order matters: once the user id is given up, the process may no longer change its
        // groups. `_exit` skips the exit handlers and stdio buffers copied from the parent, which
        // would otherwise run or be written twice.
        if (::setgroups(0, nullptr) != 0 ||
            ::setresgid(account->gid, account->gid, account->gid) != 0 ||
            ::setresuid(account->uid, account->uid, account->uid) != 0)
            ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    // Exit 0 means yes and 1 means no. Status 2 (the switch of user failed) or death by a signal
    // gives no answer, rather than a false "no".
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

bool isUnprivilegedRerun()
{
    return qEnvironmentVariableIsSet(kRerunVariable);
}

bool rerunUnprivileged()
{
    if (::geteuid() != 0 || isUnprivilegedRerun())
        return false;
    const auto account = unprivilegedAccount();
    if (!account) {
        ADD_FAILURE() << "there is no user \"nobody\" to run the test as";
        // True even after a failure, so the caller returns and its body never runs as root.
        return true;
    }
    // Owned by this scope, so the folder and any copied executable in it are removed on return.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tarnix-unprivileged-XXXXXX"));
    if (!folder.isValid() ||
        ::chown(QFile::encodeName(folder.path()).constData(), account->uid, account->gid) != 0) {
        ADD_FAILURE() << "no folder could be given to the unprivileged user";
        return true;
    }
    runChild(*account, folder.path(), reachableExecutable(*account, folder.path()));
    return true;
}

} // namespace tarnix::test
