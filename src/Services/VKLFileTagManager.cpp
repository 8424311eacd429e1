/*
 * Keeps the table from tag name to label index in memory, filled from a JSON file, and answers
 * colour, sorting and dot image questions from it. start() loads the table, draws the dots and
 * then watches the file; a change on disk and a successful rememberTags both go through
 * reloadTags, which swaps the whole table under m_mutex. Table readers take the same lock, while
 * m_stamp and m_icons have none and stay on the main thread. A label index points into the fill
 * colours, ring colours, names and images alike, so those four must keep the same order.
 */
#include "VKLFileTagManager.h"

#include "Core/VKLFileChanges.h"
#include "Extension/PathString.h"
#include "Model/TagLookup.h"
#include "Platform/Files/FileName.h"
#include "Platform/Runtime/Collation.h"
#include "Platform/Runtime/Logging.h"
#include "Platform/Runtime/SharedInstance.h"
#include "Platform/Runtime/StandardLocations.h"
#include "VKLTagFileParser.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace {

QString inConfigFolder(const QString& name)
{
    return platform::configFolder() + QLatin1Char('/') + name;
}

// The model's view of the tags, answered by the shared store.
class StoreTagLookup : public TagLookup {
public:
    // A tag stored without a colour still counts as known, because only its presence in the table
    // matters here.
    bool isKnownTag(const QString& name) const override
    {
        return VKLFileTagManager::shared().tagColorIndexes().contains(name);
    }
    std::optional<QColor> tagColor(const QString& name) const override
    {
        return VKLFileTagManager::shared().color(name);
    }
};

const StoreTagLookup storeTagLookup;

} // namespace

VKLFileTagManager::VKLFileTagManager()
    : m_file(inConfigFolder(QStringLiteral("tags.json")))
    , m_favoriteTags(
          std::make_unique<VKLFavoriteTags>(inConfigFolder(QStringLiteral("favorite_tags.json"))))
{
    // The lookup object has static storage, so the installed pointer outlives this manager; its
    // answers come from shared(), whichever manager installed it.
    TagLookup::install(&storeTagLookup);
}

VKLFileTagManager::~VKLFileTagManager() = default;

VKLFileTagManager& VKLFileTagManager::shared()
{
    static platform::SharedInstance<VKLFileTagManager> instance;
    return instance.get();
}

void VKLFileTagManager::start()
{
    reloadTags();
    // The images depend on the label index alone, so later reloads need not redraw them.
    m_icons = drawIcons();
    m_file.watch([this] { reloadTags(); });
}

void VKLFileTagManager::reloadTags()
{
    m_favoriteTags->reload();
    // The stamp is taken before the file is read. If the file changes in between, the older stamp
    // is kept and the next call reads again instead of missing the change.
    const quint64 stamp = m_file.changeStamp();
    if (stamp == m_stamp && !tagColorIndexes().isEmpty())
        return;
    m_stamp = stamp;
    // The table is replaced once, so a reader on another thread sees either the old or the
    // new table; a failed read leaves it empty.
    const VKLTagFile::Contents contents = m_file.read();
    std::optional<QHash<QString, qint64>> indexes;
    // Only a missing file brings the built-in colour tags; a file that is there but cannot be read
    // or parsed does not.
    if (contents.status == VKLTagFile::ReadStatus::missing)
        indexes = defaultColorIndexes();
    else if (contents.status == VKLTagFile::ReadStatus::ok)
        indexes = VKLTagFileParser::parseTagColorIndexes(contents.bytes);
    // The table is emptied without an announcement, and being empty it makes the next call read
    // again even when the stamp is the same.
    if (!indexes) {
        setTagColorIndexes({});
        return;
    }
    setTagColorIndexes(std::move(*indexes));
    // Sent after the new table is in place and m_mutex is released, so a slot called directly can
    // read the table without a deadlock.
    Q_EMIT VKLFileChanges::shared().tagListChanged();
}

bool VKLFileTagManager::rememberTags(const QStringList& names)
{
    const QHash<QString, qint64> known = tagColorIndexes();
    QStringList added;
    for (const QString& name : names) {
        // With "Red" known, the names "", "Red", "Work", "Work" leave just "Work" to add.
        if (!name.isEmpty() && !known.contains(name) && !added.contains(name))
            added.append(name);
    }
    if (added.isEmpty())
        return true;
    const VKLTagFile::Contents contents = m_file.read();
    // A missing file is treated as an empty list, but a failed read ends here, since writing would
    // replace a list whose content was not seen.
    if (contents.status == VKLTagFile::ReadStatus::failed)
        return false;
    const auto bytes = VKLTagFileParser::withAddedTags(
        contents.status == VKLTagFile::ReadStatus::ok ? contents.bytes : QByteArray(), known,
        added);
    if (!bytes || !QDir().mkpath(QFileInfo(m_file.filePath()).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failure at any
    // step leaves the old list as it was.
    QSaveFile file(m_file.filePath());
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit()) {
        qCWarning(lcSettings).noquote()
            << "Cannot write the tag list" << m_file.filePath() << file.errorString();
        return false;
    }
    // Refreshes the table now rather than waiting for the watch; a later callback that finds the
    // same stamp returns early.
    reloadTags();
    return true;
}

QStringList VKLFileTagManager::tagPaths() const
{
    QStringList names = tagColorIndexes().keys();
    // The hash gives its keys in no defined order, so they are sorted here, while the names are
    // still bare.
    sortTagNamesInPlace(names);
    for (QString& name : names)
        name.prepend(QStringLiteral("tag:"));
    return names;
}

void VKLFileTagManager::sortTagNamesInPlace(QStringList& names)
{
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return platform::localizedStandardCompare(a, b) < 0;
    });
}

QHash<QString, qint64> VKLFileTagManager::tagColorIndexes() const
{
    std::lock_guard lock(m_mutex);
    return m_tagColorIndexes;
}

void VKLFileTagManager::setTagColorIndexes(QHash<QString, qint64> indexes)
{
    std::lock_guard lock(m_mutex);
    m_tagColorIndexes = std::move(indexes);
}

std::optional<int> VKLFileTagManager::colorIndex(const QString& tagName) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_tagColorIndexes.constFind(tagName);
    // The table holds any integer the file had, so the range is checked before narrowing to int:
    // 4294967297 would otherwise become label 1. Label 0 means no colour.
    if (it == m_tagColorIndexes.constEnd() || it.value() < 1 || it.value() > labelCount - 1)
        return std::nullopt;
    return int(it.value());
}

std::optional<QColor> VKLFileTagManager::color(const QString& tagName) const
{
    if (const auto index = colorIndex(tagName))
        return colors()[*index];
    return std::nullopt;
}

QImage VKLFileTagManager::icon(const QString& tagName) const
{
    if (m_icons.isEmpty())
        return {};
    return m_icons.at(colorIndex(tagName).value_or(0));
}

const std::array<QColor, VKLFileTagManager::labelCount>& VKLFileTagManager::colors()
{
    static const std::array<QColor, labelCount> table = {
        QColor(Qt::transparent), QColor(0xA4A4A8), QColor(0x65D76B), QColor(0xB370D5),
        QColor(0x438DF8),        QColor(0xFFD754), QColor(0xFF665C), QColor(0xFFAA4D),
    };
    return table;
}

const std::array<QColor, VKLFileTagManager::labelCount>& VKLFileTagManager::borderColors()
{
    static const std::array<QColor, labelCount> table = {
        QColor(0x808080), QColor(0x8E8E93), QColor(0x29CD41), QColor(0x9F4BC9),
        QColor(0x007AFF), QColor(0xFFCC01), QColor(0xFF3B30), QColor(0xFF9502),
    };
    return table;
}

const QStringList& VKLFileTagManager::labelNames()
{
    static const QStringList names = {
        QStringLiteral("None"),   QStringLiteral("Gray"),   QStringLiteral("Green"),
        QStringLiteral("Purple"), QStringLiteral("Blue"),   QStringLiteral("Yellow"),
        QStringLiteral("Red"),    QStringLiteral("Orange"),
    };
    return names;
}

QHash<QString, qint64> VKLFileTagManager::defaultColorIndexes()
{
    QHash<QString, qint64> indexes;
    // Starts at 1 because "None" is not a tag: "Gray" gets 1 and "Orange" gets 7.
    for (int label = 1; label < labelCount; ++label)
        indexes.insert(labelNames().at(label), label);
    return indexes;
}

// A filled disc with a one-pixel ring inside its edge, drawn at the screen's pixel density.
QList<QImage> VKLFileTagManager::drawIcons()
{
    // Rounded up so that the dots stay sharp: a ratio of 1.25 becomes 2 and gives 24 pixels for 12
    // units. Without a GUI application the ratio is 1.
    const qreal ratio =
        qGuiApp ? std::max<qreal>(1.0, std::ceil(qGuiApp->devicePixelRatio())) : 1.0;
    const int pixels = int(iconSize * ratio);
    QList<QImage> icons;
    for (int label = 0; label < labelCount; ++label) {
        QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        // Set before the painter starts, so the drawing below uses logical units from 0 to 12 at
        // any density.
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors()[label]);
        painter.drawEllipse(QRectF(0, 0, iconSize, iconSize));
        painter.setPen(QPen(borderColors()[label], 1.0));
        painter.setBrush(Qt::NoBrush);
        // The pen is centred on its path, so a path from 1 to 11 covers 0.5 to 11.5 and the ring
        // stays within the disc.
        painter.drawEllipse(QRectF(1, 1, iconSize - 2, iconSize - 2));
        // Painting must end before the image is copied into the list, as the painter is still in
        // scope there.
        painter.end();
        icons.append(image);
    }
    return icons;
}
