/*
 * Asks the gateway for the fee of a route and turns the reply's "data" list into fee records. The
 * request writes the coordinates, city, rule and car type into its data; the response maps the
 * entries one by one and publishes the list only when all of them succeed.
 */
#include "HttpKit/Taxi/KXTaxiEstimatedFeeRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/Taxi/TaxiRecordFields.h"

std::shared_ptr<KXTaxiFeeModel> KXTaxiFeeModel::fromDictionary(const fnd::Value& dict) {
    using F = KXTaxiFeeModel;
    static const taxirecord::TextFields<F> fields = {
        {"carTypeName", &F::carTypeName}, {"carTypeCode", &F::carTypeCode}, {"carTypeFee", &F::carTypeFee},
        {"startPrice", &F::startPrice},   {"normalPrice", &F::normalPrice}, {"normalUnitPrice", &F::normalUnitPrice},
    };
    // Checked before the record is created, so a list entry such as null or a number is refused
    // here and fails the whole reply.
    if (!dict.is_object()) return nullptr;
    auto fee = KXTaxiFeeModel::create();
    if (!taxirecord::readTexts(dict, *fee, fields)) return nullptr;
    return fee;
}

void KXTaxiEstimatedFeeResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = fnd::child(dict, "data");
    // An empty list is treated like a missing one: dataList stays unset, so a list that is set has
    // at least one fee.
    if (!data || !data->is_array() || data->empty()) return;
    std::vector<std::shared_ptr<KXTaxiFeeModel>> list;
    for (const auto& item : *data) {
        auto fee = KXTaxiFeeModel::fromDictionary(item);
        // Leaves before dataList is assigned: if the second of three entries fails, the first is
        // discarded with the local list and the third is not read.
        if (!fee) return;
        list.push_back(fee);
    }
    dataList = std::move(list);
}

KXTaxiEstimatedFeeRequest::KXTaxiEstimatedFeeRequest() {
    httpkit::postToGateway(*this, "traffic/didi/calcuateCarFee.action");
}

std::optional<fnd::Value> KXTaxiEstimatedFeeRequest::getDataDictionary() {
    fnd::Value d = fnd::Value::object();
    putIfLength(d, "startLatitude", startLatitude);
    putIfLength(d, "endLatitude", endLatitude);
    putIfLength(d, "startLongitude", startLongitude);
    putIfLength(d, "endLongitude", endLongitude);
    putIfLength(d, "cityCode", cityCode);
    putIfLength(d, "ruleCode", ruleCode);
    putIfSet(d, "carTypeCode", carTypeCode);
    return d;
}

std::shared_ptr<RWBaseResponse> KXTaxiEstimatedFeeRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXTaxiEstimatedFeeResponse>(dict);
}
