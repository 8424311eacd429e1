/*
 * Works out the title of a desktop action, whether it may be offered for a set of files, and
 * whether two records say the same. All three answers come from the record's own fields.
 */
#include "VKLAppIndexServiceItem.h"

namespace {

std::optional<QString> lastPiece(const QString& text)
{
    const QStringList pieces = text.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return std::nullopt;
    return pieces.last();
}

} // namespace

const QString& VKLAppIndexServiceItem::fileListType()
{
    static const QString type = QStringLiteral("text/uri-list");
    return type;
}

QString VKLAppIndexServiceItem::title() const
{
    if (localName) {
        if (auto piece = lastPiece(*localName))
            return *piece;
    }
    // With the id "editor.desktop/new-window" and no usable local name the title is "new-window";
    // text made of slashes alone has no piece, so the id itself is returned.
    return lastPiece(id).value_or(id);
}

bool VKLAppIndexServiceItem::canHandle(const QSet<VKLFileOpenType>& types) const
{
    const bool filePathContext =
        requiredContext.value(QStringLiteral("NSTextContent")) == QLatin1String("FilePath");
    const bool takesFileList = sendTypes.contains(fileListType());
    for (const VKLFileOpenType& type : types) {
        if (!type.uti)
            continue;
        // With both marks the type is accepted unseen, with neither it is refused, and with just
        // one it must match one of sendFileTypes.
        if (filePathContext && takesFileList)
            continue;
        if (!filePathContext && !takesFileList)
            return false;
        const bool accepted =
            std::any_of(sendFileTypes.cbegin(), sendFileTypes.cend(),
                        [&](const QString& sent) { return declaredTypeMatches(sent, *type.uti); });
        if (!accepted)
            return false;
    }
    return true;
}

// The link to the application is left out: it is not part of the content.
bool VKLAppIndexServiceItem::sameContent(const VKLAppIndexServiceItem& other) const
{
    return id == other.id && keyEquivalent == other.keyEquivalent &&
           keyEquivalents == other.keyEquivalents && localName == other.localName &&
           message == other.message && portName == other.portName &&
           requiredContext == other.requiredContext && sendFileTypes == other.sendFileTypes &&
           sendTypes == other.sendTypes;
}
