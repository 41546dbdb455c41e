/*
 * Builds the member's table order rows from reply dictionaries and derives the logo's thumbnail
 * address. Times, rates and amounts stay texts, so code that calculates with them has to convert
 * them first.
 */
#include "HttpKit/Local/BilliardsOrderInfo.h"

#include "HttpKit/Local/LocalModel.h"

std::shared_ptr<BilliardsOrderInfo> BilliardsOrderInfo::fromDictionary(const fnd::Value& dict) {
    auto r = std::make_shared<BilliardsOrderInfo>();
    local::FieldReader in(dict);
    in.text("OrderId", r->OrderId);
    in.text("MerchantId", r->MerchantId);
    in.text("MerchantName", r->MerchantName);
    in.text("MerchantLogo", r->MerchantLogo);
    in.text("TableName", r->TableName);
    in.text("TableNo", r->TableNo);
    in.text("BallTableId", r->BallTableId);
    in.text("TableStatus", r->TableStatus);
    in.text("StartTime", r->StartTime);
    in.text("EndTime", r->EndTime);
    in.text("RateByHour", r->RateByHour);
    in.text("RateCoupon", r->RateCoupon);
    in.text("OrderAmount", r->OrderAmount);
    in.text("OrderCoupon", r->OrderCoupon);
    in.text("OrderStatus", r->OrderStatus);
    in.text("PayType", r->PayType);
    in.text("isComment", r->isComment);
    return in.ok() ? r : nullptr;
}

std::vector<std::shared_ptr<BilliardsOrderInfo>> BilliardsOrderInfo::listFrom(const fnd::Value* array) {
    return local::mapList<BilliardsOrderInfo>(array);
}

std::string BilliardsOrderInfo::logoThumbnailURL() const {
    // The size is asked for in the query part: "a.png" becomes "a.png?imageView2/1/w/180/h/180".
    // Without a logo the query part alone is left, so an empty result cannot be used to detect a
    // missing logo.
    return MerchantLogo.value_or("") + "?imageView2/1/w/" + "180" + "/h/" + "180";
}
