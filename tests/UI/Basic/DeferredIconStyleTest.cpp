/*
 * Checks DeferredIconStyle by asking it and its own base style for the same standard icons and
 * comparing the results pixel by pixel, so the expected images come from the running style rather
 * than from stored pictures.
 */
#include "UI/Basic/DeferredIconStyle.h"

#include "Support/TarnixTest.h"

#include <QIcon>
#include <QImage>
#include <QStyleOption>

namespace {

class DeferredIconStyleTest : public tarnix::test::TarnixTest {};

// The extension icons, read late, look exactly like the desktop style's own: in either
// direction, every mode and size, and at twice the pixel density.
TEST_F(DeferredIconStyleTest, ExtensionIconsDrawAsTheDesktopStylesOwn)
{
    DeferredIconStyle style;
    QStyle* base = style.baseStyle();
    // The close button is the one icon here that is not an extension button, so an ordinary icon
    // is compared too.
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
          QStyle::SP_TitleBarCloseButton}) {
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QStyleOption option;
            option.direction = direction;
            const QIcon deferred = style.standardIcon(which, &option);
            const QIcon own = base->standardIcon(which, &option);
            // Two null icons would agree in every comparison below, so this keeps the test from
            // passing on nothing.
            ASSERT_FALSE(deferred.isNull());
            EXPECT_EQ(deferred.availableSizes(), own.availableSizes()) << which;
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
                for (const int side : {8, 16, 24}) {
                    const QSize size(side, side);
                    EXPECT_EQ(deferred.actualSize(size, mode), own.actualSize(size, mode));
                    // Compared as QImage because its equality looks at the pixels, which QPixmap
                    // does not offer.
                    EXPECT_EQ(deferred.pixmap(size, mode).toImage(),
                              own.pixmap(size, mode).toImage())
                        << which << " " << direction << " " << mode << " " << side;
                    // The ratio is passed explicitly, so the result does not hang on the screen's
                    // density.
                    EXPECT_EQ(deferred.pixmap(size, 2.0, mode).toImage(),
                              own.pixmap(size, 2.0, mode).toImage())
                        << which << " " << direction << " " << mode << " " << side << " @2x";
                }
            }
        }
    }
}

} // namespace
