#pragma once
#include <string>

#include "kit/PlaceholderScreen.h"

// The comment and share screen after a paid local order; stands in until the comments land.
class PostCommentViewController : public PlaceholderScreen {
    FND_CREATE(PostCommentViewController)
public:
    PostCommentViewController() : PlaceholderScreen("评价") {}
    std::string MerId;
    std::string MerName;
    std::string money;
    std::string coupon;
    std::string orderDate;
    std::string orderId;
    std::string orderType;

protected:
    std::string openedWith() const override {
        return "MerId=" + MerId + "\nmoney=" + money + "\ncoupon=" + coupon + "\norderId=" + orderId;
    }
};
