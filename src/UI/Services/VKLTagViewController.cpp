/*
 * Runs the tag editor: a token field and a list of remaining tags, both views of one tag
 * assignment. Edits in the field go into the assignment and refresh the list; a click in the list
 * changes the assignment first and then refills the field. The assignment also answers the field's
 * questions about colours, title strength and completions. Nothing is written until editing
 * finishes, when applyTags hands over the final tokens and closes the pop-over.
 */
#include "VKLTagViewController.h"

#include "Model/VKLFileEntry.h"
#include "Platform/Files/FileName.h"
#include "Services/VKLFileTagManager.h"
#include "Services/VKLTagIO.h"
#include "UI/Basic/VKLPopover.h"
#include "UI/Basic/VKLTokenField.h"
#include "VKLTagViewTableCell.h"

#include <QLabel>
#include <QListView>
#include <QStringListModel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int editorWidth = 280;

} // namespace

VKLTagViewController::VKLTagViewController(QList<QUrl> urls, VKLTagIO& io, QWidget* parent)
    : VKLViewController(parent)
    , m_assignment(std::move(urls), io, VKLFileTagManager::shared())
{
    setObjectName(QStringLiteral("VKLTagViewController"));
    m_titleLabel = new QLabel(this);
    QFont bold = m_titleLabel->font();
    bold.setBold(true);
    m_titleLabel->setFont(bold);
    m_titleLabel->setText(m_assignment.title());

    m_inputBox = new VKLTokenField(this);
    m_inputBox->setDelegate(this);
    connect(m_inputBox, &VKLTokenField::tokensChanged, this, &VKLTagViewController::tokensChanged);
    connect(m_inputBox, &VKLTokenField::editingFinished, this, &VKLTagViewController::applyTags);

    m_remainModel = new QStringListModel(this);
    m_tagsTableView = new QListView(this);
    m_tagsTableView->setModel(m_remainModel);
    // The cells draw from the same assignment, which as a member outlives the list's use of it in
    // this editor.
    m_tagsTableView->setItemDelegate(new VKLTagViewTableCell(m_assignment, m_tagsTableView));
    m_tagsTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without a focus policy a click on a row does not take the keyboard from the field.
    m_tagsTableView->setFocusPolicy(Qt::NoFocus);
    m_tagsTableView->setFrameShape(QFrame::NoFrame);
    m_tagsTableView->setFixedHeight(180);
    connect(m_tagsTableView, &QListView::clicked, this,
            [this](const QModelIndex& index) { addTag(index.row()); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_titleLabel);
    layout->addWidget(m_inputBox);
    layout->addWidget(m_tagsTableView);
    setFixedWidth(editorWidth);

    loadCommonTags();
}

VKLTagViewController::~VKLTagViewController() = default;

// The assignment must load first, as both the tokens and the list are taken from it. Tokens in the
// field that were not applied are replaced.
void VKLTagViewController::loadCommonTags()
{
    m_assignment.load();
    m_inputBox->setTokens(m_assignment.chosenTags());
    reloadTagList(true);
}

void VKLTagViewController::reloadTagList(bool focusInput)
{
    m_remainModel->setStringList(m_assignment.remainTags());
    // The tokens' colours and title strength are asked from the assignment while painting, so they
    // can change although the text stays the same; hence the repaint.
    m_inputBox->viewport()->update();
    if (!focusInput)
        return;
    // After the pop-over has shown: the caret goes to the end of the tokens.
    QTimer::singleShot(0, this, [this] {
        // Runs from the event loop, once the caller has returned. With this editor as the timer's
        // context, the call is dropped if the editor is deleted first; a window that is not
        // showing by then is left alone.
        if (!window()->isVisible())
            return;
        m_inputBox->setFocus(Qt::OtherFocusReason);
        m_inputBox->moveCursor(QTextCursor::End);
        m_inputBox->ensureCursorVisible();
    });
}

void VKLTagViewController::addTag(int row)
{
    // The row counts within the remaining tags as now listed; when the assignment does not take
    // it, field and list stay as they are.
    if (!m_assignment.addTag(row))
        return;
    m_inputBox->setTokens(m_assignment.chosenTags());
    m_inputBox->updateGeometry();
    // Brings the caret back behind the new token, so typing can go on after a click.
    reloadTagList(true);
}

void VKLTagViewController::tokensChanged(const QStringList& tokens)
{
    m_assignment.setTokens(tokens);
    // The change came from the field itself, so its caret is not moved.
    reloadTagList(false);
}

void VKLTagViewController::applyTags()
{
    // Takes the field's tokens once more, so what is written is what the field holds at this
    // moment.
    m_assignment.setTokens(m_inputBox->tokens());
    // Names new to the list join it, so their tag folders and sidebar entries exist.
    if (m_assignment.apply())
        VKLFileTagManager::shared().rememberTags(m_inputBox->tokens());
    // Null when the editor was made without a pop-over, or when that one is already deleted.
    if (m_popover)
        m_popover->close();
}

std::optional<QColor> VKLTagViewController::tokenBackdrop(const QString& name)
{
    return m_assignment.tokenBackdrop(name);
}

double VKLTagViewController::tokenTitleAlpha(const QString& name)
{
    return m_assignment.tokenTitleAlpha(name);
}

QStringList VKLTagViewController::tokenCompletions(const QString& typed)
{
    return m_assignment.completions(typed);
}

// Each call makes a new editor for the entries' paths, working on the files' shared tag store.
VKLPopover* showTagPopover(QWidget& anchor, const QList<std::shared_ptr<VKLFileEntry>>& entries)
{
    if (entries.isEmpty() || !anchor.parentWidget())
        return nullptr;
    QList<QUrl> urls;
    for (const auto& entry : entries)
        urls.append(platform::fileUrlFromPath(entry->path()));
    auto* editor = new VKLTagViewController(urls, VKLFileTagIO::shared());
    VKLPopover* popover = showPopover(anchor, editor);
    // The editor exists before its pop-over, so it is told of it afterwards; without this
    // applyTags would write the tags but leave the pop-over open.
    editor->setPopover(popover);
    return popover;
}
