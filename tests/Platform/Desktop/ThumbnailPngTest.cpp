#include "Platform/Desktop/ThumbnailPng.h"

#include "DamagedThumbnails.h"
#include "Support/TarnixTest.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

using platform::ThumbnailPng;

// A chunk's claimed length must never size a buffer: such a file is refused before libpng
// allocates by it, whatever the claim.
TEST(ThumbnailPngTest, ChunksClaimingMoreThanTheFileHoldsAreRefusedWithoutAllocatingTheClaim)
{
    for (const auto& damaged : tarnix::test::damagedThumbnails()) {
        ThumbnailPng::HeapUse use;
        EXPECT_FALSE(ThumbnailPng::fromBytes(damaged.bytes, &use)) << damaged.what;
        EXPECT_LE(use.largestRequest, ThumbnailPng::allocationAllowance(damaged.bytes.size()))
            << damaged.what;
    }
}

// The widest image the reader takes, at 16 bits a channel with its texts, stays inside the
// allowance, so the allowance refuses only what a damaged file claims.
TEST(ThumbnailPngTest, TheLargestThumbnailsAreReadWithinTheAllowance)
{
    QImage wide(ThumbnailPng::maximumSide, 4, QImage::Format_RGBA64);
    wide.fill(QColor(10, 20, 30, 40));
    wide.setText("Thumb::URI", "file:///wide");
    wide.setText("Comment", QString(ThumbnailPng::maximumTextLength, u'c'));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&buffer, "png").write(wide));
    ThumbnailPng::HeapUse use;
    const auto png = ThumbnailPng::fromBytes(buffer.data(), &use);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->size(), wide.size());
    EXPECT_EQ(png->text("Thumb::URI"), "file:///wide");
    EXPECT_GT(use.largestRequest, 0u);
    EXPECT_LE(use.largestRequest, ThumbnailPng::allocationAllowance(buffer.data().size()));
}
