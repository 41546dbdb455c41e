/*
 * Fetches a member's delivery addresses and parses each object in the reply's data array with
 * KXAddressInfo's list-form reader.
 */
#include "HttpKit/User/KXGetAdressListRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXGetAdressListResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // Reset before the early return, so a reply without an array cannot leave an older list in
    // place.
    addressList.reset();
    const fnd::Value* data = httpkit::dataArray(dict);
    if (!data) return;
    std::vector<std::shared_ptr<KXAddressInfo>> list;
    for (const auto& item : *data)
        if (item.is_object()) list.push_back(KXAddressInfo::initWithDictionary(item));
    // The received order is kept; nothing is sorted here, so having the default first depends on
    // the server.
    if (!list.empty()) addressList = std::move(list);
}

KXGetAdressListRequest::KXGetAdressListRequest() {
    interfaceURL = httpkit::gatewayURL("user/queryAddresses.action");
    httpMethod = "POST";
    version = "1.0.1";
}

fnd::Value* KXGetAdressListRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    // This class declares no userId of its own; the value comes from the base request.
    putIfLength(*env, "userId", userId);
    return env;
}

std::shared_ptr<RWBaseResponse> KXGetAdressListRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXGetAdressListResponse>(dict);
}
