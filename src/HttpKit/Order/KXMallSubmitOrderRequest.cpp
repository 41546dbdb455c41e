/*
 * Turns the confirmed store groups into one order request and reads the new order from the reply.
 * The static builder checks each group, sums the amounts and writes the store list as JSON text;
 * getJsonDictionary later puts these into the envelope. The builder leaves userAddressId unset, so
 * it has to be set on the returned request before the body is built.
 */
#include "HttpKit/Order/KXMallSubmitOrderRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/KXUserInfo.h"

void KXMallSubmitOrderResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    orderList = data && data->is_object() ? KXMallOrderSummary::initWithDictionary(*data) : nullptr;
}

KXMallSubmitOrderRequest::KXMallSubmitOrderRequest() {
    interfaceURL = httpkit::gatewayURL("order/addMallOrder.action");
    httpMethod = "POST";
    businessType = "01";
    version = "1.0.1";
    // The member is fixed at creation, so a later change of user does not reach this request.
    // Without a user id, userid stays empty.
    if (auto user = KXUserInfo::getUserInfo(); user && user->userId) userid = *user->userId;
}

std::shared_ptr<KXMallSubmitOrderRequest> KXMallSubmitOrderRequest::requestWithStoreListIsSelectExpress(
    const std::vector<std::shared_ptr<KXMallCartShopInfo>>& stores, bool* isSelectExpress) {
    auto req = create();
    // Running sums over the groups. Store totals of 110 and 55 with freights of 10 and 5 give 165
    // and 15; the freight is kept apart and not added to the totals here.
    Money goodsAndFreight, freight;
    int64_t points = 0;
    fnd::Value list = fnd::Value::array();
    for (const auto& store : stores) {
        // One group without a usable option ends the whole build, discarding what was gathered so
        // far. The check also guards the dereferences of expressInfo and expressId below.
        if (!store->expressInfo || !fnd::hasLength(store->expressInfo->expressId)) {
            if (isSelectExpress) *isSelectExpress = false;
            return nullptr;
        }
        goodsAndFreight += store->totalPrice();
        points += store->totalPoint();
        freight += store->expressInfo->price;

        fnd::Value entry = fnd::Value::object();
        // Store id and message are optional: the key is left out when the value is unset.
        if (store->store_id) entry["storeId"] = *store->store_id;
        entry["storeDeliveryId"] = *store->expressInfo->expressId;
        if (store->guestbook) entry["messageToStore"] = *store->guestbook;
        // Shortest decimal text of the double: the same two decimals the amount has.
        entry["storeDeliveryFee"] = store->expressInfo->price.yuan();
        fnd::Value items = fnd::Value::array();
        for (const auto& line : store->goods) {
            // Lines that are not selected or have no SKU id are not sent.
            if (!line->isSelect || !line->productSKUId) continue;
            fnd::Value item = fnd::Value::object();
            item["productSKUCode"] = *line->productSKUId;
            // Cart and buy-now lines always carry these; a missing one travels as an empty text.
            item["quantity"] = line->quantity.value_or("");
            item["price"] = line->salePrice.value_or("");
            item["points"] = line->salePoints.value_or("");
            items.push_back(std::move(item));
        }
        // An entry joins the list only when it has at least one line to order.
        if (items.empty()) continue;
        entry["orderItemList"] = std::move(items);
        list.push_back(std::move(entry));
    }
    // The list travels as a string inside the body, not as a nested array, so it is serialized
    // here once all groups are done.
    req->storeOrderItemPOList = fnd::json::write(list);
    // All three amounts start equal because no discount is applied at this point.
    req->itemTotalAmount = req->orderTotalAmount = req->orderPayAmount = goodsAndFreight;
    req->deliveryFee = freight;
    req->orderTbAmount = points;
    req->discountAmount = Money();
    req->discountDescription.reset();
    req->invoiceTitle.reset();
    req->isNeedInvoice = false;
    req->invoiceType = 0;
    // With no groups at all a request is still returned, but the flag is false, so the two results
    // must be read together.
    if (isSelectExpress) *isSelectExpress = !stores.empty();
    return req;
}

fnd::Value* KXMallSubmitOrderRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    (*env)["businessType"] = businessType;
    putIfLength(*env, "userId", userid);
    (*env)["itemTotalAmount"] = itemTotalAmount.text();
    (*env)["orderTbAmount"] = std::to_string(orderTbAmount);
    (*env)["orderTotalAmount"] = orderTotalAmount.text();
    (*env)["discountAmount"] = discountAmount.text();
    putIfLength(*env, "discountDescription", discountDescription);
    putIfLength(*env, "invoiceTitle", invoiceTitle);
    putIfLength(*env, "userAddressId", userAddressId);
    putIfLength(*env, "storeOrderItemPOList", storeOrderItemPOList);
    // A zero amount is expressed by the key's absence; erasing also removes one the envelope might
    // already hold.
    if (!orderPayAmount.isZero())
        (*env)["orderPayAmount"] = orderPayAmount.text();
    else
        env->erase("orderPayAmount");
    return env;
}

std::shared_ptr<RWBaseResponse> KXMallSubmitOrderRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXMallSubmitOrderResponse>(dict);
}
