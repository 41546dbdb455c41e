#pragma once
#include <memory>
#include <string>

#include "HttpKit/Local/BusinessdetailInfo.h"
#include "HttpKit/Local/CreatOrderRequest.h"
#include "core/Money.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/TextField.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

// Paying a merchant after consumption ("确认付款信息"): the member types the amount and the cash
// coupons, the order centre makes the order, and its cash part is paid at the cashier; an order of
// coupons alone goes straight to the pay result.
class ConfirmPayViewController : public KXMallViewBaseController, public ui::TextFieldDelegate {
    FND_CREATE(ConfirmPayViewController)
public:
    ConfirmPayViewController() = default;
    ~ConfirmPayViewController() override;

    std::shared_ptr<BusinessdetailInfo> businessdetailInfo;
    void setBusinessdetailInfo(std::shared_ptr<BusinessdetailInfo> info) { businessdetailInfo = std::move(info); }

    std::string payMoney;
    std::string payCoupon;
    std::shared_ptr<CreatOrderRequest> creatOrderRequest;
    std::string C2B_Order_Number, O2O_Order_Number, C2B_Order_ID;
    std::shared_ptr<ui::TextField> moneyTextF, couponTextF;
    std::shared_ptr<ui::View> bgImageV, bgImageV2;
    std::shared_ptr<ui::Button> affirmButton;
    bool submitting = false;

    // The typed amount as money (empty or not a number: 0) and the typed coupons as a whole number.
    static Money moneyValue(const std::string& text);
    static int64_t couponValue(const std::string& text);

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void touchesBegan(const ui::Touches& touches, const ui::Event& event) override;
    void loadHeadView();
    void affirmBtnAction();
    void gotoPay();
    void pushPaySuccessWithType(int64_t type);
    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
};
