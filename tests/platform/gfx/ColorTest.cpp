/*
 * Checks colors read from hex text and written back, and the short texts that geometry values and
 * colors are printed as. Hex input that cannot be read gives the clear color instead of an error,
 * so callers get a usable value either way.
 */
#include <gtest/gtest.h>

#include "platform/gfx/GfxPrinters.h"

#include "platform/gfx/Color.h"
#include "platform/gfx/Format.h"

using namespace gfx;

struct HexCase {
    const char* text;
    double alpha;
    Color expected;
};

TEST(Color, FromHexTable) {
    // Three digits are doubled, so #abc means AA BB CC. In the row with two alphas, 0x80 is 128,
    // and 128/255 times 0.5 gives 64/255.
    const HexCase cases[] = {
        {"#FF0000", 1, Color(1, 0, 0, 1)},
        {"00ff00", 1, Color(0, 1, 0, 1)},
        {"0x0000FF", 0.5, Color(0, 0, 1, 0.5)},
        {"#FFFFFF80", 1, Color(1, 1, 1, 128 / 255.0)},
        {"#FFFFFF80", 0.5, Color(1, 1, 1, 64 / 255.0)},  // both alphas multiply
        {"#abc", 1, Color::rgb255(0xAA, 0xBB, 0xCC)},
        {" #333333 ", 1, Color::rgb255(0x33, 0x33, 0x33)},
        {"#GG0000", 1, Color::clear()},
        {"#12345", 1, Color::clear()},
        {"", 1, Color::clear()},
    };
    for (const auto& c : cases) EXPECT_TRUE(Color::fromHex(c.text, c.alpha).approxEquals(c.expected, 1e-9)) << c.text;
    EXPECT_EQ(Color::fromHex(0xA02E2A), Color::rgb255(0xA0, 0x2E, 0x2A));
}

TEST(Color, ConstantsAlphaAndHexText) {
    EXPECT_TRUE(Color::clear().isClear());
    EXPECT_TRUE(Color::white().isOpaque());
    EXPECT_EQ(Color::red().withAlpha(0.25), Color(1, 0, 0, 0.25));
    EXPECT_EQ(Color::fromHex("#A02E2A").toHex(), "#A02E2A");
    // Alpha is written only for a color that is not opaque; 0.5 times 255 is 127.5, rounded up to
    // 128, or 80 in hex.
    EXPECT_EQ(Color::black().withAlpha(0.5).toHex(), "#00000080");
    EXPECT_TRUE(Color::lerp(Color::black(), Color::white(), 0.5).approxEquals(Color(0.5, 0.5, 0.5, 1)));
}

TEST(Format, ValueTexts) {
    EXPECT_EQ(toString(Rect(0, 0.5, 320, 568)), "{0, 0.5, 320, 568}");
    EXPECT_EQ(toString(Point(-1, 2)), "(-1, 2)");
    EXPECT_EQ(toString(Size(100, 44)), "100x44");
    EXPECT_EQ(toString(EdgeInsets(1, 2, 3, 4)), "{1, 2, 3, 4}");
    EXPECT_EQ(toString(Color::red()), "#FF0000");
    // The first four numbers are the identity part and the last two the offset.
    EXPECT_EQ(toString(AffineTransform::translation(3, 4)), "[1 0 0 1 3 4]");
}
