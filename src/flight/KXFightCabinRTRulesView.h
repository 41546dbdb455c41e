#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HttpKit/Flight/KXFlightDetailInfo.h"
#include "platform/ui/View.h"

namespace ca {
class Animation;
}
namespace ui {
class ScrollView;
class Button;
}  // namespace ui

class KXFightCabinRTRulesViewDelegate {
public:
    virtual ~KXFightCabinRTRulesViewDelegate() = default;
    virtual void rulesViewDidClickBuyWithCabins(const std::shared_ptr<KXFlightSKU>& cabin) = 0;
};

// The rules of one cabin over the whole screen ("购票说明"), with the fare, the cash back, the cash
// coupons and the book button "立即预定". A tap outside the button closes it.
class KXFightCabinRTRulesView : public ui::View {
public:
    static std::shared_ptr<KXFightCabinRTRulesView> initWithCabinRTRules(const std::shared_ptr<KXFlightSKU>& cabin);
    KXFightCabinRTRulesView();

    std::shared_ptr<KXFlightSKU> cabin;
    std::weak_ptr<KXFightCabinRTRulesViewDelegate> delegate;
    std::shared_ptr<ui::View> contentView;
    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::Button> buyButton;

    // The sections shown, in order: ("退改签说明", refund), ("改签规则", change), ("其他", other), each
    // only with text.
    std::vector<std::pair<std::string, std::string>> titleAndContents() const;

    void showWithAnimation(bool animated);
    void dismiss();
    void buyAction();

    std::shared_ptr<ca::Animation> dimingAnimation();
    std::shared_ptr<ca::Animation> showMenuAnimation();
    std::shared_ptr<ca::Animation> dismissMenuAnimation();
    std::shared_ptr<ca::Animation> lightingAnimation();

private:
    void layout();
    std::shared_ptr<ca::Animation> diming_, showMenu_, dismissMenu_, lighting_;
    bool dismissing_ = false;
};
