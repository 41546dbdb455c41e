#include <gtest/gtest.h>

#include <functional>

#include "platform/ca/CA.h"
#include "platform/foundation/RunLoop.h"
#include "platform/gfx/GfxPrinters.h"
#include "support/TempDir.h"

using namespace ca;
using gfx::Color;
using gfx::Rect;

namespace catest {

std::shared_ptr<Layer> box(Rect frame, std::optional<Color> bg) {
    auto l = Layer::create();
    l->setFrame(frame);
    l->setBackgroundColor(bg);
    return l;
}

// Colour at a point (in points) of an image at scale 2.
Color at(const gfx::Image& img, double x, double y) { return img.pixel((int)(x * 2), (int)(y * 2)); }

}  // namespace catest

using catest::at;
using catest::box;

TEST(Render, BackgroundBorderAndCornerRadius) {
    auto root = box({0, 0, 100, 100}, Color::white());
    auto card = box({10, 10, 80, 80}, Color::red());
    card->setBorderWidth(4);
    card->setBorderColor(Color::blue());
    card->setCornerRadius(20);
    root->addSublayer(card);
    gfx::Image img = renderToImage(*root, 2);
    EXPECT_EQ(img.size(), gfx::Size(100, 100));
    EXPECT_TRUE(at(img, 50, 50).approxEquals(Color::red()));
    EXPECT_TRUE(at(img, 11, 50).approxEquals(Color::blue()));    // border at the left edge
    EXPECT_TRUE(at(img, 50, 88.5).approxEquals(Color::blue()));  // and the bottom
    EXPECT_TRUE(at(img, 11, 11).approxEquals(Color::white()));   // corner cut away
    EXPECT_TRUE(at(img, 5, 5).approxEquals(Color::white()));
}

TEST(Render, MasksToBoundsClipsChildren) {
    for (bool masks : {false, true}) {
        auto root = box({0, 0, 100, 100}, Color::white());
        auto parent = box({10, 10, 40, 40}, Color::green());
        parent->masksToBounds = masks;
        parent->addSublayer(box({20, 20, 50, 50}, Color::blue()));  // sticks out
        root->addSublayer(parent);
        gfx::Image img = renderToImage(*root, 2);
        EXPECT_TRUE(at(img, 45, 45).approxEquals(Color::blue()));
        EXPECT_TRUE(at(img, 70, 70).approxEquals(masks ? Color::white() : Color::blue())) << masks;
    }
    // Rounded clipping uses the corner radius.
    auto root = box({0, 0, 100, 100}, Color::white());
    auto round = box({0, 0, 100, 100}, std::nullopt);
    round->setCornerRadius(50);
    round->masksToBounds = true;
    round->addSublayer(box({0, 0, 100, 100}, Color::red()));
    root->addSublayer(round);
    gfx::Image img = renderToImage(*root, 2);
    EXPECT_TRUE(at(img, 3, 3).approxEquals(Color::white()));
    EXPECT_TRUE(at(img, 50, 50).approxEquals(Color::red()));
}

TEST(Render, OpacityHiddenOrderAndTransform) {
    auto root = box({0, 0, 100, 100}, Color::white());
    auto half = box({0, 0, 50, 50}, Color::black());
    half->setOpacity(0.5);
    half->addSublayer(box({0, 0, 25, 25}, Color::black()));  // one group: no double darkening
    auto hidden = box({50, 0, 50, 50}, Color::red());
    hidden->setHidden(true);
    auto under = box({0, 50, 50, 50}, Color::red());
    auto over = box({25, 50, 50, 50}, Color::blue());
    auto turned = box({60, 60, 30, 10}, Color::green());
    turned->setAffineTransform(gfx::AffineTransform::rotation(gfx::kPi / 2));  // about its centre
    for (auto& l : {half, hidden, under, over, turned}) root->addSublayer(l);
    gfx::Image img = renderToImage(*root, 2);
    EXPECT_NEAR(at(img, 10, 10).r, 0.5, 0.01);
    EXPECT_TRUE(at(img, 10, 10).approxEquals(at(img, 40, 40)));
    EXPECT_TRUE(at(img, 75, 25).approxEquals(Color::white()));
    EXPECT_TRUE(at(img, 10, 75).approxEquals(Color::red()));
    EXPECT_TRUE(at(img, 30, 75).approxEquals(Color::blue()));   // later sibling on top
    EXPECT_TRUE(at(img, 75, 52).approxEquals(Color::green()));  // turned upright: 10 wide, 30 tall
    EXPECT_TRUE(at(img, 85, 65).approxEquals(Color::white()));
    EXPECT_EQ(turned->frame().size.width, 10);
}

TEST(Render, ContentsCustomDrawingShapesGradientsAndText) {
    auto root = box({0, 0, 200, 100}, Color::white());
    auto pic = box({0, 0, 50, 50}, std::nullopt);
    pic->contents = gfx::Image::filled({10, 10}, Color::red(), 2);
    pic->contentsGravity = ContentsGravity::Center;  // stays 10x10 in the middle
    auto custom = box({50, 0, 50, 50}, std::nullopt);
    custom->drawFn = [](gfx::Context& ctx, const Rect& b) { ctx.fillRect(b.inset(10, 10), Color::blue()); };
    auto shape = ShapeLayer::create();
    shape->setFrame({100, 0, 50, 50});
    shape->path = gfx::Path::line({0, 25}, {50, 25});
    shape->fillColor.reset();
    shape->strokeColor = Color::black();
    shape->lineWidth = 6;
    shape->strokeEnd = 0.5;
    auto grad = GradientLayer::create();
    grad->setFrame({150, 0, 50, 50});
    grad->colors = {Color::black(), Color::white()};
    auto text = TextLayer::create();
    text->setFrame({0, 50, 200, 50});
    text->string = "会员 Club";
    text->foregroundColor = Color::black();
    for (std::shared_ptr<Layer> l :
         {pic, custom, std::shared_ptr<Layer>(shape), std::shared_ptr<Layer>(grad), std::shared_ptr<Layer>(text)})
        root->addSublayer(l);
    gfx::Image img = renderToImage(*root, 2);
    EXPECT_TRUE(at(img, 25, 25).approxEquals(Color::red()));
    EXPECT_TRUE(at(img, 15, 15).approxEquals(Color::white()));
    EXPECT_TRUE(at(img, 75, 25).approxEquals(Color::blue()));
    EXPECT_TRUE(at(img, 55, 5).approxEquals(Color::white()));
    EXPECT_TRUE(at(img, 110, 25).approxEquals(Color::black()));  // first half stroked
    EXPECT_TRUE(at(img, 140, 25).approxEquals(Color::white()));  // strokeEnd 0.5
    EXPECT_LT(at(img, 175, 2).r, 0.1);                           // gradient top to bottom
    EXPECT_GT(at(img, 175, 48).r, 0.9);
    int ink = 0;
    for (int y = 100; y < 200; ++y)
        for (int x = 0; x < 400; ++x) ink += img.pixel(x, y).r < 0.5;
    EXPECT_GT(ink, 50);
}

TEST(Render, MaskLayerAndShadow) {
    auto root = box({0, 0, 100, 100}, Color::white());
    auto masked = box({0, 0, 50, 50}, Color::red());
    auto mask = box({0, 0, 25, 50}, Color::black());  // left half only
    masked->mask = mask;
    auto shadowed = box({50, 50, 30, 30}, Color::blue());
    shadowed->setShadowOpacity(1);
    shadowed->setShadowOffset({8, 8});
    shadowed->setShadowRadius(1);
    root->addSublayer(masked);
    root->addSublayer(shadowed);
    gfx::Image img = renderToImage(*root, 2);
    EXPECT_TRUE(at(img, 10, 25).approxEquals(Color::red()));
    EXPECT_TRUE(at(img, 40, 25).approxEquals(Color::white()));
    EXPECT_TRUE(at(img, 65, 65).approxEquals(Color::blue()));
    EXPECT_LT(at(img, 85, 85).r, 0.2);  // the shadow, down-right
    EXPECT_TRUE(at(img, 45, 45).approxEquals(Color::white()));
}

TEST(Render, WritesPngOfALayer) {
    testsupport::TempDir dir;
    auto root = box({0, 0, 320, 568}, Color::fromHex("#F5F5F5"));
    ASSERT_TRUE(writePNG(*root, 2, dir.path() / "screen.png"));
    gfx::Image back = gfx::Image::fromFile(dir.path() / "screen.png", 2);
    EXPECT_EQ(back.pixelWidth(), 640);
    EXPECT_EQ(back.pixelHeight(), 1136);
    EXPECT_TRUE(back.pixel(5, 5).approxEquals(Color::fromHex("#F5F5F5")));
}

TEST(Render, PerspectiveTurnForeshortens) {
    struct Case {
        bool onSublayerTransform;
    };
    for (Case c : {Case{false}, Case{true}}) {
        auto root = box({0, 0, 100, 100}, Color::white());
        auto card = box({10, 10, 80, 80}, Color::blue());
        gfx::Transform3D turn = gfx::Transform3D::rotation(gfx::kPi / 3, 0, 1, 0);
        if (c.onSublayerTransform) {
            root->sublayerTransform = gfx::Transform3D::perspective(400);
            card->setTransform(turn);
        } else {
            card->setTransform(turn.concat(gfx::Transform3D::perspective(400)));
        }
        root->addSublayer(card);
        gfx::Image img = renderToImage(*root, 2);
        EXPECT_TRUE(at(img, 50, 50).approxEquals(Color::blue()));
        // Turned 60 degrees the card is about half as wide: its old edges show the background.
        EXPECT_TRUE(at(img, 15, 50).approxEquals(Color::white())) << c.onSublayerTransform;
        EXPECT_TRUE(at(img, 85, 50).approxEquals(Color::white())) << c.onSublayerTransform;
    }
}

TEST(Render, ShadowPathAndGradientLocations) {
    auto root = box({0, 0, 100, 60}, Color::white());
    // A shadow from its path alone: the layer itself draws nothing.
    auto ghost = box({10, 10, 30, 30}, std::nullopt);
    ghost->shadowPath = gfx::Path::rect({0, 0, 30, 30});
    ghost->setShadowOpacity(1);
    ghost->setShadowOffset({0, 20});
    ghost->setShadowRadius(0);
    auto grad = GradientLayer::create();
    grad->setFrame({50, 0, 50, 60});
    grad->colors = {Color::red(), Color::red(), Color::blue()};
    grad->locations = {0, 0.5, 1};
    grad->startPoint = {0, 0.5};
    grad->endPoint = {1, 0.5};
    root->addSublayer(ghost);
    root->addSublayer(grad);
    gfx::Image img = renderToImage(*root, 2);
    EXPECT_TRUE(at(img, 25, 20).approxEquals(Color::white()));      // no body
    EXPECT_TRUE(at(img, 25, 45).approxEquals(Color::black()));      // its shadow, 20 below
    EXPECT_TRUE(at(img, 70, 30).approxEquals(Color::red(), 0.02));  // solid up to the middle stop
    EXPECT_GT(at(img, 98, 30).b, 0.9);
}

// Layers wholly outside the clip are not drawn at any depth; a visible layer
// deep under an off-screen one that does not clip still is, and so is a
// centred picture reaching into view from outside.
TEST(Render, LayersOutsideTheClipAreSkippedAtEveryDepth) {
    int drawn = 0;
    std::vector<std::string> drawnNames;
    auto counted = [&](const std::string& name, Rect frame) {
        auto l = Layer::create();
        l->name = name;
        l->setFrame(frame);
        l->drawFn = [&drawn, &drawnNames, name](gfx::Context& ctx, const Rect& b) {
            ++drawn;
            drawnNames.push_back(name);
            ctx.fillRect(b, Color::blue());
        };
        return l;
    };
    auto root = box({0, 0, 100, 100}, Color::white());
    auto table = box({0, 20, 100, 55}, std::nullopt);
    table->masksToBounds = true;
    root->addSublayer(table);
    for (int i = 0; i < 50; ++i) {
        auto cell = counted("cell" + std::to_string(i), {0, i * 20.0, 100, 20});
        cell->addSublayer(counted("label" + std::to_string(i), {5, 5, 30, 10}));
        table->addSublayer(cell);
    }
    // Off the screen and not clipping, with a child placed back into view three levels down.
    auto away = counted("away", {200, 0, 10, 10});
    auto middle = Layer::create();
    middle->setFrame({0, 0, 10, 10});
    away->addSublayer(middle);
    auto deep = counted("deep", {-195, 85, 10, 10});
    middle->addSublayer(deep);
    root->addSublayer(away);
    // A masked-out branch: its child would reach into view but the parent clips it.
    auto clipped = counted("clipped", {150, 0, 20, 20});
    clipped->masksToBounds = true;
    clipped->addSublayer(counted("clippedChild", {-140, 0, 10, 10}));
    root->addSublayer(clipped);
    // Reaching in from outside: a centred picture larger than its layer.
    auto picture = Layer::create();
    picture->setFrame({110, 40, 2, 2});
    picture->contents = gfx::Image::filled({40, 10}, Color::green(), 2);
    picture->contentsGravity = ContentsGravity::Center;
    root->addSublayer(picture);

    gfx::Image img = renderToImage(*root, 2);
    // Rows 0-2 are in view (the table shows 55 points of 20-point rows), each with its label; the
    // deep child is drawn, the far parents and the clipped branch are not.
    std::vector<std::string> expected = {"cell0", "label0", "cell1", "label1", "cell2", "label2", "deep"};
    EXPECT_EQ(drawnNames, expected);
    EXPECT_EQ(drawn, 7);
    EXPECT_TRUE(at(img, 7, 92).approxEquals(Color::blue()));    // the deep child
    EXPECT_TRUE(at(img, 99, 41).approxEquals(Color::green()));  // the picture reaching in
    EXPECT_TRUE(at(img, 50, 90).approxEquals(Color::white()));
}

// Between frames the renderer keeps where each branch draws; every kind of
// change that brings something into view (or takes it out) shows in the next
// frame. The scene is a clipped list of 40 rows of 20 points, rows 0-4 in view;
// row 30 holds a red mark, far below.
TEST(Render, KeptExtentsFollowEveryChange) {
    fnd::RunLoop::main().setClock(std::make_shared<fnd::ManualClock>());
    struct Scene {
        std::shared_ptr<Layer> root, table;
        std::vector<std::shared_ptr<Layer>> rows;
        std::shared_ptr<Layer> mark;  // in row 30 at (40, 5) of the row, 10 x 10
    };
    struct Case {
        const char* name;
        std::function<void(Scene&)> before, change;
        gfx::Point probe;
        Color shown;
    };
    const Case cases[] = {
        {"a row moves",
         nullptr,
         [](Scene& s) {
             s.rows[30]->setFrame({0, 40, 100, 20});
         },
         {45, 50},
         Color::red()},
        {"a row's child moves",
         nullptr,
         [](Scene& s) {
             s.mark->setFrame({40, -560, 10, 10});
         },
         {45, 45},
         Color::red()},
        {"a grandchild is added",
         nullptr,
         [](Scene& s) {
             s.mark->addSublayer(box({0, -560, 10, 10}, Color::blue()));
         },
         {45, 50},
         Color::blue()},
        {"the list scrolls",
         nullptr,
         [](Scene& s) {
             s.table->setBounds({0, 580, 100, 100});
         },
         {45, 30},
         Color::red()},
        {"a row is added out of order",
         nullptr,
         [](Scene& s) {
             s.table->addSublayer(box({40, 45, 10, 10}, Color::blue()));
         },
         {45, 50},
         Color::blue()},
        {"a row in view is removed",
         [](Scene& s) {
             s.rows[2]->addSublayer(box({40, 5, 10, 10}, Color::blue()));
         },
         [](Scene& s) { s.rows[2]->removeFromSuperlayer(); },
         {45, 50},
         Color::white()},
        {"a clipping row stops clipping",
         [](Scene& s) {
             s.rows[30]->masksToBounds = true;
             s.mark->setFrame({40, -560, 10, 10});
         },
         [](Scene& s) { s.rows[30]->masksToBounds = false; },
         {45, 45},
         Color::red()},
        {"a picture grows past its layer",
         [](Scene& s) {
             s.mark->contents = gfx::Image::filled({10, 10}, Color::green(), 2);
             s.mark->contentsGravity = ContentsGravity::Center;
         },
         [](Scene& s) {
             s.mark->contents = gfx::Image::filled({10, 1300}, Color::green(), 2);
         },
         {45, 50},
         Color::green()},
        {"the row turns its sublayers",
         nullptr,
         [](Scene& s) { s.rows[30]->sublayerTransform = gfx::Transform3D::translation(0, -560, 0); },
         {45, 50},
         Color::red()},
        {"an animation carries a row into view",
         nullptr,
         [](Scene& s) {
             auto a = BasicAnimation::create("position");
             a->fromValue = gfx::Point{50, 50};
             a->toValue = gfx::Point{50, 50};
             a->duration = 10;
             s.rows[30]->addAnimation(a, "move");
         },
         {45, 50},
         Color::red()},
    };
    for (const Case& c : cases) {
        Scene s;
        s.root = box({0, 0, 100, 100}, Color::white());
        s.table = box({0, 0, 100, 100}, std::nullopt);
        s.table->masksToBounds = true;
        s.root->addSublayer(s.table);
        for (int i = 0; i < 40; ++i) {
            s.rows.push_back(box({0, i * 20.0, 100, 20}, std::nullopt));
            s.table->addSublayer(s.rows.back());
        }
        s.mark = box({40, 5, 10, 10}, Color::red());
        s.rows[30]->addSublayer(s.mark);
        if (c.before) c.before(s);
        Color first = at(renderToImage(*s.root, 2), c.probe.x, c.probe.y);
        EXPECT_FALSE(first.approxEquals(c.shown)) << c.name << ": shown before the change";
        c.change(s);
        gfx::Image img = renderToImage(*s.root, 2);
        EXPECT_TRUE(at(img, c.probe.x, c.probe.y).approxEquals(c.shown)) << c.name;
        // The top row in view is still drawn once it has something to show.
        auto top = s.rows[c.name == std::string("the list scrolls") ? 29 : 0];
        top->setBackgroundColor(Color::green());
        EXPECT_TRUE(at(renderToImage(*s.root, 2), 5, 5).approxEquals(Color::green())) << c.name;
        s.rows[30]->removeAllAnimations();
    }
    fnd::RunLoop::main().runOnce(0);
    fnd::RunLoop::resetMain();
}

// Where a layer's own drawing says it paints over opaquely, the background is left unfilled (what
// lies below stays until that drawing comes); around it the background is filled as ever, so a
// drawing that keeps its word gives the very pixels of a background filled everywhere.
TEST(Render, TheBackgroundIsNotFilledWhereOwnDrawingCoversIt) {
    const Rect covered{10.5, 20, 30, 40.5};  // whole pixels at scale 2
    auto tree = [&](bool paints, bool says) {
        // The blue lies under the layer, not behind it: the layer's opaque background would hide it.
        auto root = box({0, 0, 100, 100}, std::nullopt);
        root->addSublayer(box({0, 0, 100, 100}, Color::blue().withAlpha(0.99)));
        auto l = box({5, 5, 60, 80}, Color::red());
        if (paints)
            l->drawFn = [&](gfx::Context& ctx, const Rect&) {
                ctx.setBlendMode(gfx::BlendMode::Copy);
                ctx.fillRect(covered, Color::green());
            };
        if (says) l->opaqueDrawingRect = [&](gfx::Context&) { return std::optional<Rect>(covered); };
        root->addSublayer(l);
        return renderToImage(*root, 2);
    };
    const gfx::Image kept = tree(true, true), filled = tree(true, false);
    EXPECT_TRUE(kept.rgba() == filled.rgba());
    EXPECT_TRUE(at(kept, 30, 40).approxEquals(Color::green()));
    // A drawing that breaks its word shows the background was skipped there, and only there.
    const gfx::Image skipped = tree(false, true);
    EXPECT_TRUE(at(skipped, 5 + 10.5, 5 + 20).approxEquals(Color::blue().withAlpha(0.99)));
    EXPECT_TRUE(at(skipped, 5 + 40.25, 5 + 60.25).approxEquals(Color::blue().withAlpha(0.99)));
    for (auto p : {gfx::Point{5 + 10, 30}, gfx::Point{5 + 41, 30}, gfx::Point{30, 5 + 19.5}, gfx::Point{30, 5 + 61}})
        EXPECT_TRUE(at(skipped, p.x, p.y).approxEquals(Color::red())) << p.x << ", " << p.y;
}

// A background its sublayers paint over opaquely is left unfilled there, which shows in no pixel;
// wherever something of it could still show (a gap, a pixel only partly covered, a sublayer seen
// through, rounded, turned, hidden, moving or only saying its drawing covers it) it is filled.
TEST(Render, ABackgroundShowsWhereverItsSublayersLetItThrough) {
    const Color red = Color::red(), blue = Color::blue(), mixed{0.5, 0, 0.5, 1};
    struct Case {
        const char* name;
        std::function<void(std::vector<std::shared_ptr<Layer>>&)> change;
        gfx::Point probe;
        Color seen;
    };
    const std::vector<Case> cases = {
        {"rows side by side cover it", nullptr, {30, 75}, red},
        {"a gap between the rows",
         [](auto& rows) {
             rows[1]->setFrame({0, 51, 100, 49});
         },
         {30, 50.5},
         blue},
        // Each row paints half of the pixel they share: a blend, not a cover.
        {"rows meeting inside a pixel",
         [](auto& rows) {
             rows[0]->setFrame({0, 0, 100, 50.25});
             rows[1]->setFrame({0, 50.25, 100, 49.75});
         },
         {30, 50.25},
         Color{0.75, 0, 0.25, 1}},
        // The first row, the larger, is the cover.
        {"a pixel half covered",
         [](auto& rows) {
             rows[0]->setFrame({0.25, 0, 99.75, 60});
         },
         {0.25, 25},
         mixed},
        {"a row seen through", [](auto& rows) { rows[1]->setOpacity(0.5); }, {30, 75}, mixed},
        {"a translucent row",
         [](auto& rows) { rows[1]->setBackgroundColor(Color::red().withAlpha(0.5)); },
         {30, 75},
         mixed},
        {"a rounded row", [](auto& rows) { rows[1]->setCornerRadius(4); }, {0.25, 99.75}, blue},
        {"a turned row",
         [](auto& rows) { rows[1]->setAffineTransform(gfx::AffineTransform::scaling(0.99, 1)); },
         {0.1, 75},
         blue},
        {"a hidden row", [](auto& rows) { rows[1]->setHidden(true); }, {30, 75}, blue},
        {"a moving row",
         [](auto& rows) {
             auto a = BasicAnimation::create("position");
             a->fromValue = gfx::Point{50, 85};
             a->toValue = gfx::Point{50, 85};
             a->duration = 10;
             rows[1]->addAnimation(a, "move");
         },
         {30, 55},
         blue},
        // The row says its drawing covers it and draws nothing.
        {"a row's drawing that breaks its word",
         [](auto& rows) {
             rows[1]->opaqueDrawingRect = [](gfx::Context&) { return std::optional<Rect>(Rect{0, 0, 100, 50}); };
         },
         {30, 75},
         blue},
    };
    for (const Case& c : cases) {
        auto root = box({0, 0, 100, 100}, std::nullopt);
        auto list = box({0, 0, 100, 100}, blue);
        root->addSublayer(list);
        std::vector<std::shared_ptr<Layer>> rows;
        for (double y : {0.0, 50.0}) {
            rows.push_back(box({0, y, 100, 50}, red));
            list->addSublayer(rows.back());
        }
        if (c.change) c.change(rows);
        EXPECT_TRUE(at(renderToImage(*root, 2), c.probe.x, c.probe.y).approxEquals(c.seen)) << c.name;
        rows[1]->removeAllAnimations();
    }
    fnd::RunLoop::main().runOnce(0);
    fnd::RunLoop::resetMain();
}

// A kept bitmap is cleared before a frame is drawn into it unless the tree paints every pixel of
// it opaquely: nothing of the last frame shows through.
TEST(Render, AKeptBitmapShowsNothingOfTheLastFrame) {
    struct Case {
        const char* name;
        Rect bounds;
        Color background;
        gfx::Point probe;
        Color seen;
    };
    const Color half = Color::blue().withAlpha(0.5);
    const std::vector<Case> cases = {
        {"an opaque screen", {0, 0, 50, 50}, Color::blue(), {49.75, 49.75}, Color::blue()},
        {"a translucent screen", {0, 0, 50, 50}, half, {10, 10}, half},
        // 100.5 pixels wide: the last column is half painted and shows no red.
        {"a screen short of the last pixel", {0, 0, 50.25, 50}, Color::blue(), {50.25, 10}, half},
    };
    for (const Case& c : cases) {
        auto old = box({0, 0, c.bounds.width(), c.bounds.height()}, Color::red());
        gfx::Image kept = renderToImage(*old, 2);
        old.reset();
        auto screen = box(c.bounds, c.background);
        gfx::Image img = renderToImage(*screen, 2, std::move(kept));
        EXPECT_TRUE(at(img, c.probe.x, c.probe.y).approxEquals(c.seen)) << c.name;
    }
}
