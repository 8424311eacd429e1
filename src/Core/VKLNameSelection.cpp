#include "VKLNameSelection.h"

#include "Extension/PathString.h"
#include "Extension/StringCharacters.h"

qsizetype baseNameSelectionLength(const QString& text, bool isFilename)
{
    if (!isFilename)
        return text.size();
    // The dot before the extension, as lowercasedPathExtension finds it: a "." of its own, not
    // the first character.
    const qsizetype dot = lastCharacterIndex(text, u'.', 0, text.size());
    if (dot <= 0 || dot + 1 >= text.size())
        return text.size();
    if (!mimeTypeOfExtension(text.mid(dot + 1).toLower()))
        return text.size();
    return dot;
}
