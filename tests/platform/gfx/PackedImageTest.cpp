#include <cairo.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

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

namespace {

// A full-screen background like the lucky draw's: a vertical gradient with soft circles, rows that
// repeat, and a block of noise so some rows pack badly.
Image backgroundLike() {
    Image image = Image::draw({160, 300}, 2, [](Context& ctx) {
        for (int y = 0; y < 300; y += 3)
            ctx.fillRect({0, double(y), 160, 3}, Color(0.8 - y / 600.0, 0.1, 0.2 + y / 900.0, 1));
        ctx.setFillColor(Color(1, 1, 1, 0.3));
        ctx.fillEllipse({20, 40, 70, 70});
        ctx.fillEllipse({90, 180, 50, 50});
        ctx.drawImage(noise(40, 30, 11), Rect{100, 100, 20, 15});
    });
    return image;
}

Image drawnWith(const Image& picture, const std::function<void(Context&)>& place) {
    return Image::draw({200, 340}, 2, [&](Context& ctx) {
        ctx.fillRect({0, 0, 200, 340}, Color::fromHex(0x336699));
        place(ctx);
    });
}

}  // namespace

// A picture kept packed is drawn from its rows a band at a time: wherever and however it is placed,
// the frame is the one its unpacked pixels make.
TEST(PackedImage, APictureKeptPackedDrawsAsTheUnpackedOne) {
    const Image whole = backgroundLike();
    const Image packed = whole.keptPacked(1.0);
    ASSERT_TRUE(packed.isPacked());
    ASSERT_FALSE(whole.isPacked());
    EXPECT_EQ(packed.size(), whole.size());
    EXPECT_EQ(packed.scale(), whole.scale());
    EXPECT_TRUE(packed.keptPacked(1.0).sharesPixelsWith(packed));
    EXPECT_TRUE(whole.keptPacked(0.01).sharesPixelsWith(whole)) << "packing that saves too little is not kept";

    // Drawn at its own pixel size it comes from its rows; at another scale or turned, unpacked for
    // good (the filter's samples would fall a shade apart band by band).
    struct Case {
        const char* what;
        bool fromRows;
        Rect at;
        double alpha = 1;
        std::function<void(Context&)> before = [](Context&) {};
    };
    const Case cases[] = {
        {"in place", true, {0, 0, 160, 300}},
        {"at half points", true, {10.5, 7.5, 160, 300}},
        {"off the pixel grid", true, {3.3, 1.7, 160, 300}},
        {"half see-through", true, {0, 20, 160, 300}, 0.5},
        {"clipped to a strip",
         true,
         {2, 2, 160, 300},
         1,
         [](Context& ctx) {
             ctx.clipToRect({0, 133.25, 200, 41.5});
         }},
        {"moved by a transform", true, {0, 0, 160, 300}, 1, [](Context& ctx) { ctx.translate(4.25, 19.75); }},
        {"shrunk to whole pixels (from a copy unpacked for the shrink)", true, {5, 5, 40, 75}},
        {"a little smaller", false, {5, 5, 150.3, 271.9}},
        {"larger", false, {-20, -10, 230, 420.6}},
        {"turned", false, {20, 0, 160, 300}, 1, [](Context& ctx) { ctx.rotate(0.1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Image kept = whole.keptPacked(1.0);
        auto draw = [&](const Image& picture) {
            return drawnWith(picture, [&](Context& ctx) {
                c.before(ctx);
                ctx.drawImage(picture, c.at, c.alpha);
            });
        };
        const Image expected = draw(whole);
        EXPECT_TRUE(samePixels(draw(kept), expected));
        EXPECT_EQ(kept.isPacked(), c.fromRows);
    }
    // A pixel is read from its row alone; asked for whole, it unpacks for good, the same pixels.
    EXPECT_EQ(packed.pixel(150, 230), whole.pixel(150, 230));
    EXPECT_TRUE(packed.isPacked());
    EXPECT_TRUE(samePixels(packed, whole));
    EXPECT_FALSE(packed.isPacked());
}

// Rows read from the middle of a run of repeated rows come out as the row they repeat.
TEST(PackedImage, RowsFromTheMiddleOfRepeatedRows) {
    const Image image = Image::draw({4, 10}, 1, [](Context& ctx) {
        ctx.fillRect({0, 0, 4, 3}, Color::red());
        ctx.fillRect({0, 3, 4, 7}, Color(0, 0, 1, 0.5));
        ctx.fillRect({1, 8, 1, 1}, Color::black());
    });
    const PackedImage packed(image);
    for (int first : {0, 4, 5, 8}) {
        SCOPED_TRACE(first);
        std::vector<uint32_t> rows(size_t(4) * 3, 0);
        packed.unpackRows(first, 3, reinterpret_cast<unsigned char*>(rows.data()), 16);
        std::vector<uint32_t> expected(size_t(4) * 3, 0);
        image.unpackRows(first, 3, reinterpret_cast<unsigned char*>(expected.data()), 16);
        EXPECT_EQ(rows, expected);
    }
    EXPECT_EQ(image.pixel(1, 8), Color::black());
}
