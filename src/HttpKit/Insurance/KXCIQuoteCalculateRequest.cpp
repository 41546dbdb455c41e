/*
 * Sends the member's choices for a new premium and reads the recalculated lists. businessData
 * gathers package, dates, driving area and driver into one object, or nothing when it cannot be
 * complete; getJsonDictionary puts that into the envelope. The reply is read by the readCategories
 * it shares with the first quotation.
 */
#include "HttpKit/Insurance/KXCIQuoteCalculateRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXCIQuoteCalculateResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // No callback is given, so categories other than the package, "force" and "deadline" are
    // skipped.
    readCategories(dict, nullptr);
}

KXCIQuoteCalculateRequest::KXCIQuoteCalculateRequest() {
    // The path keeps its own leading slash, so two stand between the base and it.
    httpkit::postToGateway(*this, "/insurance/car/calculateInsuranceFee.action");
    version = "1.0.1";
}

std::optional<fnd::Value> KXCIQuoteCalculateRequest::businessData() const {
    // Both texts are needed below: the session is sent as it is, and fillTypeKey also names the
    // package object.
    if (!fnd::hasLength(sessionId) || !fnd::hasLength(fillTypeKey)) return std::nullopt;
    fnd::Value data = fnd::Value::object();
    data["sessionId"] = *sessionId;
    data["packageType"] = *fillTypeKey;
    fnd::Value package = fnd::Value::object();
    for (const auto& item : fillTypeList)
        if (item && item->name && item->value) package[*item->name] = *item->value;
    package["forceFlag"] = forceFlag ? "1" : "0";
    // fillTypeKey is used twice: "luxury" gives "packageType": "luxury" and, beside it, an object
    // under "luxury" with the chosen items and "forceFlag". The flag is written after the items,
    // so it wins over an item of the same name.
    data[*fillTypeKey] = std::move(package);
    fnd::Value dates = fnd::Value::object();
    for (const auto& item : dateList)
        if (item && item->name && item->value) dates[*item->name] = *item->value;
    // "deadline" is sent even when no date is filled in, then as an empty object.
    data["deadline"] = std::move(dates);
    if (const auto* info = areaAndDriverInfo.get()) {
        // The chosen driving area prices the quotation too, so it travels with it.
        if (info->runAreaFlag && info->runAreaInfo && fnd::hasLength(info->runAreaInfo->value))
            data["runArea"] = *info->runAreaInfo->value;
        // "agreedDriver" goes out whenever the driver option is on, also when it is false. The
        // driver's details follow only if all three are set; one missing leaves out the other two
        // as well.
        if (info->driverFlag) {
            data["agreedDriver"] = info->isAssignDriver;
            if (info->isAssignDriver && info->driverName && info->drivateDate && info->driverNum) {
                data["driverName"] = *info->driverName;
                data["drivateDate"] = *info->drivateDate;
                data["driverNum"] = *info->driverNum;
            }
        }
    }
    return data;
}

fnd::Value* KXCIQuoteCalculateRequest::getJsonDictionary() {
    fnd::Value* env = KXCIBaseReq::getJsonDictionary();
    if (!env) return env;
    // With the session or package missing, "data" is removed from the envelope, so nothing the
    // base class put there goes out in its place.
    if (auto data = businessData())
        putData(*env, *data);
    else
        env->erase("data");
    return env;
}

std::shared_ptr<RWBaseResponse> KXCIQuoteCalculateRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXCIQuoteCalculateResponse>(dict);
}
