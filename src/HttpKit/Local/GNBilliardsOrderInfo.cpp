/*
 * Reads a table order and its nested drinks lines from one reply dictionary into a single record,
 * which is handed out only if the reader accepted the fields.
 */
#include "HttpKit/Local/GNBilliardsOrderInfo.h"

#include "HttpKit/Local/LocalModel.h"

std::shared_ptr<GNBilliardsOrderInfo> GNBilliardsOrderInfo::fromDictionary(const fnd::Value& dict) {
    auto r = std::make_shared<GNBilliardsOrderInfo>();
    local::FieldReader in(dict);
    // The order's own fields stay optional text, so a missing OrderStatus can be told from a sent
    // "0".
    in.text("OrId", r->OrId);
    in.text("OrderNum", r->OrderNum);
    in.text("MerchantName", r->MerchantName);
    in.text("OrderAmount", r->OrderAmount);
    in.text("OrderCoupon", r->OrderCoupon);
    in.text("PayType", r->PayType);
    in.text("TableName", r->TableName);
    in.text("TableNo", r->TableNo);
    in.text("TableId", r->TableId);
    in.text("StartTime", r->StartTime);
    in.text("EndTime", r->EndTime);
    in.text("RateByHour", r->RateByHour);
    in.text("RateCoupon", r->RateCoupon);
    in.text("MasterFee", r->MasterFee);
    in.text("RateAmount", r->RateAmount);
    in.text("RateTableCoupon", r->RateTableCoupon);
    in.text("OrderStatus", r->OrderStatus);
    // Each line goes through GNBuyModelListInfo::fromDictionary; a null from there is reported to
    // the reader as a refused element.
    in.records<GNBuyModelListInfo>("DrinksList", r->DrinksList);
    in.text("DrinkAmount", r->DrinkAmount);
    in.text("DrinkCoupon", r->DrinkCoupon);
    return in.ok() ? r : nullptr;
}

std::vector<std::shared_ptr<GNBilliardsOrderInfo>> GNBilliardsOrderInfo::listFrom(const fnd::Value* array) {
    return local::mapList<GNBilliardsOrderInfo>(array);
}
