/*
 * Builds the gateway calls that list, cancel and delete flower orders, and reads their replies.
 * Each request names its path and business type when constructed, adds its fields to the envelope
 * the base class returns, and hands the reply to its own response type. Each response lets the
 * base class read the reply first and then takes its own part from "data".
 */
#include "HttpKit/Flower/KXFlowerOrderRequests.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXFlowerOrderListResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // Emptied before the early return below, so a response filled a second time neither keeps the
    // old page nor appends to it.
    orderList.clear();
    const fnd::Value* data = httpkit::dataArray(dict);
    if (!data) return;
    for (const auto& e : *data)
        if (e.is_object()) orderList.push_back(KXFlowerOrderSummary::initWithJson(e));
}

KXFlowerOrderListRequest::KXFlowerOrderListRequest() {
    httpkit::postToGateway(*this, "order/orderList.action");
    businessType = kBusinessTypeFlower;
}

fnd::Value* KXFlowerOrderListRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    fnd::Value& e = *env;
    // Page numbers travel as text: page 2 with a size of 20 goes out as "2" and "20". Both fields
    // start at 0 and are sent even then, so the caller has to set them first.
    e["pageNo"] = std::to_string(pageNo);
    e["pageSize"] = std::to_string(pageSize);
    putIfLength(e, "type", type);
    putIfLength(e, "employeeId", employeeId);
    putIfLength(e, "userId", userId);
    putIfSet(e, "startTime", startTime);
    putIfSet(e, "endTime", endTime);
    e["isEnterprise"] = isEnterprise ? "1" : "0";
    e["businessType"] = businessType;
    return env;
}

std::shared_ptr<RWBaseResponse> KXFlowerOrderListRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXFlowerOrderListResponse>(dict);
}

void KXFlowerCancelOrderResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    result = httpkit::textAt(dict, "data");
}

KXFlowerCancelOrderRequest::KXFlowerCancelOrderRequest() {
    httpkit::postToGateway(*this, "order/cancelOrder.action");
    businessType = kBusinessTypeFlower;
}

fnd::Value* KXFlowerCancelOrderRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfLength(*env, "orderCode", orderNo);
    // The text comes from this class's own userID, not from the inherited userId that the list and
    // delete requests send under the same key.
    if (userID && !userID->empty()) (*env)["userId"] = *userID;
    return env;
}

std::shared_ptr<RWBaseResponse> KXFlowerCancelOrderRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXFlowerCancelOrderResponse>(dict);
}

void KXFlowerDelOrderResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // Stays false unless "data" is a dictionary whose code reads 200, so a missing "data" or code
    // counts as not deleted.
    succ = false;
    if (const fnd::Value* data = httpkit::dataDictionary(dict); data && data->is_object())
        if (auto code = httpkit::textAt(*data, "code")) succ = fnd::longLongValue(*code) == 200;
}

KXFlowerDelOrderRequest::KXFlowerDelOrderRequest() {
    httpkit::postToGateway(*this, "order/deleteOrder.action");
    businessType = kBusinessTypeFlower;
}

fnd::Value* KXFlowerDelOrderRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfLength(*env, "orderCode", orderNo);
    putIfLength(*env, "userId", userId);
    return env;
}

std::shared_ptr<RWBaseResponse> KXFlowerDelOrderRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXFlowerDelOrderResponse>(dict);
}
