#include <gtest/gtest.h>

#include "platform/ui/View.h"

// Moving a subview to the front or back keeps every subview once, in the new order.
TEST(SubviewOrderTest, BringToFrontAndSendToBackReorderWithoutLoss) {
    auto parent = std::make_shared<ui::View>();
    auto a = std::make_shared<ui::View>(), b = std::make_shared<ui::View>(), c = std::make_shared<ui::View>();
    for (auto& v : {a, b, c}) parent->addSubview(v);
    parent->bringSubviewToFront(a.get());
    EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<ui::View>>{b, c, a}));
    parent->sendSubviewToBack(c.get());
    EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<ui::View>>{c, b, a}));
    EXPECT_EQ(a->superview(), parent);
}
