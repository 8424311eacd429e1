#pragma once

#include <QString>
#include <optional>

// How a workspace's name becomes the name of its file and back. The name is percent-encoded:
// ASCII letters and digits and - . _ ~ ! $ & ' ( ) * + , ; = : [ ] stay as they are, every
// other character is written as its UTF-8 bytes, each as "%" and two upper-case hexadecimal
// digits; a leading "." is encoded as well (as %2E), so that no workspace file is hidden.
// ".tn" is appended.
class VKLSpaceFileName {
public:
    VKLSpaceFileName() = delete;

    static const QString& extension(); // ".tn"

    // The file name of the workspace; absent for a name that is not valid text (a lone
    // surrogate has no UTF-8 form).
    static std::optional<QString> fileName(const QString& name);
    // The workspace whose file this is: absent unless the file name ends in ".tn" and is
    // exactly what fileName() makes of some name. So every listed name leads back to the very
    // file it was read from, and a hand-made file that does not decode is never taken for
    // another workspace.
    static std::optional<QString> spaceName(const QString& fileName);
};
