/*
 * Builds order records out of reply JSON. A list goes element by element through
 * KXCIOrderDetail::fromDictionary, which first merges "expandedResponse" into a copy of the
 * element, then reads the plain fields and passes the nested objects to their own types.
 */
#include "HttpKit/Insurance/KXCIOrderDetail.h"

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/RecordList.h"

// Each field is read on its own, so a missing one stays unset and the record is still returned.
std::shared_ptr<KXCIInsuranceOrderInfo> KXCIInsuranceOrderInfo::fromDictionary(const fnd::Value& dict) {
    if (!dict.is_object()) return nullptr;
    auto info = std::make_shared<KXCIInsuranceOrderInfo>();
    info->bizPolicyNo = httpkit::textAt(dict, "bizPolicyNo");
    info->bizBeginDate = httpkit::textAt(dict, "bizBeginDate");
    info->bizEndDate = httpkit::textAt(dict, "bizEndDate");
    info->forceBeginDate = httpkit::textAt(dict, "forceBeginDate");
    info->forceEndDate = httpkit::textAt(dict, "forceEndDate");
    info->standardPremium = httpkit::textAt(dict, "standardPremium");
    info->totalPremium = httpkit::textAt(dict, "totalPremium");
    info->productTypeName = httpkit::textAt(dict, "productTypeName");
    return info;
}

std::shared_ptr<KXCIOrderDetail> KXCIOrderDetail::fromDictionary(const fnd::Value& element) {
    if (!element.is_object()) return nullptr;
    // The merge needs a copy, because the reply is const and the loop below walks the element
    // while writing to dict. With "orderStatus" "10" at the top and "30" inside
    // "expandedResponse", the order ends with "30".
    fnd::Value dict = element;
    if (const fnd::Value* extra = fnd::child(element, "expandedResponse"); extra && extra->is_object())
        for (const auto& [key, value] : extra->items()) dict[key] = value;

    auto order = std::make_shared<KXCIOrderDetail>();
    // Reads the merged copy, not the element; reading the element would lose what
    // "expandedResponse" brought.
    httpkit::ModelReader r(dict);
    r.text("orderId", order->orderId);
    r.text("orderCode", order->orderCode);
    r.text("orderStatus", order->orderStatus);
    r.text("points", order->points);
    r.text("orderTotalAmount", order->orderTotalAmount);
    r.text("sessionId", order->sessionId);
    r.integer("status", order->status);
    r.boolean("isNeedCheckCode", order->isNeedCheckCode);
    // The merge works on whole values: a "carInfo" inside "expandedResponse" replaces the
    // top-level one entirely, and its fields are not combined. A missing key or a value that is no
    // object gives null, which leaves the matching pointer empty.
    auto object = [&dict](const char* key) -> const fnd::Value* {
        const fnd::Value* v = fnd::child(dict, key);
        return v && v->is_object() ? v : nullptr;
    };
    if (auto* v = object("ownerInfo")) order->ownerInfo = KXCIPersonInfo::fromDictionary(*v);
    if (auto* v = object("insuredInfo")) order->insuredInfo = KXCIPersonInfo::fromDictionary(*v);
    if (auto* v = object("applicantInfo")) order->applicantInfo = KXCIPersonInfo::fromDictionary(*v);
    if (auto* v = object("carInfo")) order->carInfo = KXCICarInfo::fromDictionary(*v);
    if (auto* v = object("insuranceInfo")) order->insuranceInfo = KXCIInsuranceOrderInfo::fromDictionary(*v);
    if (auto* v = object("deliverInfo")) order->deliverInfo = KXCIDeliverInfo::fromDictionary(*v);
    return order;
}

std::vector<std::shared_ptr<KXCIOrderDetail>> KXCIOrderDetail::listFromArray(const fnd::Value* array) {
    return httpkit::recordsOf(array, &KXCIOrderDetail::fromDictionary);
}
