/*
 * Turns order dictionaries from a reply into records. The fields are read by name through one
 * reader, then the money is checked, and a record comes out only when both steps pass.
 */
#include "HttpKit/Local/OrderInfo.h"

#include "HttpKit/Local/LocalModel.h"
#include "core/Money.h"
#include "core/ReplyFigures.h"

std::shared_ptr<OrderInfo> OrderInfo::fromDictionary(const fnd::Value& dict) {
    auto r = std::make_shared<OrderInfo>();
    local::FieldReader in(dict);
    in.integer("UserId", r->UserId);
    in.text("UserName", r->UserName);
    in.text("CardNo", r->CardNo);
    in.text("MerchantId", r->MerchantId);
    in.text("MerchantsName", r->MerchantsName);
    in.text("MerchantsLogo", r->MerchantsLogo);
    in.text("OrderNo", r->OrderNo);
    in.text("O2O_Order_Number", r->O2O_Order_Number);
    in.text("C2B_Order_Number", r->C2B_Order_Number);
    in.text("C2B_Order_ID", r->C2B_Order_ID);
    in.text("CreateOn", r->CreateOn);
    in.text("Coupon", r->Coupon);
    in.text("Amount", r->Amount);
    in.text("Pay_way", r->Pay_way);
    in.text("OrderType", r->OrderType);
    in.text("AmountType", r->AmountType);
    in.text("Status", r->Status);
    in.text("Is_Coupon", r->Is_Coupon);
    in.text("IsComment", r->IsComment);
    // The reader is asked once, after the last field, so new fields must be read above this line.
    // ActionType is not read and stays 0.
    return in.ok() && figuresRead(*r) ? r : nullptr;
}

bool OrderInfo::figuresRead(const OrderInfo& order) {
    // An order's money is paid and shown from these: an amount that does not read exactly, a
    // negative one, or coupons that are not a whole count make the record unusable.
    if (order.Amount && !order.Amount->empty()) {
        // An absent or empty amount never gets here and passes; "0" passes too.
        auto amount = Money::fromServer(*order.Amount);
        if (!amount || amount->cents() < 0) return false;
    }
    if (order.Coupon && !order.Coupon->empty()) {
        auto coupons = Money::fromServer(*order.Coupon);
        // Money is held in cents, so a whole count is a multiple of 100: "5" is 500 cents and
        // counts as 5, while "5.5" is 550, leaves 50 and fails. The last test caps the count.
        if (!coupons || coupons->cents() < 0 || coupons->cents() % 100 != 0 ||
            coupons->cents() / 100 > reply_figures::kMaxCount)
            return false;
    }
    return true;
}

std::vector<std::shared_ptr<OrderInfo>> OrderInfo::listFrom(const fnd::Value* array) {
    return local::mapList<OrderInfo>(array);
}
