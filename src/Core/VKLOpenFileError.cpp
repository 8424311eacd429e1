/*
 * Turns a failure to open files into the text shown to the user, whether it comes as the program's
 * own error value or as some other exception.
 */
#include "VKLOpenFileError.h"

#include <QCoreApplication>
#include <stdexcept>

namespace {
QString unknownError()
{
    return QCoreApplication::translate("VKLOpenFileError", "Unknown error.");
}
} // namespace

QString openFileErrorMessage(const VKLOpenFileError& error)
{
    if (error.code == VKLOpenFileError::unsupportedFileType)
        return QCoreApplication::translate("VKLOpenFileError",
                                           "Application does not support this type of file.");
    return error.description;
}

QString throwOpenFileError(std::exception_ptr error)
{
    // rethrow_exception must not be given a null pointer, so that case is answered first.
    if (!error)
        return unknownError();
    try {
        // The type behind an exception_ptr is found by throwing it again and catching it.
        std::rethrow_exception(error);
    } catch (const VKLOpenFileError& openError) {
        return openFileErrorMessage(openError);
    } catch (const std::exception& other) {
        return QString::fromLocal8Bit(other.what());
    } catch (...) {
        return unknownError();
    }
}
