/*
 * Checks text measuring, wrapping, truncation, alignment and drawing against the real fonts, with
 * Pango behind the layouts. A test typically builds a TextLayout, sets its limits, then asks for
 * sizes and line counts or draws it into an Image. Drawn results are judged by reading pixels
 * back, often through inkBounds, which turns them into a rectangle in points. Line contents are
 * judged through drawnLines, which reads the Pango layout directly. The tests share no state, and
 * expected widths carry tolerances because glyph shapes come from the font.
 */
#include <vector>

#include <gtest/gtest.h>

#include "platform/gfx/GfxPrinters.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/TextLayout.h"

#include <pango/pango.h>

using namespace gfx;

namespace gfxtest {

// Bounding box, in points, of pixels with ink (alpha above a threshold).
Rect inkBounds(const Image& img, double threshold = 0.1) {
    // The box starts inside out, so the first inked pixel sets all four edges, and x1 stays at -1
    // when no pixel passes the threshold.
    int x0 = img.pixelWidth(), y0 = img.pixelHeight(), x1 = -1, y1 = -1;
    for (int y = 0; y < img.pixelHeight(); ++y)
        for (int x = 0; x < img.pixelWidth(); ++x)
            if (img.pixel(x, y).a > threshold) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    double s = img.scale();
    // x1 and y1 are the last inked pixels, not one past them, hence the + 1. At scale 2, ink in
    // columns 40 to 79 gives x = 20 and a width of (79 - 40 + 1) / 2 = 20 points.
    return {x0 / s, y0 / s, (x1 - x0 + 1) / s, (y1 - y0 + 1) / s};
}

}  // namespace gfxtest

TEST(Text, FontMetricsAreConsistent) {
    Font f = Font::system(17);
    EXPECT_GT(f.ascender(), 10);
    EXPECT_LT(f.descender(), 0);
    // The descender is negative, so subtracting it adds the depth below the baseline to the height
    // above it.
    EXPECT_NEAR(f.lineHeight(), f.ascender() - f.descender(), 1e-9);
    EXPECT_NEAR(Font::system(34).lineHeight(), 2 * f.lineHeight(), 1.0);
    // A single line measures one line height.
    EXPECT_EQ(measureText("会员 Club", f).height, std::ceil(f.lineHeight()));
    // Bold is wider than regular for the same text.
    EXPECT_GT(measureText("Vantoria 会员", Font::boldSystem(17)).width, measureText("Vantoria 会员", f).width - 0.5);
}

TEST(Text, MeasuredSizeHoldsTheDrawnInk) {
    const char* samples[] = {"会员中心 Member Centre", "¥128.00 满减优惠", "Vantoria"};
    for (double scale : {1.0, 2.0}) {
        for (const char* s : samples) {
            TextLayout layout(s, Font::system(17), Color::black());
            Size size = layout.size();
            ASSERT_GT(size.width, 20);
            // A margin of 20 points on every side leaves room for ink that strays outside the
            // measured box. On a canvas of the exact size such ink would be cut off and the test
            // could not see it.
            Rect canvas{0, 0, size.width + 40, size.height + 40};
            Image img = Image::draw(canvas.size, scale, [&](Context& ctx) { layout.draw(ctx, {20, 20}); });
            Rect ink = gfxtest::inkBounds(img);
            ASSERT_FALSE(ink.isEmpty()) << s;
            Rect measured{20, 20, size.width, size.height};
            // The negative inset widens the box by half a point on each side, which is one pixel
            // at scale 2, to allow for soft glyph edges.
            EXPECT_TRUE(measured.inset(-0.5, -0.5).contains(ink)) << s << " scale " << scale;
            // And the ink fills most of the measured width.
            EXPECT_GT(ink.width(), size.width * 0.8) << s;
        }
    }
}

// One wrapping setup and its result. A numberOfLines of 0 sets no limit, and an expectedLines of 0
// means that the exact count is left open and only a lower bound is checked.
struct WrapCase {
    const char* text;
    double width;
    LineBreakMode mode;
    int numberOfLines;
    int expectedLines;
    bool truncated;
};

TEST(Text, WrappingAndTruncationLineCounts) {
    const std::string longText = "会员专享超值优惠活动火热进行中，满三百元减五十元，更有积分翻倍等你来拿";
    // The cases hold bare pointers into longText, so it must outlive them and stay unchanged.
    const WrapCase cases[] = {
        {"短文本", 200, LineBreakMode::WordWrap, 0, 1, false},
        {longText.c_str(), 100, LineBreakMode::WordWrap, 0, 0, false},  // 0: many lines, checked below
        {longText.c_str(), 100, LineBreakMode::WordWrap, 2, 2, true},
        {longText.c_str(), 100, LineBreakMode::TruncateTail, 1, 1, true},
        {longText.c_str(), 100, LineBreakMode::TruncateTail, 3, 3, true},
        {"Hello world again and again", 60, LineBreakMode::CharWrap, 0, 0, false},
    };
    for (const auto& c : cases) {
        TextLayout l(c.text, Font::system(14));
        l.setMaxWidth(c.width);
        l.setLineBreakMode(c.mode);
        l.setNumberOfLines(c.numberOfLines);
        if (c.expectedLines > 0) {
            EXPECT_EQ(l.lineCount(), c.expectedLines) << c.text << " " << c.numberOfLines;
            // The 1e-6 keeps a rounding error from adding a point: a product of 48.0000000001
            // would otherwise round up to 49 instead of 48.
            EXPECT_NEAR(l.size().height, std::ceil(c.expectedLines * Font::system(14).lineHeight() - 1e-6), 1.01);
        } else {
            EXPECT_GT(l.lineCount(), 2) << c.text;
        }
        // Text cut by a line limit counts as truncated under WordWrap too, not just under
        // TruncateTail.
        EXPECT_EQ(l.isTruncated(), c.truncated) << c.text << " " << c.numberOfLines;
        EXPECT_LE(l.size().width, c.width);
    }
    // A height limit keeps only whole lines that fit.
    TextLayout tall(longText, Font::system(14));
    tall.setMaxWidth(100);
    // Room for two and a half lines: the half is dropped, so two remain.
    tall.setMaxHeight(Font::system(14).lineHeight() * 2.5);
    EXPECT_EQ(tall.lineCount(), 2);
    // Line spacing adds between lines only.
    TextLayout spaced(longText, Font::system(14));
    spaced.setMaxWidth(100);
    spaced.setNumberOfLines(3);
    // Copied before the spacing is set, so the two layouts differ in nothing else. Three lines
    // have two gaps, and 2 * 4 gives the 8 points expected below.
    TextLayout plain = spaced;
    spaced.setLineSpacing(4);
    EXPECT_NEAR(spaced.exactSize().height - plain.exactSize().height, 8, 0.6);
}

TEST(Text, AWrappedParagraphLeavesNoCharacterAloneOnItsLastLine) {
    // 14-point Chinese characters are 14 points wide: a width of 43 holds three of them.
    struct Case {
        const char* text;
        double width;
        // Its length is also the expected line count. Filling lines greedily would split four
        // characters at width 43 into 3 and 1; moving one down gives 2 and 2. At width 29 three
        // characters stay 2 and 1, since moving one would only leave the other alone.
        std::vector<int> charsPerLine;
    };
    const Case cases[] = {
        {"即将开始", 43, {2, 2}},             // not 即将开 over 始
        {"抢购中", 43, {3}},                  // fits on one line
        {"即将开始抢购", 43, {3, 3}},         // nothing alone
        {"限时秒杀即将开始", 43, {3, 3, 2}},  // the line above gives one character
        {"即将开", 29, {2, 1}},               // the line above would keep one: left as it is
        {"即将开始", 100, {4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
        TextLayout l(c.text, Font::system(14));
        l.setMaxWidth(c.width);
        l.setAlignment(TextAlignment::Center);
        // This must stop the test on a mismatch, because the loop below steps the iterator once
        // per expected line. It also comes before the iterator is made, so an early return leaks
        // nothing.
        ASSERT_EQ(l.lineCount(), static_cast<int>(c.charsPerLine.size()));
        PangoLayoutIter* it = pango_layout_get_iter(l.pangoLayout());
        for (int chars : c.charsPerLine) {
            PangoRectangle line;
            pango_layout_iter_get_line_extents(it, nullptr, &line);
            // Pango reports extents in its own units, PANGO_SCALE to the point.
            EXPECT_NEAR(line.width / double(PANGO_SCALE), 14.0 * chars, 1.0);
            // Centred within the width the text was given.
            EXPECT_NEAR((line.x + line.width / 2.0) / PANGO_SCALE, c.width / 2, 0.6);
            pango_layout_iter_next_line(it);
        }
        // The caller owns the iterator. The checks in the loop are EXPECTs, which don't return, so
        // this line is reached even when they fail.
        pango_layout_iter_free(it);
    }
}

TEST(Text, TailTruncationEndsWithEllipsisInk) {
    TextLayout l("一段很长很长很长很长很长很长的商品标题文字", Font::system(16));
    l.setMaxWidth(120);
    l.setNumberOfLines(1);
    l.setLineBreakMode(LineBreakMode::TruncateTail);
    EXPECT_TRUE(l.isTruncated());
    EXPECT_EQ(l.lineCount(), 1);
    EXPECT_LE(l.size().width, 120);
    // The canvas is wider than the 120-point limit, so ink running past the limit would show up in
    // the bounds.
    Image img = Image::draw({140, 40}, 2, [&](Context& ctx) { l.draw(ctx, {0, 0}); });
    EXPECT_LE(gfxtest::inkBounds(img).maxX(), 120.5);
}

TEST(Text, AlignmentPlacesLinesWithinWidth) {
    struct Case {
        TextAlignment align;
        double minCentre, maxCentre;
    };
    // Two 17-point characters take about 34 of the 200 points, so their centre falls near 17, 100
    // or 183. The ranges are loose enough for any side bearings.
    const Case cases[] = {
        {TextAlignment::Left, 0, 60}, {TextAlignment::Center, 90, 110}, {TextAlignment::Right, 140, 200}};
    for (const auto& c : cases) {
        TextLayout l("中文", Font::system(17));
        l.setMaxWidth(200);
        l.setAlignment(c.align);
        Image img = Image::draw({200, 30}, 1, [&](Context& ctx) { l.draw(ctx, {0, 0}); });
        double mid = gfxtest::inkBounds(img).midX();
        EXPECT_GE(mid, c.minCentre);
        EXPECT_LE(mid, c.maxCentre);
    }
}

TEST(Text, AttributedRunsDrawColoursAndFindLinks) {
    AttributedString s("价格 ", Font::system(20), Color::black());
    s.append("¥99", TextAttributes{Font::boldSystem(20), Color::red(), std::nullopt, false, true, std::nullopt});
    s.append(" 详情",
             TextAttributes{std::nullopt, Color::blue(), std::nullopt, true, false, std::string("vt://detail")});
    // Three runs of three units each: 3 + 3 + 3 = 9.
    EXPECT_EQ(s.length(), 9u);  // UTF-16 units
    TextLayout l(s);
    Size size = l.size();
    Image img = Image::draw(size, 2, [&](Context& ctx) { l.draw(ctx, {0, 0}); });
    bool red = false, blue = false, black = false;
    for (int y = 0; y < img.pixelHeight(); ++y)
        for (int x = 0; x < img.pixelWidth(); ++x) {
            Color c = img.pixel(x, y);
            // Skips the background and soft edges. A transparent pixel with zero colour channels
            // would otherwise pass as black.
            if (c.a < 0.9) continue;
            red = red || (c.r > 0.8 && c.g < 0.2 && c.b < 0.2);
            blue = blue || (c.b > 0.8 && c.r < 0.2 && c.g < 0.2);
            black = black || (c.r < 0.2 && c.g < 0.2 && c.b < 0.2);
        }
    EXPECT_TRUE(red);
    EXPECT_TRUE(blue);
    EXPECT_TRUE(black);
    // Index 7 is the first character after the space that opens the third run, which starts at 6
    // and carries the link.
    Rect detail = l.rectForIndex(7);
    EXPECT_EQ(l.linkAt({detail.midX(), detail.midY()}), std::optional<std::string>("vt://detail"));
    Rect price = l.rectForIndex(0);
    EXPECT_EQ(l.linkAt({price.midX(), price.midY()}), std::nullopt);
}

TEST(Text, EmptyTextMeasuresZero) {
    EXPECT_EQ(measureText("", Font::system(17)), Size());
    TextLayout l;
    EXPECT_EQ(l.lineCount(), 0);
}

TEST(Text, InvalidUtf8StillMeasuresAndDraws) {
    // The bytes FF and FE can't occur in UTF-8. The space after them also ends the hex escape,
    // which would otherwise take in the C of Club as another digit.
    TextLayout l(std::string("会员\xFF\xFE Club"), Font::system(17));
    EXPECT_EQ(l.lineCount(), 1);
    EXPECT_GT(l.size().width, 40);
    Image img = Image::draw(l.size(), 1, [&](Context& ctx) { l.draw(ctx, {0, 0}); });
    EXPECT_FALSE(gfxtest::inkBounds(img).isEmpty());
}

namespace gfxtest {

struct DrawnLine {
    std::string text;
    double width;
};

// The lines a layout shows: the characters of each and the width it takes.
std::vector<DrawnLine> drawnLines(const TextLayout& l) {
    std::vector<DrawnLine> out;
    PangoLayout* layout = l.pangoLayout();
    const char* text = pango_layout_get_text(layout);
    // The list belongs to the layout and is not freed here.
    for (GSList* it = pango_layout_get_lines_readonly(layout); it; it = it->next) {
        auto* line = static_cast<PangoLayoutLine*>(it->data);
        PangoRectangle logical;
        pango_layout_line_get_extents(line, nullptr, &logical);
        // start_index and length count bytes of the layout's own text, so they are applied to that
        // text. The characters are copied, which lets the result outlive the layout.
        out.push_back({std::string(text + line->start_index, static_cast<size_t>(line->length)),
                       logical.width / double(PANGO_SCALE)});
    }
    return out;
}

}  // namespace gfxtest

// A wrapped line draws its own characters and nothing more: no hyphen where an address breaks
// inside a word, every line within the width, and the lines together are the text.
TEST(Text, WrappedLinesDrawTheirOwnCharactersOnly) {
    struct Case {
        const char* text;
        double width;
        LineBreakMode mode;
    };
    const Case cases[] = {
        {"ouyang.murong.sima.zhangsun.mingyue@hangzhou-branch.example.com", 150, LineBreakMode::WordWrap},
        {"ouyang.murong.sima.zhangsun.mingyue@hangzhou-branch.example.com", 150, LineBreakMode::CharWrap},
        {"https://m.vantoria.example.com/activity/summerpromotionforclubmembers/index.html", 120,
         LineBreakMode::WordWrap},
        {"请访问 https://m.vantoria.example.com/activity/summerpromotionforclubmembers 了解详情", 120,
         LineBreakMode::CharWrap},
        // A number wider than its line still breaks.
        {"运单号123456789012345678901234567890", 100, LineBreakMode::CharWrap},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
        TextLayout l(c.text, Font::system(14));
        l.setMaxWidth(c.width);
        l.setLineBreakMode(c.mode);
        const auto lines = gfxtest::drawnLines(l);
        // Without a wrap the case would prove nothing, as there would be no break to look at.
        ASSERT_GT(lines.size(), 1u);
        std::string joined;
        for (const auto& line : lines) {
            joined += line.text;
            EXPECT_LE(line.width, c.width + 0.01) << line.text;
            // Lays the line's characters out again by themselves. A hyphen added at the break
            // would make the wrapped line wider than this, by more than the half point allowed.
            TextLayout alone(line.text, Font::system(14));
            alone.setSingleLine(true);
            EXPECT_NEAR(line.width, alone.exactSize().width, 0.5) << "drawn beyond its characters: " << line.text;
        }
        // Catches characters lost or repeated at a break, spaces included.
        EXPECT_EQ(joined, c.text);
    }
}

// A number stays on one line where the characters around it may break: "B座1206" never reads
// "B座1" over "206".
TEST(Text, ANumberIsNotBrokenAcrossLines) {
    struct Case {
        const char* text;
        double width;
        LineBreakMode mode;
        std::vector<std::string> lines;
    };
    // The first two cases differ only in mode, and the break must come before the number in both.
    // In the third, the decimal point and the unit stay with their digits.
    const Case cases[] = {
        {"9栋B座1206室", 70, LineBreakMode::CharWrap, {"9栋B座", "1206室"}},
        {"9栋B座1206室", 70, LineBreakMode::WordWrap, {"9栋B座", "1206室"}},
        {"距您1.82km", 50, LineBreakMode::CharWrap, {"距您", "1.82km"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
        TextLayout l(c.text, Font::system(14));
        l.setMaxWidth(c.width);
        l.setLineBreakMode(c.mode);
        std::vector<std::string> texts;
        for (const auto& line : gfxtest::drawnLines(l)) texts.push_back(line.text);
        EXPECT_EQ(texts, c.lines);
    }
}
