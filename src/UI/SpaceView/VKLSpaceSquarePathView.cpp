#include "VKLSpaceSquarePathView.h"

#include "Core/VKLColors.h"
#include "Core/VKLConf.h"
#include "Extension/PathString.h"
#include "PathView/VKLPathCompletion.h"
#include "PathView/VKLSubfolderListing.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Runtime/StandardLocations.h"
#include "Services/VKLFileTagManager.h"
#include "UI/Basic/ViewExtension.h"
#include "UI/PathView/VKLPathCompletionList.h"
#include "UI/PathView/VKLPathSegmentsView.h"
#include "UI/PathView/VKLPathTextField.h"
#include "UI/PathView/VKLSpaceSquarePathFavoriteButton.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>

namespace {

constexpr double cornerRadius = 12.5;
constexpr int sideInset = 8;
constexpr int buttonGap = 5;
constexpr int editingBorderWidth = 2;

} // namespace

VKLSpaceSquarePathView::VKLSpaceSquarePathView(QWidget* parent)
    : VKLView(parent)
{
    buildControls();
}

VKLSpaceSquarePathView::~VKLSpaceSquarePathView()
{
    // The list lives in the window, not in the bar.
    delete m_completionList.data();
}

void VKLSpaceSquarePathView::buildControls()
{
    m_favoriteButton = new VKLSpaceSquarePathFavoriteButton(this);
    m_favoriteOpacity = new QGraphicsOpacityEffect(m_favoriteButton);
    // Shown only while the pointer is over the bar.
    m_favoriteOpacity->setOpacity(0.0);
    m_favoriteButton->setGraphicsEffect(m_favoriteOpacity);

    m_segmentsView = new VKLPathSegmentsView(this);
    m_segmentsView->setAcceptDrops(true);

    m_textField = new VKLPathTextField(this);
    m_textField->setAcceptDrops(true);
    // The bar paints the field's ground inside its rounded border: a ground of the field's own
    // would cover the border wherever the field lies over it.
    QPalette clear = m_textField->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    m_textField->setPalette(clear);
    m_textField->installEventFilter(this);
    m_textField->setCommandHandler(
        [this](VKLPathTextField::Command command) { return handleCommand(int(command)); });
    connect(m_textField, &QLineEdit::textEdited, this, [this] { updateSuggestions(); });
    connect(m_textField, &VKLPathTextField::editingEnded, this, [this] {
        if (m_completionList)
            m_completionList->hide();
    });
    setMinimumHeight(24);
}

void VKLSpaceSquarePathView::resizeEvent(QResizeEvent* event)
{
    VKLView::resizeEvent(event);
    const QSize button = m_favoriteButton->size();
    const int buttonLeft = width() - sideInset - button.width();
    m_favoriteButton->move(buttonLeft, (height() - button.height()) / 2);
    const int fieldWidth = std::max(buttonLeft - buttonGap - sideInset, 0);
    m_segmentsView->setGeometry(sideInset, 0, fieldWidth, height());
    const int fieldHeight = std::min(m_textField->sizeHint().height(), height());
    m_textField->setGeometry(sideInset, (height() - fieldHeight) / 2, fieldWidth, fieldHeight);
}

void VKLSpaceSquarePathView::update(const VKLFileEntryPtr& entry)
{
    m_segmentsView->setEntry(entry);
    m_segmentsView->reloadSegments();
    // What the user is typing stays: a folder listed meanwhile (the columns name the one they
    // show once it is read) changes the breadcrumb only.
    const bool typing = m_textField->isVisible() && window()->focusWidget() == m_textField;
    if (!entry) {
        if (!typing)
            m_textField->setText(QString());
        m_favoriteButton->setState(false);
        return;
    }
    if (!typing)
        m_textField->setText(entry->link() ? entry->link()->path() : entry->path());
    // The entry's own key, not its link target's.
    m_favoriteButton->setState(VKLConf::cachedFavoriteUrls().value().contains(entry->urlString()));
}

void VKLSpaceSquarePathView::setEditingBorder(bool on)
{
    m_editingBorder = on;
    VKLView::update();
}

void VKLSpaceSquarePathView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath rounded;
    rounded.addRoundedRect(box, cornerRadius, cornerRadius);
    if (const auto colour = backgroundColor(); colour && colour->alpha() > 0)
        painter.fillPath(rounded, *colour);
    if (m_textField->isVisible())
        painter.fillPath(rounded, palette().color(QPalette::Base));
    if (m_editingBorder)
        painter.strokePath(rounded, QPen(accentBlueColor(), editingBorderWidth));
}

bool VKLSpaceSquarePathView::eventFilter(QObject* watched, QEvent* event)
{
    // The field's ground reaches past the field into the bar's rounded ends.
    if (watched == m_textField && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        VKLView::update();
    return VKLView::eventFilter(watched, event);
}

// --- Bookmark button fade ------------------------------------------------------------------------

void VKLSpaceSquarePathView::mouseEntered(QEnterEvent* event)
{
    // A bar shown or rebuilt counts as entered without an event; the pointer decides then.
    if (!event && !isMouseInside(*this))
        return;
    fadeFavoriteButton(1.0, 200);
}

void VKLSpaceSquarePathView::mouseExited(QEvent*)
{
    fadeFavoriteButton(0.0, 300);
}

void VKLSpaceSquarePathView::fadeFavoriteButton(double opacity, int msecs)
{
    // The notices come again on every show, resize and move: a fade to where the button already
    // is, or is going, would only keep the program busy for its length (at every start too).
    const double target = m_fade && m_fade->state() == QAbstractAnimation::Running
                              ? m_fade->endValue().toDouble()
                              : m_favoriteOpacity->opacity();
    if (qFuzzyCompare(1.0 + target, 1.0 + opacity))
        return;
    if (m_fade)
        m_fade->stop();
    m_fade = new QPropertyAnimation(m_favoriteOpacity, "opacity", this);
    m_fade->setDuration(msecs);
    m_fade->setEndValue(opacity);
    m_fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// --- Completion --------------------------------------------------------------------------------

void VKLSpaceSquarePathView::updateSuggestions()
{
    m_filteredPaths.clear();
    const auto query = VKLPathCompletion::parse(m_textField->text(), platform::realHomeDirectory());
    if (query.isTags) {
        m_filteredPaths =
            VKLPathCompletion::filterTags(VKLFileTagManager::shared().tagPaths(), query.tagQuery);
        applyFilteredPaths();
        return;
    }
    if (m_suggestRoot != query.folder) {
        m_suggestRoot = query.folder;
        m_suggestPaths.clear();
        const quint64 generation = ++m_listingGeneration;
        const VKLFileEntryPtr& shown = m_segmentsView->entry();
        const bool hiddenVisible = !shown || shown->hiddenVisible();
        const QString folder = query.folder;
        VKLSubfolderListing::readAsync(
            folder, hiddenVisible, this,
            [this, generation, folder](VKLSubfolderListing listing) {
                if (generation != m_listingGeneration || m_suggestRoot != folder)
                    return;
                m_suggestPaths = std::move(listing.paths);
                // Shown only while the field still names that folder.
                const auto now =
                    VKLPathCompletion::parse(m_textField->text(), platform::realHomeDirectory());
                if (m_textField->isFinished() || now.isTags || now.folder != folder)
                    return;
                m_filteredPaths = VKLPathCompletion::filterFolders(m_suggestPaths, now.name);
                applyFilteredPaths();
            },
            VKLSubfolderListing::Form::paths);
    }
    m_filteredPaths = VKLPathCompletion::filterFolders(m_suggestPaths, query.name);
    applyFilteredPaths();
}

void VKLSpaceSquarePathView::applyFilteredPaths()
{
    if (!m_completionList) {
        if (m_filteredPaths.isEmpty())
            return;
        m_completionList = new VKLPathCompletionList(*m_textField);
        connect(m_completionList, &VKLPathCompletionList::rowClicked, this,
                [this](int row) { completionChosen(row); });
    }
    // Folders are listed as Tab puts them in the field, with their "/".
    QStringList shown;
    shown.reserve(m_filteredPaths.size());
    for (const QString& path : std::as_const(m_filteredPaths))
        shown.append(VKLPathCompletion::completedText(path));
    m_completionList->setPaths(shown);
}

void VKLSpaceSquarePathView::completionChosen(int row)
{
    if (row >= 0 && row < m_filteredPaths.size())
        m_textField->setText(m_filteredPaths[row]);
    // Closing the list by a click goes.
    m_completionList->hide();
    m_textField->finish(true);
}

bool VKLSpaceSquarePathView::handleCommand(int command)
{
    const auto which = VKLPathTextField::Command(command);
    if (which == VKLPathTextField::Command::Return) {
        bool go = true;
        if (m_filteredPaths.isEmpty()) {
            // A tag the tag list does not know may still be carried by files: its folder
            // finds them.
            const auto query =
                VKLPathCompletion::parse(m_textField->text(), platform::realHomeDirectory());
            const QString path = expandingTildeInPath(m_textField->text());
            go = query.isTags
                     ? !query.tagQuery.trimmed().isEmpty()
                     : isGatheredPlacePath(path) || platform::FileSystem::shared().itemExists(path);
        }
        m_textField->finish(go);
        return true;
    }
    const auto row = VKLPathCompletion::step(m_filteredPaths, m_textField->text(),
                                             which == VKLPathTextField::Command::Backtab);
    if (row) {
        if (m_completionList)
            m_completionList->selectRow(*row);
        m_textField->setText(VKLPathCompletion::completedText(m_filteredPaths[*row]));
    }
    return true;
}
