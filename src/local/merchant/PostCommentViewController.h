#pragma once
#include <string>

#include "kit/PlaceholderScreen.h"

// The comment and share form of a paid local order; stands in until the comment screens land.
class PostCommentViewController : public PlaceholderScreen {
    FND_CREATE(PostCommentViewController)
public:
    PostCommentViewController() : PlaceholderScreen("评价") {}
    std::string MerId, MerName, money, coupon, orderDate, orderId, orderType;

protected:
    std::string openedWith() const override {
        return "MerId=" + MerId + "\nMerName=" + MerName + "\nmoney=" + money + "\ncoupon=" + coupon +
               "\norderDate=" + orderDate + "\norderId=" + orderId + "\norderType=" + orderType;
    }
};
