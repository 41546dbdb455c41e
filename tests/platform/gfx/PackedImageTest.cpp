#include <cairo.h>

#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "platform/gfx/GfxPrinters.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/FontPages.h"
#include "platform/gfx/PackedImage.h"
#include "platform/gfx/TextLayout.h"
#include "support/FontResidency.h"

using namespace gfx;

namespace {

// The premultiplied pixels, byte for byte.
bool samePixels(const Image& a, const Image& b) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
    cairo_surface_flush(a.surface());
    cairo_surface_flush(b.surface());
    const unsigned char* pa = cairo_image_surface_get_data(a.surface());
    const unsigned char* pb = cairo_image_surface_get_data(b.surface());
    const int sa = cairo_image_surface_get_stride(a.surface()), sb = cairo_image_surface_get_stride(b.surface());
    for (int y = 0; y < a.pixelHeight(); ++y)
        if (std::memcmp(pa + y * sa, pb + y * sb, size_t(a.pixelWidth()) * 4) != 0) return false;
    return true;
}

// A screen as a navigation stack keeps it: a flat page, a bar, text, a photo-like block of noise,
// half-transparent edges.
Image screenLike(Size size) {
    return Image::draw(size, 2, [&](Context& ctx) {
        ctx.fillRect({0, 0, size.width, size.height}, Color::white());
        ctx.fillRect({0, 0, size.width, 64}, Color::fromHex(0xE5383B));
        TextLayout title("确定订单 ¥118.90+3现金券", Font::boldSystem(17), Color::black());
        title.draw(ctx, {12, 80});
        TextLayout body("良味铺每日坚果 混合果仁 500g 碳烤", Font::system(14), Color::fromHex(0x666666));
        body.draw(ctx, {12, 110});
    });
}

Image noise(int w, int h, unsigned seed) {
    std::vector<unsigned char> rgba(size_t(w) * h * 4);
    std::mt19937 rng(seed);
    for (auto& c : rgba) c = static_cast<unsigned char>(rng());
    return Image::fromRGBA(rgba.data(), w, h, 2);
}

}  // namespace

TEST(PackedImage, GivesBackTheSamePixels) {
    struct Case {
        const char* name;
        Image image;
    };
    Image screen = screenLike({320, 568});
    Image mixed = Image::draw({320, 200}, 2, [&](Context& ctx) {
        ctx.fillRect({0, 0, 320, 200}, Color::white());
        ctx.drawImage(noise(200, 100, 7), Rect{20, 20, 100, 50});
        ctx.fillRect({200, 150, 1.5, 1.5}, Color(0, 0, 1, 0.5));
    });
    const Case cases[] = {
        {"a screen of text", screen},
        {"a photo among flat rows", mixed},
        {"noise: nothing repeats", noise(33, 17, 3)},
        {"one pixel wide", Image::filled({0.5, 40}, Color::fromHex(0x123456))},
        {"two pixels, then a run to the row's end", Image::draw({5, 1}, 1,
                                                                [](Context& ctx) {
                                                                    ctx.fillRect({0, 0, 2, 1}, Color::black());
                                                                    ctx.fillRect({2, 0, 3, 1}, Color(1, 0, 0, 0.25));
                                                                })},
        {"transparent", Image::blank(64, 64, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PackedImage packed(c.image);
        ASSERT_FALSE(packed.isNull());
        Image back = packed.unpack();
        EXPECT_EQ(back.scale(), c.image.scale());
        EXPECT_EQ(back.size(), c.image.size());
        EXPECT_TRUE(samePixels(back, c.image));
    }
    // A screen of text keeps a small part of its 2.8 MiB.
    EXPECT_LT(PackedImage(screen).packedBytes(), 640u * 1136 * 4 / 10);
    EXPECT_TRUE(PackedImage(Image()).isNull());
    EXPECT_TRUE(PackedImage().unpack().isNull());
}

TEST(PackedImage, FontPagesLetGoDrawTheSame) {
    auto draw = [] { return screenLike({320, 160}); };
    Image before = draw();
    EXPECT_GT(releaseFontPages(), 0u);
    // New glyphs after the release read the font again.
    Image other = Image::draw({320, 40}, 2, [](Context& ctx) {
        TextLayout("物流选择 顺捷速运 派送途中", Font::boldSystem(15), Color::black()).draw(ctx, {4, 4});
    });
    EXPECT_FALSE(other.isNull());
    EXPECT_TRUE(samePixels(draw(), before));
}

// A picture the size of a screen with text on it (how a start draws its guide page) lets the fonts'
// pages go once drawn; a small one, or one without text, does not pay for a release.
TEST(PackedImage, AScreenSizedPictureWithTextLetsTheFontPagesGo) {
    auto text = [](const char* s, const Font& font) {
        return [s, font](Context& ctx) {
            ctx.fillRect({0, 0, 320, 568}, Color::fromHex(0xA02E2A));
            TextLayout(s, font, Color::white()).draw(ctx, {20, 300});
        };
    };
    Image small = Image::draw({200, 40}, 2, text("会员专享价 正品保障", Font::system(16)));
    ASSERT_FALSE(small.isNull());
    EXPECT_GT(testsupport::residentFontKiB(), 0) << "a small picture keeps the pages its text read";
    Image plain = Image::draw({320, 568}, 2, [](Context& ctx) { ctx.fillRect({0, 0, 320, 568}, Color::white()); });
    ASSERT_FALSE(plain.isNull());
    EXPECT_GT(testsupport::residentFontKiB(), 0) << "a screen without text lets nothing go";
    auto guide = [&] { return Image::draw({320, 568}, 2, text("轻奢好物 出行预订一站搞定", Font::boldSystem(30))); };
    Image first = guide();
    EXPECT_EQ(testsupport::residentFontKiB(), 0) << "a screen with text lets the fonts' pages go";
    // Drawn again from pages read anew, it is the same picture.
    EXPECT_TRUE(samePixels(guide(), first));
}
