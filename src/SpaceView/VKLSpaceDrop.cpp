/*
 * Turns what a drag carries into items in a folder. performDrop settles the target, refuses drops
 * that may not go there, and has contentsOf sort the data into local files and web links. Link
 * titles are gathered from up to three formats into a hash keyed by the URL's string form, so a
 * lookup has to use that same form. Data with neither files nor links may go to the direct save;
 * otherwise an image, the links and the files are handled in that order.
 */
#include "VKLSpaceDrop.h"

#include "Core/DirectSaveDrop.h"
#include "Core/DropRules.h"
#include "Extension/PathString.h"
#include "Platform/Desktop/DirectSave.h"
#include "Platform/Desktop/VKLPasteboardType.h"
#include "Platform/Files/FileName.h"
#include "SpaceView/VKLDroppedImage.h"
#include "SpaceView/VKLLinkFile.h"
#include "SpaceView/VKLSpaceContent.h"
#include "SpaceView/VKLSpaceFileOperations.h"
#include "SpaceView/VKLSymbolicLinkDrop.h"

#include <QHash>
#include <QMimeData>
#include <QRegularExpression>

namespace {

// "text/x-moz-url" is a URL and its title on alternate lines; browsers write it as UTF-16.
QString decodeMozUrl(const QByteArray& bytes)
{
    // An even number of bytes counts as UTF-16 when it starts with the mark FF FE or its second
    // byte is zero, as in 68 00 for a little-endian "h". The size test also keeps at(1) within the
    // data.
    const bool utf16 = bytes.size() >= 2 && bytes.size() % 2 == 0 &&
                       (bytes.startsWith("\xff\xfe") || bytes.at(1) == '\0');
    if (!utf16)
        return QString::fromUtf8(bytes);
    QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    // A mark left in front would become part of the first URL.
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    return text;
}

// Alternate lines of URLs and their titles, as "text/x-moz-url" and "_NETSCAPE_URL" hold them
// (the last title may be missing); a title already known is kept.
void addLineTitles(const QByteArray& bytes, QHash<QString, QString>& titles)
{
    QStringList lines = decodeMozUrl(bytes).split(u'\n');
    for (QString& line : lines)
        line.remove(u'\r');
    // For the lines "urlA", "Title A", "urlB" the loop visits 0 and 2; lines.value(3) is out of
    // range and gives urlB an empty title. A blank URL line, such as the one after a final line
    // break, is skipped together with its title.
    for (qsizetype i = 0; i < lines.size(); i += 2) {
        if (lines[i].trimmed().isEmpty())
            continue;
        const QString url = QUrl(lines[i].trimmed()).toString();
        // An empty title counts as unknown, so a later format can still fill it in.
        if (titles.value(url).isEmpty())
            titles.insert(url, lines.value(i + 1));
    }
}

QString decodeEntities(const QString& html)
{
    static const QRegularExpression entity(
        QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|amp|lt|gt|quot|apos|nbsp);"));
    QString text;
    qsizetype from = 0;
    // `from` is the end of the last match. In "a&amp;b" the loop copies "a", adds "&" and leaves
    // "b" for the tail. Replaced text is not scanned again, so "&amp;lt;" becomes "&lt;" and not
    // "<".
    for (auto matches = entity.globalMatch(html); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        text += QStringView(html).mid(from, match.capturedStart() - from);
        from = match.capturedEnd();
        const QString name = match.captured(1);
        if (name.startsWith(u'#')) {
            const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
            bool ok = false;
            const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            // Zero, surrogates and values beyond 0x10ffff are no characters to insert; such a
            // reference, for example "&#55296;", vanishes from the text.
            if (ok && code > 0 && code <= 0x10ffff && !QChar::isSurrogate(code)) {
                const char32_t character = code;
                text += QString::fromUcs4(&character, 1);
            }
            continue;
        }
        static const QHash<QString, QString> named{{QStringLiteral("amp"), QStringLiteral("&")},
                                                   {QStringLiteral("lt"), QStringLiteral("<")},
                                                   {QStringLiteral("gt"), QStringLiteral(">")},
                                                   {QStringLiteral("quot"), QStringLiteral("\"")},
                                                   {QStringLiteral("apos"), QStringLiteral("'")},
                                                   {QStringLiteral("nbsp"), QStringLiteral(" ")}};
        text += named.value(name);
    }
    text += QStringView(html).mid(from);
    return text;
}

// Chromium sends a dragged link as an <a> element too: its text is the link's title.
void addHtmlTitles(const QString& html, QHash<QString, QString>& titles)
{
    static const QRegularExpression anchor(
        QStringLiteral(
            "<a\\s[^>]*?href\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))[^>]*>(.*?)</a\\s*>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    for (auto matches = anchor.globalMatch(html); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        // Only one of the three quoting forms matches, and the other captures are empty, so
        // joining them gives the address.
        const QString href = match.captured(1) + match.captured(2) + match.captured(3);
        const QString url = QUrl(decodeEntities(href).trimmed()).toString();
        QString text = match.captured(4);
        // Tags go before entities are decoded; the other way round, a title written as "&lt;b&gt;"
        // would turn into a tag and be lost.
        text.remove(tag);
        text = decodeEntities(text).simplified();
        if (titles.value(url).isEmpty())
            titles.insert(url, text);
    }
}

// The titles a browser sends with dragged links, by URL.
QHash<QString, QString> titlesByUrl(const QMimeData& data)
{
    QHash<QString, QString> titles;
    if (data.hasFormat(VKLPasteboardType::urlName))
        addLineTitles(data.data(VKLPasteboardType::urlName), titles);
    if (data.hasFormat(VKLPasteboardType::netscapeUrl))
        addLineTitles(data.data(VKLPasteboardType::netscapeUrl), titles);
    // HTML comes last, so it only supplies titles that the line formats left empty.
    if (data.hasHtml())
        addHtmlTitles(data.html(), titles);
    return titles;
}

// A drop must not put an item into itself or a folder inside it.
bool dropsIntoItself(const VKLFileEntry& target, const std::vector<VKLFileEntryPtr>& dragged)
{
    for (const VKLFileEntryPtr& entry : dragged) {
        if (target.matchesPath(entry->path()) || target.liesInFolder(entry->path(), true))
            return true;
    }
    return false;
}

} // namespace

VKLSpaceDrop::VKLSpaceDrop(VKLSpaceContent& content)
    : m_content(content)
{}

VKLSpaceDrop::Contents VKLSpaceDrop::contentsOf(const VKLDraggingInfo& info)
{
    Contents contents;
    if (!info.data)
        return contents;
    const QHash<QString, QString> titles = titlesByUrl(*info.data);
    QList<QUrl> urls = info.data->urls();
    if (urls.isEmpty()) {
        // Without a list of URLs the line formats name them; an <a> element alone is no drag
        // of a link.
        QHash<QString, QString> named;
        for (const QString& format : {VKLPasteboardType::urlName, VKLPasteboardType::netscapeUrl})
            if (info.data->hasFormat(format))
                addLineTitles(info.data->data(format), named);
        // A URL named by both formats is one key and gives one link. The hash has no defined
        // order, so neither have these links.
        for (auto title = named.begin(); title != named.end(); ++title)
            urls.append(QUrl(title.key()));
    }
    for (const QUrl& url : urls) {
        if (!url.isValid() || url.isRelative())
            continue;
        if (url.isLocalFile())
            contents.files.append(platform::pathFromFileUrl(url));
        else
            contents.links.append({url, titles.value(url.toString())});
    }
    return contents;
}

bool VKLSpaceDrop::performDrop(const VKLDraggingInfo& info,
                               const std::vector<VKLFileEntryPtr>* dragged,
                               const VKLFileEntryPtr& targetItem)
{
    const VKLFileEntryPtr target = targetItem ? targetItem : m_content.root();
    if (!target || !target->isEffectiveFolder() || isGatheredPlacePath(target->path()))
        return false;
    if (dragged && dropsIntoItself(*target, *dragged))
        return false;
    // The listing folder can differ from the target's own path, as for a link to a folder, so both
    // must accept the drop.
    const QString folder = target->listingFolder();
    if (!canDropOnFolder(info, target->path()) || !canDropOnFolder(info, folder))
        return false;
    const Qt::DropAction operation = dropActionFor(info, folder);
    const Contents contents = contentsOf(info);
    if (contents.files.isEmpty() && contents.links.isEmpty() &&
        platform::DirectSave::offeredBy(*info.data))
        return saveDroppedDirectly(*info.data, folder);
    // An image dragged out of a page is the picture the user sees, not a link to its address.
    const auto image = VKLDroppedImage::of(*info.data, contents.links.value(0).first);
    if (image)
        image->write(folder);
    // The link the image came from is skipped, or the drop would leave a link file beside the
    // picture.
    for (const auto& [url, title] : contents.links) {
        if (!image || url != image->source)
            VKLLinkFile::write(folder, url, title); // a link that cannot be written is left out
    }
    if (contents.files.isEmpty())
        return true;
    // Any action other than link or copy is a move. The target entry is passed rather than
    // `folder`, since performFileOperation works out the listing folder itself.
    if (operation == Qt::LinkAction)
        VKLSymbolicLinkDrop::make(folder, contents.files);
    else
        VKLSpaceFileOperations::of(m_content)->performFileOperation(target, contents.files,
                                                                    operation == Qt::CopyAction);
    return true;
}
