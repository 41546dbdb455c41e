/*
 * Requests delivery options in one of two modes and maps the reply the same way for both. The mode
 * sets the address as soon as it is switched, and again decides at build time which fields are
 * sent.
 */
#include "HttpKit/Cart/KXGetExpressListRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"
#include "core/KXUserInfo.h"

void KXGetExpressListResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    expressList.clear();
    const fnd::Value* data = httpkit::dataArray(dict);
    if (!data) return;
    // Entries that are no dictionary are skipped here, because initWithDictionary would turn them
    // into blank options marked as deliverable.
    for (const auto& item : *data)
        if (item.is_object()) expressList.push_back(KXExpressInfo::initWithDictionary(item));
}

KXGetExpressListRequest::KXGetExpressListRequest() {
    interfaceURL = httpkit::gatewayURL("delivery/queryStoreProductDelivery.action");
    httpMethod = "POST";
    businessType = "01";
}

void KXGetExpressListRequest::setGetAllExpressList(bool all) {
    // The constructor's address already matches the initial false, so an unchanged mode needs no
    // new one.
    if (all == getAllExpressList_) return;
    getAllExpressList_ = all;
    interfaceURL = all ? gatewayProxyURL(kMallPortalBase(), "api/expresses")
                       : httpkit::gatewayURL("delivery/queryStoreProductDelivery.action");
}

fnd::Value* KXGetExpressListRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (auto user = KXUserInfo::getUserInfo()) putIfLength(*env, "userId", user->userId);
    // The show-all mode ends here: address, amount, store and goods are not added.
    if (getAllExpressList_) return env;
    putIfLength(*env, "userAddressId", address);
    (*env)["storeProductAmount"] = storeProductAmount.text();
    putIfLength(*env, "storeId", storeId);
    // The goods list is sent as JSON text within one field, and left out when it is empty.
    if (productSKUQuantity.is_array() && !productSKUQuantity.empty())
        (*env)["productSKUQuantity"] = productSKUQuantity.dump();
    return env;
}

std::shared_ptr<RWBaseResponse> KXGetExpressListRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXGetExpressListResponse>(dict);
}
