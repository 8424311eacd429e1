#include "VKLBackForwardToolbarItem.h"

#include "Core/VKLResources.h"
#include "Platform/Desktop/SharedIcon.h"
#include "Platform/Desktop/SymbolicIcon.h"
#include "Workspace/VKLToolbarIdentifiers.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace {

// The theme's symbolic arrow, else our own glyph, drawn in the look's text colour and, when
// the arrow cannot be used, in its disabled one. The style's arrow is a full-colour picture
// (the theme's old grey one) whose disabled form the style only pales a little: in the light
// look the two were hard to tell apart. The panes' arrows are the same icons.
QToolButton* arrow(QWidget* parent, const char* symbolic, const QString& fallback)
{
    auto* button = new QToolButton(parent);
    loadTarnixResources();
    button->setIcon(platform::sharedIcon(fallback, [&] {
        const QIcon icon = QIcon::fromTheme(QLatin1String(symbolic));
        return icon.isNull() ? platform::glyphFollowingPalette(QIcon(fallback))
                             : platform::followingPalette(icon);
    }));
    button->setAutoRaise(true);
    return button;
}

} // namespace

VKLBackForwardToolbarItem::VKLBackForwardToolbarItem(QWidget* parent)
    : VKLToolbarItem(VKLToolbarIdentifiers::backForward(), new QWidget, parent)
{
    auto* layout = new QHBoxLayout(control());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_back = arrow(control(), "go-previous-symbolic", QStringLiteral(":/icon_go_back.svg"));
    m_forward = arrow(control(), "go-next-symbolic", QStringLiteral(":/icon_go_forward.svg"));
    layout->addWidget(m_back);
    layout->addWidget(m_forward);
    setLabel(VKLToolbarIdentifiers::label(identifier()));
    setToolTip(VKLToolbarIdentifiers::toolTip(identifier()));
    connect(m_back, &QToolButton::clicked, this, &VKLBackForwardToolbarItem::back);
    connect(m_forward, &QToolButton::clicked, this, &VKLBackForwardToolbarItem::forward);
    setRegularSize(false);
}

void VKLBackForwardToolbarItem::setRegularSize(bool regular)
{
    const QSize size = regular ? QSize(20, 20) : QSize(16, 16);
    m_back->setIconSize(size);
    m_forward->setIconSize(size);
}
