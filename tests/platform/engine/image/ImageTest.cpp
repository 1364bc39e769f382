/*
 * Checks encoding, decoding, cropping, resizing and packing of RGBA images held in memory. Most
 * tests start from a gradient whose red is the column and green the row, so one pixel of a result
 * tells where it came from. The last test chains the steps: decode, crop to a square, shrink and
 * encode again.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/engine/image/Image.h"

using engine::image::Image;

namespace {

// Each pixel encodes its own position, so a crop shows where it was cut from.
Image Gradient(int w, int h) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = image.Pixel(x, y);
            // The casts wrap at 256, so a pixel names its position only in images up to 256 pixels
            // a side.
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(x ^ y);
            p[3] = 255;
        }
    return image;
}

TEST(ImageTest, PngRoundTripIsExactWithAlpha) {
    Image image = Gradient(13, 7);
    // One nearly transparent pixel shows that alpha is kept and that its colour is not altered by
    // it.
    image.Pixel(3, 2)[3] = 10;
    auto png = engine::image::EncodePng(image);
    auto back = engine::image::Decode(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 13);
    EXPECT_EQ(back->height, 7);
    EXPECT_EQ(back->rgba, image.rgba);
}

TEST(ImageTest, JpegRoundTripKeepsSizeAndIsClose) {
    Image image(16, 16);
    // Four bytes make a pixel. A single flat colour keeps JPEG loss small enough for the tolerance
    // of 4 below.
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = 200, image.rgba[i + 1] = 40, image.rgba[i + 2] = 90, image.rgba[i + 3] = 255;
    }
    auto jpeg = engine::image::EncodeJpeg(image, 95);
    ASSERT_GE(jpeg.size(), 3u);
    EXPECT_EQ(jpeg[0], 0xFF);
    auto back = engine::image::Decode(jpeg);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 16);
    for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(back->Pixel(8, 8)[ch], image.Pixel(8, 8)[ch], 4);
    // JPEG stores no alpha, so decoding has to fill it in as opaque.
    EXPECT_EQ(back->Pixel(8, 8)[3], 255);
}

TEST(ImageTest, OtherOrDamagedDataDoesNotDecode) {
    std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
    EXPECT_FALSE(engine::image::Decode(gif));
    auto png = engine::image::EncodePng(Gradient(4, 4));
    // The first half still has a valid PNG signature, so the failure must come from the cut-off
    // data.
    png.resize(png.size() / 2);
    EXPECT_FALSE(engine::image::Decode(png));
    EXPECT_FALSE(engine::image::Decode({}));
}

TEST(ImageTest, CentredSquareOfWideAndTallImages) {
    struct Case {
        int w, h;
        int side, left, top;  // top: the first row (from the top) of the square
    } cases[] = {
        {30, 20, 20, 5, 0},  // wider: 5 columns off each side
        {20, 30, 20, 0, 5},  // taller: 5 rows off top and bottom
        {20, 31, 20, 0, 6},  // odd: the bottom keeps the smaller margin
        {31, 20, 20, 5, 0},
        {9, 9, 9, 0, 0},
    };
    for (const Case& c : cases) {
        Image square = engine::image::CropCentredSquare(Gradient(c.w, c.h));
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(square.width, c.side);
        EXPECT_EQ(square.height, c.side);
        // Red gives the left edge and green the top. An odd spare line goes to different ends:
        // 31x20 drops 5 columns left and 6 right, while 20x31 drops 6 rows above and 5 below.
        EXPECT_EQ(square.Pixel(0, 0)[0], c.left);
        EXPECT_EQ(square.Pixel(0, 0)[1], c.top);
        EXPECT_EQ(square.Pixel(c.side - 1, c.side - 1)[1], c.top + c.side - 1);
    }
}

TEST(ImageTest, CropIsCutToTheImage) {
    // Columns 8 to 12 are cut to 8 and 9, and rows -2 to 1 are cut to 0 and 1, which leaves 2x2.
    Image part = engine::image::Crop(Gradient(10, 10), 8, -2, 5, 4);
    EXPECT_EQ(part.width, 2);
    EXPECT_EQ(part.height, 2);
    EXPECT_EQ(part.Pixel(0, 0)[0], 8);
    EXPECT_EQ(part.Pixel(0, 0)[1], 0);
}

TEST(ImageTest, BilinearResize) {
    // A 2x1 black-white pair doubled: outer pixels keep their colour, inner ones blend 1:3.
    Image pair(2, 1);
    std::fill(pair.rgba.begin(), pair.rgba.end(), 255);
    pair.Pixel(0, 0)[0] = 0;
    Image wide = engine::image::ResizeBilinear(pair, 4, 1);
    ASSERT_EQ(wide.width, 4);
    EXPECT_EQ(wide.Pixel(0, 0)[0], 0);
    // The centre of output pixel 1 falls a quarter of the way from black to white: 63.75, rounded
    // to 64. Pixel 2 falls at three quarters: 191.25, rounded to 191.
    EXPECT_EQ(wide.Pixel(1, 0)[0], 64);
    EXPECT_EQ(wide.Pixel(2, 0)[0], 191);
    EXPECT_EQ(wide.Pixel(3, 0)[0], 255);

    // Same size is the identity; halving a gradient averages neighbours.
    Image g = Gradient(8, 8);
    EXPECT_EQ(engine::image::ResizeBilinear(g, 8, 8).rgba, g.rgba);
    Image half = engine::image::ResizeBilinear(g, 4, 4);
    EXPECT_EQ(half.Pixel(1, 2)[0], 3);  // columns 2 and 3 blend to 2.5, rounded
    // Rows 4 and 5 blend to 4.5, rounded up.
    EXPECT_EQ(half.Pixel(1, 2)[1], 5);
    // A zero size gives an empty image instead of failing.
    EXPECT_TRUE(engine::image::ResizeBilinear(g, 0, 4).IsEmpty());
}

TEST(ImageTest, PackedPixelsAreRgbaWordsRowsFromTheTop) {
    Image image(2, 2);
    image.rgba = {0x11, 0x22, 0x33, 0x44, 0, 0, 0, 0, 0, 0, 0, 0, 0xaa, 0xbb, 0xcc, 0xdd};
    // Red lands in the highest byte and alpha in the lowest, whatever the machine's byte order.
    EXPECT_EQ(PackedPixels(image), (std::vector<std::uint32_t>{0x11223344u, 0, 0, 0xaabbccddu}));
}

TEST(ImageTest, DecodeCropResizeEncodeChain) {
    auto png = engine::image::EncodePng(Gradient(40, 24));
    auto decoded = engine::image::Decode(png);
    ASSERT_TRUE(decoded);
    // 40x24 is cropped to 24x24 and then halved to 12x12.
    Image avatar = engine::image::ResizeBilinear(engine::image::CropCentredSquare(*decoded), 12, 12);
    auto again = engine::image::Decode(engine::image::EncodePng(avatar));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->rgba, avatar.rgba);
    EXPECT_EQ(again->width, 12);
}

}  // namespace
