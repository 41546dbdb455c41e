/*
 * Queries other platforms' prices for one product id and passes the reply's data to the price
 * model for mapping.
 */
#include "HttpKit/Product/KXComparePriceRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXComparePriceResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    if (!data) return;
    // May still be null when the data is present but does not map.
    comparePriceModel = KXComparePriceModel::fromDictionary(*data);
}

KXComparePriceRequest::KXComparePriceRequest() {
    interfaceURL = httpkit::gatewayURL("product/productSKUCompare.action");
    httpMethod = "POST";
}

std::optional<fnd::Value> KXComparePriceRequest::getDataDictionary() {
    // Without a product id there is no data dictionary at all, rather than one with a blank id.
    if (!fnd::hasLength(productId)) return std::nullopt;
    return fnd::Value{{"productId", *productId}};
}

std::shared_ptr<RWBaseResponse> KXComparePriceRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXComparePriceResponse>(dict);
}
