#include "VKLFileOperationConflictViewController.h"

#include "Extension/PathString.h"
#include "Operations/VKLConflictNote.h"
#include "Operations/VKLFileOperationConflictPresenter.h"
#include "Operations/VKLFileOperationItem.h"
#include "Services/VKLImageBinding.h"
#include "UI/Basic/VKLLabelTarget.h"
#include "VKLMiddleElidedLabel.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

using Action = VKLFileOperationConflictAction;

namespace {

QString localized(const char* text)
{
    return QCoreApplication::translate("VKLFileOperationConflict", text);
}

} // namespace

VKLFileOperationConflictViewController::VKLFileOperationConflictViewController(
    std::shared_ptr<VKLFileOperationConflictRequest> request, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMinimizeButtonHint)
    , m_request(std::move(request))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QString());

    m_icon = new QLabel(this);
    m_icon->setFixedSize(36, 36);
    m_icon->setAlignment(Qt::AlignCenter);
    auto* name = new VKLMiddleElidedLabel(this);
    name->setText(lastPathComponent(m_request->item->from));
    m_name = name;
    QFont bold = m_name->font();
    bold.setBold(true);
    m_name->setFont(bold);
    m_note = new QLabel(conflictNote(m_request->item->from, m_request->target), this);
    m_note->setTextFormat(Qt::PlainText);
    m_note->setWordWrap(true);
    m_applyToAll = new QCheckBox(localized("Apply to All"), this);
    m_applyToAll->setVisible(m_request->showApplyToAll);

    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    text->addWidget(m_name);
    text->addWidget(m_note);
    text->addSpacing(6);
    text->addWidget(m_applyToAll);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(m_icon, 0, Qt::AlignTop);
    top->addLayout(text, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addAnswer(localized("Stop"), Action::stop));
    buttons->addStretch(1);
    buttons->addWidget(addAnswer(localized("Skip"), Action::skip));
    buttons->addWidget(addAnswer(localized("Keep Both"), Action::keepBoth));
    buttons->addWidget(addAnswer(localized("Replace"), Action::replace));
    // Return keeps both items: the one answer that can lose nothing.
    button(Action::keepBoth)->setDefault(true);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(20, 20, 20, 16);
    root->setSpacing(16);
    root->addLayout(top);
    root->addLayout(buttons);
    root->setSizeConstraint(QLayout::SetFixedSize);
    m_note->setMinimumWidth(380);
    fitNameToScreen(top->spacing());

    setIconForPath(VKLLabelTarget::of(m_icon), m_request->item->from, QSizeF(36, 36));
}

VKLFileOperationConflictViewController::~VKLFileOperationConflictViewController() = default;

void VKLFileOperationConflictViewController::fitNameToScreen(int iconSpacing)
{
    // The dialog comes over the window that asks, so on its screen.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    if (!screen)
        return;
    // Room for the window manager's frame on either side.
    constexpr int frameAllowance = 24;
    const QMargins margins = layout()->contentsMargins();
    const int besideName = margins.left() + margins.right() + m_icon->width() + iconSpacing;
    const int room = screen->availableGeometry().width() - 2 * frameAllowance - besideName;
    // A name too long for the screen is cut in the middle, so its start and its extension
    // both show; its whole text is the tool tip.
    m_name->setMaximumWidth(std::max(room, m_note->minimumWidth()));
    if (m_name->fontMetrics().horizontalAdvance(m_name->text()) > m_name->maximumWidth())
        m_name->setToolTip(m_name->text());
}

QPushButton* VKLFileOperationConflictViewController::addAnswer(const QString& title, Action action)
{
    auto* button = new QPushButton(title, this);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, action] { answer(action); });
    m_buttons.append({action, button});
    return button;
}

QPushButton* VKLFileOperationConflictViewController::button(Action action) const
{
    for (const auto& [answer, button] : m_buttons) {
        if (answer == action)
            return button;
    }
    return nullptr;
}

void VKLFileOperationConflictViewController::answer(Action action)
{
    if (m_answered)
        return;
    m_answered = true;
    const bool applyToAll = m_applyToAll->checkState() == Qt::Checked;
    // False when the task has gone: there is nobody left to tell, and the dialog closes all
    // the same, as a window without a close button must never stay in the way.
    m_request->answer(action, applyToAll);
    done(action == Action::stop ? QDialog::Rejected : QDialog::Accepted);
}

void VKLFileOperationConflictViewController::reject()
{
    answer(Action::stop);
}
