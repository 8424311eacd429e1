#pragma once

#include <QString>
#include <exception>

// A failure to hand files to an application: a code and the system's description of it.
struct VKLOpenFileError {
    // The application does not claim the file's type.
    static constexpr int unsupportedFileType = -10820;

    int code = 0;
    QString description;
};

// The text an alert shows for the failure: a fixed, translated sentence for an unsupported
// file type, else the error's own description.
QString openFileErrorMessage(const VKLOpenFileError& error);
// The same for any thrown error: a VKLOpenFileError as above, a std::exception by its what().
QString throwOpenFileError(std::exception_ptr error);
