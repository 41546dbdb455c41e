#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>

#include "platform/ca/CA.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/GfxPrinters.h"

namespace frametest {

using ca::FrameRenderer;
using ca::Layer;
using gfx::Color;
using gfx::Rect;

std::shared_ptr<Layer> plate(Rect frame, std::optional<Color> bg) {
    auto l = Layer::create();
    l->setFrame(frame);
    l->setBackgroundColor(bg);
    return l;
}

// Where two frames' pixels differ: the count, and the first one found.
struct Difference {
    int count = 0;
    int x = -1, y = -1;
};

Difference differences(const gfx::Image& a, const gfx::Image& b) {
    Difference d;
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return {-1};
    cairo_surface_flush(a.surface());
    cairo_surface_flush(b.surface());
    const unsigned char* pa = cairo_image_surface_get_data(a.surface());
    const unsigned char* pb = cairo_image_surface_get_data(b.surface());
    int sa = cairo_image_surface_get_stride(a.surface()), sb = cairo_image_surface_get_stride(b.surface());
    for (int y = 0; y < a.pixelHeight(); ++y)
        for (int x = 0; x < a.pixelWidth(); ++x)
            if (std::memcmp(pa + y * sa + 4 * x, pb + y * sb + 4 * x, 4) != 0) {
                if (d.count++ == 0) d.x = x, d.y = y;
            }
    return d;
}

// The frame drawn over the last one must match the layer tree drawn afresh, pixel for pixel.
void expectSameAsWhole(FrameRenderer& frames, const Layer& root) {
    gfx::Image frame = frames.draw(root, 2);
    gfx::Image whole = ca::renderToImage(root, 2);
    Difference d = differences(frame, whole);
    EXPECT_EQ(d.count, 0) << "first at " << d.x << "," << d.y;
}

bool covers(const std::vector<FrameRenderer::PixelRect>& rects, int x, int y) {
    for (const auto& r : rects)
        if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return true;
    return false;
}

// A screen of a few plates: a banner, a line of text, a card beside them.
struct Screen {
    std::shared_ptr<Layer> root = plate({0, 0, 320, 240}, Color::white());
    std::shared_ptr<Layer> banner = plate({0, 0, 320, 100}, std::nullopt);
    std::shared_ptr<Layer> page = plate({0, 0, 320, 100}, Color::red());
    std::shared_ptr<ca::TextLayer> line = ca::TextLayer::create();
    std::shared_ptr<Layer> card = plate({200, 150, 100, 60}, Color::blue());
    int cardDraws = 0;
    Screen() {
        banner->masksToBounds = true;
        banner->addSublayer(page);
        root->addSublayer(banner);
        line->setFrame({10, 110, 200, 24});
        line->string = "今日特惠";
        line->font = gfx::Font::system(15);
        line->foregroundColor = Color::black();
        line->setNeedsDisplay();
        root->addSublayer(line);
        card->setCornerRadius(8);
        card->drawFn = [this](gfx::Context& ctx, const Rect&) {
            ++cardDraws;
            ctx.fillRect({10, 10, 20, 20}, Color::green());
        };
        root->addSublayer(card);
    }
};

}  // namespace frametest

using frametest::covers;
using frametest::differences;
using frametest::expectSameAsWhole;
using frametest::plate;

TEST(FrameRenderer, DrawsTheFirstFrameWholeAndThenNothingWhileNothingChanges) {
    frametest::Screen s;
    FrameRenderer frames;
    gfx::Image first = frames.draw(*s.root, 2);
    EXPECT_EQ(frames.changed(), (std::vector<FrameRenderer::PixelRect>{{0, 0, 640, 480}}));
    EXPECT_EQ(differences(first, ca::renderToImage(*s.root, 2)).count, 0);
    first = {};
    int draws = s.cardDraws;
    frames.draw(*s.root, 2);
    EXPECT_TRUE(frames.changed().empty());
    EXPECT_EQ(s.cardDraws, draws) << "nothing changed, nothing is drawn";
}

TEST(FrameRenderer, RepaintsAChangedLayersRectAndKeepsTheRest) {
    frametest::Screen s;
    FrameRenderer frames;
    frames.draw(*s.root, 2);
    int draws = s.cardDraws;

    s.page->setBackgroundColor(Color::fromHex("#FF8800"));
    expectSameAsWhole(frames, *s.root);
    EXPECT_TRUE(covers(frames.changed(), 100, 100));
    EXPECT_FALSE(covers(frames.changed(), 500, 360)) << "the card did not change";
    EXPECT_FALSE(covers(frames.changed(), 100, 240)) << "nor did the line";
    // The card's drawing ran for the frame compared, not for the repaint.
    EXPECT_EQ(s.cardDraws, draws + 1);

    // A text layer's new string repaints its line, and only it.
    s.line->string = "限时抢购";
    expectSameAsWhole(frames, *s.root);
    EXPECT_TRUE(covers(frames.changed(), 40, 240));
    EXPECT_FALSE(covers(frames.changed(), 100, 100));
    EXPECT_FALSE(covers(frames.changed(), 500, 360));

    // Own drawing changed and asked to be drawn again.
    s.card->setNeedsDisplay();
    expectSameAsWhole(frames, *s.root);
    EXPECT_TRUE(covers(frames.changed(), 500, 360));
    EXPECT_FALSE(covers(frames.changed(), 100, 100));
}

TEST(FrameRenderer, RepaintsWhereALayerWasAndWhereItIsAfterItMovesOrGoes) {
    frametest::Screen s;
    auto next = plate({320, 0, 320, 100}, Color::fromHex("#22AA66"));
    s.banner->addSublayer(next);
    FrameRenderer frames;
    frames.draw(*s.root, 2);
    // The banner turns a page: its content slides left under the banner's clip.
    for (double x : {-80.0, -200.0, -320.0}) {
        s.banner->setBounds({-x, 0, 320, 100});
        expectSameAsWhole(frames, *s.root);
        EXPECT_FALSE(covers(frames.changed(), 500, 360));
    }
    // The card moves: no trace left where it was.
    s.card->setPosition({60, 190});
    expectSameAsWhole(frames, *s.root);
    EXPECT_TRUE(covers(frames.changed(), 500, 360));
    EXPECT_TRUE(covers(frames.changed(), 120, 380));
    // And goes.
    s.card->removeFromSuperlayer();
    expectSameAsWhole(frames, *s.root);
    // Hidden and shown again.
    s.line->setHidden(true);
    expectSameAsWhole(frames, *s.root);
    s.line->setHidden(false);
    expectSameAsWhole(frames, *s.root);
}

TEST(FrameRenderer, ALayerAboveTheChangedOneIsDrawnOverItAgain) {
    frametest::Screen s;
    // Half over the banner's page, half below it; translucent, so what is under it shows.
    auto over = plate({100, 60, 120, 80}, Color(1, 1, 1, 0.5));
    over->setCornerRadius(10);
    over->setBorderWidth(2);
    over->setBorderColor(Color::black());
    s.root->addSublayer(over);
    FrameRenderer frames;
    frames.draw(*s.root, 2);
    s.page->setBackgroundColor(Color::fromHex("#3366FF"));
    expectSameAsWhole(frames, *s.root);
    gfx::Image frame = frames.draw(*s.root, 2);
    // Inside the overlap: the page's new blue under the white veil, not the page alone.
    Color mid = frame.pixel(300, 160);
    EXPECT_TRUE(mid.approxEquals(Color(0.6, 0.7, 1), 0.03)) << testing::PrintToString(mid);
    frame = {};
    // The banner's opacity changes how its page shows: repainted.
    s.banner->setOpacity(0.5);
    expectSameAsWhole(frames, *s.root);
}

TEST(FrameRenderer, AShadowNextToAChangeIsRepaintedWholeOrNotAtAll) {
    frametest::Screen s;
    auto lifted = plate({40, 150, 100, 60}, Color::white());
    lifted->setShadowColor(Color::black());
    lifted->setShadowOpacity(0.5);
    lifted->setShadowRadius(6);
    lifted->setShadowOffset({0, 3});
    s.root->addSublayer(lifted);
    auto dot = plate({150, 170, 20, 20}, Color::red());
    s.root->addSublayer(dot);
    FrameRenderer frames;
    frames.draw(*s.root, 2);
    // The dot sits in the shadow's reach: a repaint of the dot alone would blur a cut shadow.
    dot->setBackgroundColor(Color::green());
    expectSameAsWhole(frames, *s.root);
    EXPECT_TRUE(covers(frames.changed(), 100, 360)) << "the shadowed card is repainted with it";
    // A group's shadow around its sublayers, one of them changing.
    auto group = plate({20, 20, 80, 60}, std::nullopt);
    auto inner = plate({10, 10, 40, 30}, Color::red());
    group->addSublayer(inner);
    group->setShadowOpacity(0.6);
    group->setShadowRadius(4);
    s.root->addSublayer(group);
    expectSameAsWhole(frames, *s.root);
    inner->setPosition({50, 40});
    expectSameAsWhole(frames, *s.root);
    inner->setOpacity(0.5);
    expectSameAsWhole(frames, *s.root);
}

TEST(FrameRenderer, DrawsWholeWhileTheLastFrameIsHeldOrWhenAsked) {
    frametest::Screen s;
    FrameRenderer frames;
    gfx::Image held = frames.draw(*s.root, 2);
    s.page->setBackgroundColor(Color::black());
    gfx::Image next = frames.draw(*s.root, 2);
    EXPECT_EQ(frames.changed(), (std::vector<FrameRenderer::PixelRect>{{0, 0, 640, 480}}));
    EXPECT_TRUE(held.pixel(10, 10).approxEquals(Color::red())) << "the held frame is left as it was";
    EXPECT_TRUE(next.pixel(10, 10).approxEquals(Color::black()));
    held = {};
    next = {};
    frames.draw(*s.root, 2, true);
    EXPECT_EQ(frames.changed(), (std::vector<FrameRenderer::PixelRect>{{0, 0, 640, 480}}));
}
