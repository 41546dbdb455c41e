/*
 * Places a ticket order and reads the created order from the reply. The caller sets the cabin,
 * travellers, contact phone, amounts and optional texts; getJsonDictionary clears the old order
 * fields from the envelope, checks the required ones and writes the new values. The response then
 * parses the order with KXFlightOrder::initWithDictionary.
 */
#include "HttpKit/Flight/KXFlightOrderRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"
#include "core/KXUserInfo.h"

void KXFlightOrderResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    filghtOrder.reset();
    // The order arrives as the first element of a list, and further elements are ignored. The
    // checks run from the outside in because each makes the next access valid. A reply that fails
    // one leaves filghtOrder null, so callers must test it.
    const fnd::Value* data = dict.is_object() && dict.contains("data") ? &dict["data"] : nullptr;
    if (data && data->is_array() && !data->empty() && (*data)[0].is_object())
        filghtOrder = KXFlightOrder::initWithDictionary((*data)[0]);
}

KXFlightOrderRequest::KXFlightOrderRequest() {
    interfaceURL = httpkit::gatewayURL("order/addTicketOrder.action");
    httpMethod = "POST";
    businessType = kBusinessTypeFlight;
}

namespace {
// Keys erased before each build, so that an optional value left out this time does not linger in
// the envelope from an earlier one.
const char* const kOrderKeys[] = {"userAddressId",
                                  "contactPhone",
                                  "orderItemPOList",
                                  "guestIdList",
                                  "itemTotalAmount",
                                  "orderTbAmount",
                                  "deliveryFee",
                                  "discountAmount",
                                  "isNeedInvoice",
                                  "isNeenJourney",
                                  "discountDescription",
                                  "invoiceType",
                                  "invoiceTitle",
                                  "creditCardType",
                                  "creditCardNumber",
                                  "creditCardSeriesCode",
                                  "creditCardEffectiveDate",
                                  "creditCardHolderName",
                                  "creditCardHolderIDCardType",
                                  "creditCardHolderIDCardNumber",
                                  "creditCardHolderMobile",
                                  "isEnterprise",
                                  "remark"};
}  // namespace

fnd::Value* KXFlightOrderRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    // Must stay ahead of the early return below: a request that has become incomplete then goes
    // back without these fields from an earlier build.
    for (const char* key : kOrderKeys) env->erase(key);
    // Only saved travellers can fly: one without an id never becomes an empty entry.
    fnd::Value ids = fnd::Value::array();
    for (const auto& g : guestItems)
        if (g && fnd::hasLength(g->passengerId)) ids.push_back(*g->passengerId);
    std::optional<std::string> sku = cabin ? cabin->productSKUId : std::nullopt;
    // The minimum is a contact phone, one traveller with an id and the cabin's SKU. If one is
    // lacking, no order field is written.
    if (!fnd::hasLength(contactPhone) || ids.empty() || !fnd::hasLength(sku)) return env;
    fnd::Value& e = *env;
    putIfLength(e, "userAddressId", userAddressId);
    e["contactPhone"] = *contactPhone;
    // The user id comes from the current user information at the time of the build, not from a
    // field of the request.
    if (auto user = KXUserInfo::getUserInfo(); user && fnd::hasLength(user->userId)) e["userId"] = *user->userId;
    // Both lists are written out as JSON before they enter the envelope. SKU S1 gives
    // [{"productSKUCode":"S1"}], and travellers 11 and 12 give ["11","12"].
    e["orderItemPOList"] = fnd::json::write(fnd::Value::array({{{"productSKUCode", *sku}}}));
    e["guestIdList"] = fnd::json::write(ids);
    const std::pair<const char*, const Money*> amounts[] = {{"itemTotalAmount", &itemTotalAmount},
                                                            {"orderTbAmount", &orderTbAmount},
                                                            {"deliveryFee", &deliveryFee},
                                                            {"discountAmount", &discountAmount}};
    // A zero or negative amount is left out, and its key stays absent because it was erased above.
    for (const auto& [key, amount] : amounts)
        if (amount->isPositive()) e[key] = amount->plainText();
    // Unlike the amounts, these two flags are sent when off as well, as the text 0.
    e["isNeedInvoice"] = std::to_string(isNeedInvoice);
    e["isNeenJourney"] = isNeenJourney ? "1" : "0";
    const std::pair<const char*, const std::optional<std::string>*> texts[] = {
        {"discountDescription", &discountDescription},
        {"invoiceType", &invoiceType},
        {"invoiceTitle", &invoiceTitle},
        {"creditCardType", &creditCardType},
        {"creditCardNumber", &creditCardNumber},
        {"creditCardSeriesCode", &creditCardSeriesCode},
        {"creditCardEffectiveDate", &creditCardEffectiveDate},
        {"creditCardHolderName", &creditCardHolderName},
        {"creditCardHolderIDCardType", &creditCardHolderIDCardType},
        {"creditCardHolderIDCardNumber", &creditCardHolderIDCardNumber},
        {"creditCardHolderMobile", &creditCardHolderMobile},
        {"isEnterprise", &isEnterprise},
        {"remark", &remark}};
    for (const auto& [key, value] : texts) putIfLength(e, key, *value);
    return env;
}

std::shared_ptr<RWBaseResponse> KXFlightOrderRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXFlightOrderResponse>(dict);
}
