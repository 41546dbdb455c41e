/*
 * Reads the record of one billiards table and works out what the table means for the member. The
 * statuses are stored as texts and turned into numbers only when the state is asked for.
 */
#include "HttpKit/Local/BilliardsTableInfo.h"

#include "HttpKit/Local/LocalModel.h"
#include "platform/foundation/Text.h"

std::shared_ptr<BilliardsTableInfo> BilliardsTableInfo::fromDictionary(const fnd::Value& dict) {
    auto r = std::make_shared<BilliardsTableInfo>();
    local::FieldReader in(dict);
    in.text("MerchantName", r->MerchantName);
    in.text("TableName", r->TableName);
    in.text("RateByHour", r->RateByHour);
    in.text("RateCoupon", r->RateCoupon);
    in.text("TableStatus", r->TableStatus);
    in.text("OrderId", r->OrderId);
    in.text("OrderNum", r->OrderNum);
    in.text("OrderAmount", r->OrderAmount);
    in.text("OrderCoupon", r->OrderCoupon);
    in.text("PayType", r->PayType);
    in.text("StartTime", r->StartTime);
    in.text("EndTime", r->EndTime);
    in.text("OrderStatus", r->OrderStatus);
    in.text("TableId", r->TableId);
    in.text("MerchantId", r->MerchantId);
    in.records<DiscountInfo>("DiscountList", r->DiscountList);
    return in.ok() ? r : nullptr;
}

std::vector<std::shared_ptr<BilliardsTableInfo>> BilliardsTableInfo::listFrom(const fnd::Value* array) {
    return local::mapList<BilliardsTableInfo>(array);
}

BilliardsTableState BilliardsTableInfo::stateForMember() const {
    // A missing status counts as 0, so an absent order status looks the same as one waiting for
    // payment.
    auto number = [](const std::optional<std::string>& t) { return t ? fnd::longLongValue(*t) : 0; };
    // An absent text and an empty one both mean "not set".
    auto set = [](const std::optional<std::string>& t) { return t && !t->empty(); };
    const int64_t status = number(TableStatus), orderStatus = number(OrderStatus);
    const bool hasOrder = set(OrderId), ended = set(EndTime);
    // The first match wins, so the order of these tests matters. Table status 2 with an order id
    // and no end time stops here.
    if (status == 2 && hasOrder && !ended) return BilliardsTableState::OwnOrderRunning;
    if (status == 2 && !hasOrder) return BilliardsTableState::UsedByOther;
    if (status == 1 && !hasOrder) return BilliardsTableState::Free;
    if (status == 1 && hasOrder && (orderStatus == 1 || orderStatus == 3)) return BilliardsTableState::FreeAgain;
    // Table status is left out on purpose of this test and it precedes the disabled one: status 3
    // with an ended order of status 0 still gives AwaitingPayment.
    if (hasOrder && ended && orderStatus == 0) return BilliardsTableState::AwaitingPayment;
    if (status == 3) return BilliardsTableState::Disabled;
    // One case that ends here is table status 2 with an ended order of status 1.
    return BilliardsTableState::Unknown;
}
