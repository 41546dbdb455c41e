#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/ca/CA.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/TextLayout.h"
#include "platform/testing/App.h"
#include "platform/ui/WebTextMeasure.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// The page's text laid out whole, as one layout: what the page must look like and measure.
gfx::TextLayout wholePage(const std::string& visible, double width) {
    gfx::TextLayout layout(visible, gfx::Font::system(14), gfx::Color::black());
    layout.setMaxWidth(width - 16);
    return layout;
}

std::shared_ptr<WebView> loaded(testing::App& app, const std::string& html, const gfx::Rect& frame) {
    auto web = WebView::create(frame);
    app.window().addSubview(web);
    web->loadHTMLString(html);
    app.driver().runLoop();
    return web;
}

// The whole layout drawn at a scroll offset over the background, inside clip when given.
gfx::Image drawnStraight(WebView& web, const std::string& visible, double offset,
                         std::optional<gfx::Rect> clip = std::nullopt) {
    const gfx::Size size = web.bounds().size;
    gfx::Context c(size, 2);
    if (clip) c.clipToRect(*clip);
    c.fillRect({0, 0, size.width, size.height}, *web.backgroundColor());
    c.translate(0, -offset);
    wholePage(visible, size.width).draw(c, {8, 8});
    return c.makeImage();
}

// Pixels of the page at a scroll offset, and of the whole layout drawn there.
void expectSamePixels(WebView& web, const std::string& visible, double offset, const std::string& what) {
    web.setContentOffset({0, offset});
    const gfx::Image drawn = ca::renderToImage(*web.layer(), 2);
    const gfx::Image expected = drawnStraight(web, visible, offset);
    ASSERT_EQ(drawn.pixelWidth(), expected.pixelWidth());
    ASSERT_EQ(drawn.pixelHeight(), expected.pixelHeight());
    EXPECT_TRUE(drawn.rgba() == expected.rgba()) << what << " at " << offset;
}

std::string numbered(int count) {
    std::string html;
    for (int i = 1; i <= count; ++i)
        html += "<p>第" + std::to_string(i) + "条：120W超级快充，IP68防尘防水，5000mAh大电池。正品保障。</p>";
    return html;
}

std::string numberedText(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += (i > 1 ? "\n" : "") +
                ("第" + std::to_string(i) + "条：120W超级快充，IP68防尘防水，5000mAh大电池。正品保障。");
    return text;
}

// Where Pango puts the line after a paragraph (ended by a line end, as in a page) laid out at `width`.
double pangoParagraphHeight(const std::string& text, double width) {
    gfx::TextLayout layout(text + "\n", gfx::Font::system(14), gfx::Color::black());
    layout.setMaxWidth(width);
    PangoLayoutIter* it = pango_layout_get_iter(layout.pangoLayout());
    while (pango_layout_iter_next_line(it)) {
    }
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(it, nullptr, &logical);
    pango_layout_iter_free(it);
    return logical.y / static_cast<double>(PANGO_SCALE);
}

}  // namespace

// The page is laid out a paragraph at a time; it measures and draws as the whole text laid out at
// once: lines broken the same, no paragraph's last character left alone except the page's own.
TEST(WebViewPieces, MeasuresAndDrawsAsTheWholeTextLaidOutAtOnce) {
    struct Case {
        const char* name;
        std::string html, visible;
        double width;
    };
    const std::vector<Case> cases = {
        {"paragraphs", "<p>正品保障，支持七天无理由退换。</p><p>Ships in 24 hours.</p><div>顺丰包邮</div>",
         "正品保障，支持七天无理由退换。\nShips in 24 hours.\n顺丰包邮", 320},
        // 22 characters at 14 points over 304 points: 21 on a line and one left below it.
        {"one character over",
         "<p>一二三四五六七八九十一二三四五六七八九十一二</p><p>一二三四五六七八九十一二三四五六七八九十一二</p>",
         "一二三四五六七八九十一二三四五六七八九十一二\n一二三四五六七八九十一二三四五六七八九十一二", 320},
        {"a long word and a table",
         "<p>Supercalifragilisticexpialidocious-and-more-words</p><table><tr><td>颜色"
         "</td><td>松柏绿</td></tr><tr><td>版本</td><td>12GB+256GB</td></tr></table>",
         "Supercalifragilisticexpialidocious-and-more-words\n颜色   松柏绿\n版本   12GB+256GB", 150},
        {"bad bytes", "<p>坏\xE4字节</p><p>\xFF\xFE</p>", "坏\xE4字节\n\xFF\xFE", 320},
        {"no text", "<p></p><script>var a = 1;</script>", "", 320},
        {"one paragraph", "<b>限时</b>特惠", "限时 特惠", 200},
        {"many paragraphs", numbered(120), numberedText(120), 320},
    };
    testing::App app;
    for (const auto& c : cases) {
        auto web = loaded(app, c.html, {0, 0, c.width, 480});
        const double whole = wholePage(c.visible, c.width).size().height + 16;
        EXPECT_EQ(web->contentHeight(), whole) << c.name;
        EXPECT_EQ(web->evaluateScript("document.body.offsetHeight;"),
                  std::to_string(static_cast<long long>(std::ceil(whole))))
            << c.name;
        expectSamePixels(*web, c.visible, 0, c.name);
        web->removeFromSuperview();
    }
}

// Scrolled anywhere in a long page (and sized to it, as the product screen sizes it), the frame
// shows the same pixels as the whole text drawn there: the pieces in view, each at its place.
TEST(WebViewPieces, AScrolledLongPageDrawsThePiecesInViewInTheirPlaces) {
    testing::App app;
    auto web = loaded(app, numbered(240), {0, 0, 320, 480});
    const std::string visible = numberedText(240);
    const double height = web->contentHeight();
    EXPECT_EQ(height, wholePage(visible, 320).size().height + 16);
    for (double offset : {0.0, 1234.5, height / 2, height - 480}) expectSamePixels(*web, visible, offset, "240");
    // Scrolled on and back, frames drawn partly from what earlier frames kept: the same pixels.
    for (double offset : {1234.5, 1300.0, 1234.5, 1200.25, 1100.0, 0.0, 1234.5})
        expectSamePixels(*web, visible, offset, "again");
}

// The kept bands copied into a bitmap of its own placed at an offset (a group under a clip
// shorter than the view), and over a tinted background (whose bands keep every colour): the same
// pixels as the text drawn straight there.
TEST(WebViewPieces, KeptBandsGiveTheSamePixelsInAGroupAndOverATint) {
    testing::App app;
    auto web = loaded(app, numbered(240), {0, 0, 320, 480});
    const std::string visible = numberedText(240);
    const gfx::Rect clip{0, 100.5, 320, 200};
    for (double offset : {0.0, 1234.5, 1300.0, 1234.5}) {
        web->setContentOffset({0, offset});
        gfx::Context c(web->bounds().size, 2);
        c.clipToRect(clip);
        cairo_push_group(c.cairo());
        ca::render(*web->layer(), c);
        cairo_pop_group_to_source(c.cairo());
        cairo_paint(c.cairo());
        EXPECT_TRUE(c.makeImage().rgba() == drawnStraight(*web, visible, offset, clip).rgba()) << offset;
    }
    web->setBackgroundColor(gfx::Color(1, 0.97, 0.85));
    for (double offset : {0.0, 1234.5, 1300.0, 1234.5}) expectSamePixels(*web, visible, offset, "tinted");
}

// A new page or a new width lays the text out again.
TEST(WebViewPieces, ANewPageOrWidthIsLaidOutAgain) {
    testing::App app;
    auto web = loaded(app, numbered(40), {0, 0, 320, 480});
    EXPECT_EQ(web->contentHeight(), wholePage(numberedText(40), 320).size().height + 16);
    web->setFrame({0, 0, 200, 480});
    EXPECT_EQ(web->contentHeight(), wholePage(numberedText(40), 200).size().height + 16);
    expectSamePixels(*web, numberedText(40), 300, "narrower");
    web->loadHTMLString("<p>第二页</p>");
    app.driver().runLoop();
    EXPECT_EQ(web->contentHeight(), wholePage("第二页", 200).size().height + 16);
    expectSamePixels(*web, "第二页", 0, "second page");
}

// Paragraphs measured without a layout take exactly the height Pango gives them: random text of
// ideographs, CJK and fullwidth punctuation, digits, Latin words and ASCII signs, at many widths
// (exact fits among them); what the measure declines (blanks, over-long words) the page lays out.
TEST(WebViewPieces, MeasuredParagraphsTakeTheHeightPangoGivesThem) {
    testing::App app;
    const std::vector<std::string> parts = {
        "超", "级", "快",   "充",   "防",      "尘",         "水",    "电",    "池", "正",    "品",    "保",  "障",
        "七", "天", "无",   "理",   "由",      "退",         "换",    "鑫",    "龘", "，",    "。",    "：",  "；",
        "、", "！", "？",   "（",   "）",      "《",         "》",    "「",    "」", "“",     "”",     "…",   "—",
        "％", "＋", "120W", "IP68", "5000mAh", "12GB+256GB", "Wi-Fi", "USB-C", "AV", "To",    "fi",    "ffl", "3.5mm",
        "(",  ")",  "/",    "%",    "-",       "A",          "W",     "1",     "99", "1,299", "Ships", "x"};
    // What the measure leaves to a layout: blanks, signs outside its ranges, words wider than a line.
    const std::vector<std::string> others = {
        " ", "¥", "…", "—", "“", "ｍＡｈ", "http://a.example/b?c=d&e=f&g=h&i=j&k=l"};
    std::mt19937 random(44);
    int measured = 0, declined = 0;
    for (double width : {320.0, 310.0, 300.0, 200.0, 150.0, 96.0, 375.0}) {
        detail::WebTextMeasure measure(gfx::Font::system(14), width - 16);
        for (int n = 0; n < 400; ++n) {
            std::string text;
            const size_t length = 1 + random() % 60;
            for (size_t k = 0; k < length; ++k)
                text += n % 4 == 0 && random() % 8 == 0 ? others[random() % others.size()]
                        : random() % 2 == 0             ? parts[random() % 22]  // ideographs
                                                        : parts[random() % parts.size()];
            auto height = measure.paragraphHeight(text);
            if (!height) {
                ++declined;
                continue;
            }
            ++measured;
            EXPECT_EQ(*height, pangoParagraphHeight(text, width - 16)) << text << " at " << width;
        }
    }
    EXPECT_GT(measured, 500);
    EXPECT_GT(declined, 100);
    // Paragraphs of the characters whose break places the measure works out itself (ideographs,
    // ASCII letters and digits, the CJK, fullwidth and ASCII stops): all measured, all Pango's height.
    const std::vector<std::string> simple = {"超", "级", "快", "充", "龘",      "㐀", "，", "。",   "：",
                                             "；", "！", "？", "、", "．",      "!",  "?",  "120W", "IP68",
                                             "To", "fi", "x",  "1",  "5000mAh", "AV", "Wi", "99"};
    int simpleMeasured = 0;
    for (double width : {320.0, 304.0, 200.0, 150.0, 96.0}) {
        detail::WebTextMeasure measure(gfx::Font::system(14), width - 16);
        for (int n = 0; n < 300; ++n) {
            std::string text;
            const size_t length = 1 + random() % 50;
            for (size_t k = 0; k < length; ++k) text += simple[random() % simple.size()];
            if (auto height = measure.paragraphHeight(text)) {
                ++simpleMeasured;
                EXPECT_EQ(*height, pangoParagraphHeight(text, width - 16)) << text << " at " << width;
            }
        }
    }
    // Some hold a Latin word across a break place Pango marks for a hyphen: those are laid out.
    EXPECT_GT(simpleMeasured, 300);
    EXPECT_TRUE(detail::WebTextMeasure(gfx::Font::system(14), 304)
                    .paragraphHeight("第1条：120W超级快充，IP68防尘防水，5000mAh大电池。正品保障，七天无理由退换。"));
}

}  // namespace ui
