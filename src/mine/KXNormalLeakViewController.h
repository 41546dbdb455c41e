#pragma once
#include <memory>
#include <optional>
#include <string>

#include "kit/KXMallViewBaseController.h"

// "亲, 您的现金券不足": a paid member's cash coupons do not cover an order. It lists the ways to
// earn coupons and leads to the earn-coupons tab.
class KXNormalLeakViewController : public KXMallViewBaseController {
    FND_CREATE(KXNormalLeakViewController)
public:
    static constexpr const char* kBody =
        "KQ教你几招怎么能买到您心水的东东哦：\n"
        "1、购买送现金券，购买机票、酒店、鲜花、团购、保险即可获得等额现金券，买多少送多少。\n"
        "2、商品点赞送现金券，点一个赞送1现金券。\n"
        "3、分享赚现金券，邀请一个小伙伴成功注册后即可获得100现金劵，分享多多，赚的多多。\n"
        "亲亲，你学会了吗？";
    // Who opened the notice ("O2O" for the merchant payment).
    std::optional<std::string> pushType;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void cancelAction();
    void goAction();
    void pushViewControllerThenRemoveSelf(const std::shared_ptr<ui::ViewController>& vc);
};
