/*
 * Asks the payment server which outside channels it offers and keeps their codes in reply order.
 * The business type for the query comes from a separate static mapping, which the constructor does
 * not apply.
 */
#include "HttpKit/Payment/KXGetPaymentTypeRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXGetPaymentTypeResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // Cleared before the early return, so a reply without a data array leaves no channels; entries
    // without a channel code are skipped.
    payTypes.clear();
    const fnd::Value* data = httpkit::dataArray(dict);
    if (!data) return;
    for (const auto& item : *data)
        if (auto code = httpkit::textAt(item, "channelCode")) payTypes.push_back(*code);
}

KXGetPaymentTypeRequest::KXGetPaymentTypeRequest() {
    interfaceURL = httpkit::gatewayURL("pay/queryThirdpartyPayType.action");
    httpMethod = "POST";
}

std::string KXGetPaymentTypeRequest::businessTypeFor(int64_t cashierType) {
    switch (cashierType) {
        case 1:
            return kBusinessTypeMall;
        case 2:
            return kBusinessTypeFlight;
        case 3:
            return kBusinessTypeFlower;
        case 4:
            return kBusinessTypeHotel;
        // These three are queried as flight, though the payment confirmation sends them as mall.
        case 5:
        case 6:
        case 7:
            return kBusinessTypeFlight;
        case 8:
            return kBusinessTypeLocal;
        case 9:
            return kBusinessTypeTaxi;
        default:
            return {};
    }
}

std::shared_ptr<RWBaseResponse> KXGetPaymentTypeRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXGetPaymentTypeResponse>(dict);
}
