#include "VKLSpaceDrop.h"

#include "Core/VKLUtils.h"
#include "Extension/PathString.h"
#include "Platform/Desktop/VKLPasteboardType.h"
#include "Platform/Files/FileName.h"
#include "SpaceView/VKLLinkFile.h"
#include "SpaceView/VKLSpaceContent.h"
#include "SpaceView/VKLSpaceFileOperations.h"

#include <QHash>
#include <QMimeData>

namespace {

// "text/x-moz-url" is a URL and its title on alternate lines; browsers write it as UTF-16.
QString decodeMozUrl(const QByteArray& bytes)
{
    const bool utf16 = bytes.size() >= 2 && bytes.size() % 2 == 0 &&
                       (bytes.startsWith("\xff\xfe") || bytes.at(1) == '\0');
    if (!utf16)
        return QString::fromUtf8(bytes);
    QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    return text;
}

QHash<QString, QString> titlesByUrl(const QMimeData& data)
{
    QHash<QString, QString> titles;
    if (!data.hasFormat(VKLPasteboardType::urlName))
        return titles;
    QStringList lines = decodeMozUrl(data.data(VKLPasteboardType::urlName)).split(u'\n');
    for (QString& line : lines)
        line.remove(u'\r');
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
        titles.insert(QUrl(lines[i]).toString(), lines[i + 1]);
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
        for (auto title = titles.begin(); title != titles.end(); ++title)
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
    if (!target || !target->isEffectiveFolder() || isTagPath(target->path()))
        return false;
    if (dragged && dropsIntoItself(*target, *dragged))
        return false;
    const QString folder = target->listingFolder();
    if (!VKLUtils::canDrop(info, target->path()) || !VKLUtils::canDrop(info, folder))
        return false;
    const bool copy = VKLUtils::dragOperation(info, folder) == Qt::CopyAction;
    const Contents contents = contentsOf(info);
    for (const auto& [url, title] : contents.links)
        VKLLinkFile::write(folder, url, title); // a link that cannot be written is left out
    if (!contents.files.isEmpty())
        VKLSpaceFileOperations::of(m_content)->performFileOperation(target, contents.files, copy);
    return true;
}
