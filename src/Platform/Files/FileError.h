#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace platform {

// What went wrong, in the terms callers decide on; errno keeps the detail.
enum class FileErrorCode {
    alreadyExists,
    noSuchItem,
    crossDevice,
    permissionDenied,
    noSpace,
    readOnlyFileSystem,
    notSupported,
    ioError,
    other,
};

// The failure of one file-system call: the code to compare against, the errno the system gave
// (0 when the failure is ours, such as a refused special file) and a readable description that
// names the path.
class FileError : public std::exception {
public:
    FileError(FileErrorCode code, int errnoValue, QString path, QString description);

    // `action` says what failed, paths included ("Could not move “a” to “b”"); the reason
    // for errnoValue is added to it.
    static FileError fromErrno(int errnoValue, const QString& path, const QString& action);
    static FileErrorCode codeForErrno(int errnoValue);

    FileErrorCode code() const { return m_code; }
    int errnoValue() const { return m_errno; }
    const QString& path() const { return m_path; }
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    FileErrorCode m_code;
    int m_errno;
    QString m_path;
    QString m_description;
    QByteArray m_utf8;
};

// The action texts of the descriptions, with the paths in curly quotes.
QString quotedAction(const char* format, const QString& path);
QString quotedAction(const char* format, const QString& path, const QString& otherPath);

} // namespace platform
