/*
 * Places a hotel booking: getJsonDictionary works out two totals, then writes the stay, contact,
 * guest, card and invoice fields into the base envelope, and the reply's records become the order
 * list. The totals are recomputed and stored on the request at each call, so price, quantity,
 * invoiceModel and shownTotal must be set before the fields are built.
 */
#include "HttpKit/Hotel/KXHotelOrderRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/RecordList.h"
#include "core/Constants.h"

void KXHotelOrderResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    orders.clear();
    orders = httpkit::recordsOf(fnd::child(dict, "data"), &KXHotelOrderBase::fromDictionary);
}

KXHotelOrderRequest::KXHotelOrderRequest() {
    interfaceURL = httpkit::gatewayURL("order/addHotelOrder.action");
    httpMethod = "POST";
    businessType = kBusinessTypeHotel;
}

fnd::Value* KXHotelOrderRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!env->is_object()) return env;
    fnd::Value& e = *env;
    // A price of 300 and a quantity of 2 give an item total of 600, and a delivery fee of 10 makes
    // the order total 610. A shownTotal of 605 then replaces the 610, while the item total stays
    // 600.
    itemTotalAmount = Money::leading(price) * quantity;
    orderTotalAmount = itemTotalAmount;
    if (invoiceModel) orderTotalAmount += invoiceModel->deliveryFee();
    if (shownTotal) orderTotalAmount = *shownTotal;

    putIfLength(e, "userId", userId);
    putIfLength(e, "remark", remark);
    e["itemTotalAmount"] = itemTotalAmount.plainText();
    putIfLength(e, "discountAmount", discountAmount);
    e["orderTotalAmount"] = orderTotalAmount.plainText();
    fnd::Value item = fnd::Value::object();
    if (productSKUCode) item["productSKUCode"] = *productSKUCode;
    item["quantity"] = quantity;
    // The order line goes out as JSON text, not as a nested value:
    // [{"productSKUCode":"A1","quantity":2}].
    e["orderItemList"] = fnd::json::write(fnd::Value::array({item}));
    putIfLength(e, "startTimeSpan", startTimeSpan);
    putIfLength(e, "endTimeSpan", endTimeSpan);
    putIfLength(e, "latestArrivalTime", latestArrivalTime);
    putIfLength(e, "contactName", contactName);
    putIfLength(e, "contactPhone", contactPhone);
    putIfLength(e, "contactEmail", contactEmail);
    putIfLength(e, "isEnterprise", isEnterprise);
    // Guest text already in the envelope is dropped first, so an empty guest list leaves the key
    // out.
    e.erase("guestPOList");
    if (!guestPOList.empty()) {
        fnd::Value guests = fnd::Value::array();
        for (const auto& g : guestPOList)
            if (g && fnd::hasLength(g->passengerId)) guests.push_back({{"guestId", *g->passengerId}});
        e["guestPOList"] = fnd::json::write(guests);
    }
    putIfLength(e, "creditCardType", creditCardType);
    putIfLength(e, "creditCardNumber", creditCardNumber);
    putIfLength(e, "creditCardSeriesCode", creditCardSeriesCode);
    putIfLength(e, "creditCardEffectiveDate", creditCardEffectiveDate);
    putIfLength(e, "creditCardHolderName", creditCardHolderName);
    putIfLength(e, "creditCardHolderIDCardNumber", creditCardHolderIDCardNumber);
    putIfLength(e, "creditCardHolderMobile", creditCardHolderMobile);
    // Needs both the flag and a model; otherwise the four invoice fields below get nullopt and the
    // model is not dereferenced.
    bool invoice = isNeedInvoice && invoiceModel;
    if (invoice)
        e["isNeedInvoice"] = true;
    else
        e.erase("isNeedInvoice");
    putIfLength(e, "invoiceTitle", invoice ? invoiceModel->invoice_title : std::nullopt);
    putIfLength(e, "userAddressId", invoice ? invoiceModel->invoice_address_id : std::nullopt);
    putIfLength(e, "deliveryId",
                invoice && invoiceModel->method ? invoiceModel->method->shippingMethodId : std::nullopt);
    putIfLength(e, "invoiceContent", invoice ? invoiceModel->invoice_description : std::nullopt);
    return env;
}

std::shared_ptr<RWBaseResponse> KXHotelOrderRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXHotelOrderResponse>(dict);
}
