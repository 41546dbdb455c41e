#include "HttpKit/Local/OrderInfo.h"

#include "HttpKit/Local/LocalModel.h"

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
    return in.ok() ? r : nullptr;
}

std::vector<std::shared_ptr<OrderInfo>> OrderInfo::listFrom(const fnd::Value* array) {
    return local::mapList<OrderInfo>(array);
}
