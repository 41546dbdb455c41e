/*
 * Places a flower order and keeps the first order of the returned list. getJsonDictionary copies
 * the fields into the envelope and wraps the result of orderItem as the single element of the item
 * list. Amounts go out as the caller set them; nothing here adds them up or compares them.
 */
#include "HttpKit/Flower/KXFlowerFinishOrderRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXFlowerFinishOrderResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // Clearing first means a reply without a usable list leaves no earlier order behind.
    orderInfo.reset();
    auto d = dict.find("data");
    if (d == dict.end() || !d->is_array() || d->empty()) return;
    // The record is created for any non-empty list, so a non-null orderInfo doesn't show by itself
    // that fields were read.
    orderInfo = KXFlowerOrderInfo::create();
    orderInfo->initWithDataInfo(d->front());
}

KXFlowerFinishOrderRequest::KXFlowerFinishOrderRequest() {
    httpkit::postToGateway(*this, "order/addFlowerOrder.action");
    businessType = kBusinessTypeFlower;
}

fnd::Value KXFlowerFinishOrderRequest::orderItem() const {
    fnd::Value item = fnd::Value::object();
    // Unset values are left out, but a text that is set and empty is still sent, and quantity is
    // written even when it is 0.
    if (productSKUCode) item["productSKUCode"] = *productSKUCode;
    item["quantity"] = quantity;
    if (price) item["price"] = *price;
    if (bless) item["bless"] = *bless;
    return item;
}

fnd::Value* KXFlowerFinishOrderRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    fnd::Value& e = *env;
    e["businessType"] = businessType;
    putIfLength(e, "userId", userId);
    putIfLength(e, "itemTotalAmount", itemTotalAmount);
    putIfLength(e, "discountAmount", discountAmount);
    putIfLength(e, "orderTotalAmount", orderTotalAmount);
    putIfLength(e, "discountDescription", discountDescription);
    putIfLength(e, "isNeedInvoice", isNeedInvoice);
    putIfLength(e, "invoiceType", invoiceType);
    putIfLength(e, "invoiceTitle", invoiceTitle);
    fnd::Value items = fnd::Value::array();
    items.push_back(orderItem());
    // The list is sent as JSON text, not as a nested array; with nothing but a quantity of 2 set,
    // the text is [{"quantity":2}].
    e["orderItemList"] = fnd::json::write(items);
    putIfLength(e, "deliveryTime", deliveryTime);
    putIfLength(e, "invoicePhone", invoicePhone);
    putIfLength(e, "invoiceReasonId", invoiceReasonId);
    putIfLength(e, "invoiceAddress", invoiceAddress);
    putIfLength(e, "isEnterprise", isEnterprise);
    // This flag is written either way, so a named order is stated as "0" rather than by a missing
    // key.
    e["isAnonymous"] = isAnonymous ? "1" : "0";
    putIfLength(e, "presentName", presentName);
    putIfLength(e, "presentPhone", presentPhone);
    putIfLength(e, "receiverName", receiverName);
    putIfLength(e, "receiverPhone", receiverPhone);
    putIfLength(e, "receiverAddress", receiverAddress);
    putIfLength(e, "receiverZipCode", receiverZipCode);
    putIfLength(e, "provinceId", provinceId);
    putIfLength(e, "provinceName", provinceName);
    putIfLength(e, "cityId", cityId);
    putIfLength(e, "cityName", cityName);
    putIfLength(e, "regionId", regionId);
    putIfLength(e, "regionName", regionName);
    return env;
}

std::shared_ptr<RWBaseResponse> KXFlowerFinishOrderRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXFlowerFinishOrderResponse>(dict);
}
