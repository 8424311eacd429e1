/*
 * Has GLib parse the document in memory and keeps only whether that worked.
 */
#include "GLibBookmarkFile.h"

#include <glib.h>

namespace platform {

bool GLibBookmarkFile::reads(const QByteArray& document, QString* error)
{
    GBookmarkFile* bookmarks = g_bookmark_file_new();
    GError* failure = nullptr;
    const bool read = g_bookmark_file_load_from_data(bookmarks, document.constData(),
                                                     gsize(document.size()), &failure);
    // GLib hands over ownership of the error, so it is freed even when the caller wants no
    // message.
    if (failure) {
        if (error)
            *error = QString::fromUtf8(failure->message);
        g_error_free(failure);
    }
    g_bookmark_file_free(bookmarks);
    return read;
}

} // namespace platform
