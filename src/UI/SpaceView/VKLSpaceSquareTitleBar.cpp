#include "VKLSpaceSquareTitleBar.h"

#include "Core/VKLResources.h"
#include "Platform/Desktop/SharedIcon.h"
#include "Platform/Desktop/SymbolicIcon.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace {

// The desktop's icon under the first of the names its theme carries (some themes carry only
// the "-symbolic" forms, a bare X session none at all), else the fallback. A symbolic glyph is
// drawn in the look's text colour: the theme draws it dark whatever the look. The fallbacks are
// our own one-colour drawings, drawn the same way (so a disabled arrow reads as disabled in the
// dark look too), not the style's icons: those are image files, and the first image file read
// loads every image format plugin, a cost the program's start should not carry.
// Each pane shows the same icons: they are made once, for all of them.
QIcon themedIcon(std::initializer_list<const char*> names, const QString& fallback)
{
    return platform::sharedIcon(fallback, [&] {
        for (const char* name : names) {
            const QIcon icon = QIcon::fromTheme(QLatin1String(name));
            if (!icon.isNull())
                return platform::followingPalette(icon);
        }
        return platform::glyphFollowingPalette(QIcon(fallback));
    });
}

QToolButton* titleButton(QWidget* parent, const QIcon& icon, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(icon);
    button->setToolTip(tip);
    button->setFixedWidth(20);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

VKLSpaceSquareTitleBar::VKLSpaceSquareTitleBar(QWidget* parent)
    : VKLView(parent)
{
    setBackgroundColor(parent->palette().color(QPalette::Button));
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(5, 0, 5, 0);
    m_layout->setSpacing(0);
    loadTarnixResources();
    m_backButton = titleButton(
        this,
        themedIcon({"go-previous-symbolic", "go-previous"}, QStringLiteral(":/icon_go_back.svg")),
        tr("Back"));
    m_forwardButton = titleButton(
        this, themedIcon({"go-next-symbolic", "go-next"}, QStringLiteral(":/icon_go_forward.svg")),
        tr("Forward"));
    m_actionButton = titleButton(
        this, themedIcon({"view-more-symbolic", "view-more"}, QStringLiteral(":/icon_more_v.svg")),
        tr("Actions"));
    m_layout->addWidget(m_backButton);
    m_layout->addWidget(m_forwardButton);
    m_layout->addSpacing(5);
    m_layout->addSpacing(5);
    m_layout->addWidget(m_actionButton);
}

void VKLSpaceSquareTitleBar::placePathView(QWidget* pathView)
{
    // After the arrows and the spacing that follows them.
    m_layout->insertWidget(3, pathView, 1);
}
