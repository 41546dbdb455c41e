#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "HttpKit/Local/O2OShareInfoRequest.h"
#include "core/Money.h"
#include "kit/KXMallViewBaseController.h"

namespace ui {
class Button;
class View;
}  // namespace ui

// What the comment form and the rate-and-share page share: the order they follow (merchant, amount,
// date), the header that repeats what the member paid, and the buttons that fetch a share text and
// link for the order and post them straight to one platform.
class CommentShareBase : public KXMallViewBaseController {
public:
    ~CommentShareBase() override;

    std::string MerId, MerName, money, coupon, orderDate, orderType;
    std::shared_ptr<O2OShareInfoRequest> shareInfoRequest;

    // What the opener hands over is read as figures, as the order rows read them: money above 0 and a
    // whole count of coupons; anything else (a negative price from the server) counts as none.
    static Money paidMoney(const std::string& text);
    static int64_t paidCoupons(const std::string& text);

    // The white header: "您在…共支付了", the amount, the date and the rule captioned "您的评价".
    std::shared_ptr<ui::View> headerView(const std::string& amountText) const;
    // A footer of the height: the rule captioned "去分享 获优惠" and the buttons of the installed apps.
    std::shared_ptr<ui::View> shareFooter(double height);

    void shareBtnClick(ui::Button& button);
    void shareContentWithType(int64_t type, const std::string& msg, const std::string& url);
};
