#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class QMimeData;

namespace platform {

// A drop whose source saves the file itself where it is dropped, as archive managers offer
// for what is dragged out of an archive (X's direct save, "XdndDirectSave0"): the source names
// the file on its window, the target answers there with the address to write to and asks for
// the drop's data in that format; the source writes the file and answers "S", or "F" when it
// could not (the target may then take the bytes themselves), or "E" on an error. X11 only;
// called while the drop is delivered, when the source still waits.
class DirectSave {
public:
    DirectSave() = delete;

    static inline const QString format = QStringLiteral("XdndDirectSave0");

    // Whether the program runs on X11, where sources offer it.
    static bool available();
    // Whether the data offers the file only that way: no file or address to take instead.
    static bool offeredBy(const QMimeData& data);
    // The name the drop's source proposed for the file (see fileNameOf); none when there is
    // no source on X11 or it named none.
    static std::optional<QString> proposedName();
    // Has the source write the file at `path` (where nothing is yet); false with the reason
    // when it did not, nothing left at `path` then.
    static bool save(const QMimeData& data, const QString& path, QString* error = nullptr);
    // The name a source proposed, as a name of one file: its last component, none when that
    // is empty, "." or "..".
    static std::optional<QString> fileNameOf(const QByteArray& proposed);
};

} // namespace platform
