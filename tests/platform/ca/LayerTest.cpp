/*
 * Checks a layer's geometry, tree edits and coordinate conversion without rendering anything. Each
 * test builds its own layers, so nothing carries over between tests, but within a test the
 * expected values depend on the steps before them.
 */
#include <gtest/gtest.h>

#include "platform/ca/CA.h"
#include "platform/gfx/GfxPrinters.h"

using namespace ca;
using gfx::Point;
using gfx::Rect;

TEST(Layer, FrameBoundsPositionAnchor) {
    auto l = Layer::create();
    l->setFrame({10, 20, 100, 50});
    EXPECT_EQ(l->bounds(), Rect(0, 0, 100, 50));
    // Position is where the anchor sits in the superlayer, by default the centre: 10 + 100/2 = 60,
    // 20 + 50/2 = 45.
    EXPECT_EQ(l->position(), Point(60, 45));
    // Moving the anchor keeps the position, so the frame shifts until its corner lies at (60, 45).
    l->setAnchorPoint({0, 0});
    EXPECT_EQ(l->frame(), Rect(60, 45, 100, 50));
    l->setPosition({0, 0});
    l->setAffineTransform(gfx::AffineTransform::scaling(2, 2));
    EXPECT_EQ(l->frame(), Rect(0, 0, 200, 100));
}

TEST(Layer, SublayerOrderAndRemoval) {
    auto root = Layer::create();
    auto a = Layer::create(), b = Layer::create(), c = Layer::create(), d = Layer::create();
    root->addSublayer(a);
    root->addSublayer(c);
    root->insertSublayer(b, 1);
    root->insertSublayerBelow(d, a.get());
    EXPECT_EQ(root->sublayers(), (std::vector<std::shared_ptr<Layer>>{d, a, b, c}));
    root->insertSublayerAbove(d, c.get());  // moves
    EXPECT_EQ(root->sublayers(), (std::vector<std::shared_ptr<Layer>>{a, b, c, d}));
    EXPECT_EQ(d->superlayer(), root);
    b->removeFromSuperlayer();
    EXPECT_EQ(b->superlayer(), nullptr);
    EXPECT_EQ(root->sublayers().size(), 3u);
    auto other = Layer::create();
    other->addSublayer(a);  // re-parenting removes it from the old parent
    EXPECT_EQ(root->sublayers(), (std::vector<std::shared_ptr<Layer>>{c, d}));
    // b has no parent by now, and it takes c's slot, ahead of d.
    root->replaceSublayer(c.get(), b);
    EXPECT_EQ(root->sublayers(), (std::vector<std::shared_ptr<Layer>>{b, d}));
    EXPECT_TRUE(b->isDescendantOf(root.get()));
}

TEST(Layer, ConvertPointsAndHitTest) {
    auto root = Layer::create();
    root->setFrame({0, 0, 320, 568});
    auto panel = Layer::create();
    panel->setFrame({20, 100, 200, 200});
    // The size is unchanged, so the frame stays put and only the content moves up: the button's
    // corner shows at (20 + 10, 100 + 60 - 50) = (30, 110).
    panel->setBounds({0, 50, 200, 200});  // scrolled by 50
    auto button = Layer::create();
    button->setFrame({10, 60, 40, 40});
    root->addSublayer(panel);
    panel->addSublayer(button);
    EXPECT_EQ(button->convertPointTo({0, 0}, root.get()), Point(30, 110));
    EXPECT_EQ(root->convertPointTo({30, 110}, button.get()), Point(0, 0));
    EXPECT_EQ(button->convertPointFrom({30, 110}, root.get()), Point(0, 0));
    EXPECT_EQ(root->hitTest({35, 115}), button);
    EXPECT_EQ(root->hitTest({100, 250}), panel);
    // Hit testing passes over a hidden layer, so the same point now falls to the panel behind.
    button->setHidden(true);
    EXPECT_EQ(root->hitTest({35, 115}), panel);
}
