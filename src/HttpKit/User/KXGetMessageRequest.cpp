/*
 * Fetches one page of notices from the mall portal and converts them to KXMessageInfo values,
 * together with the total the server reports. The request sends the paging values as text.
 */
#include "HttpKit/User/KXGetMessageRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXGetMessageResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    // Without a data dictionary both the list and the total keep their earlier values.
    if (!data) return;
    const fnd::Value* notices = fnd::child(*data, "messageData");
    if (fnd::isArray(notices)) {
        std::vector<KXMessageInfo> list;
        for (const auto& e : *notices) {
            // Entries that are not objects are skipped, so the list can be shorter than the
            // received array.
            if (!e.is_object()) continue;
            KXMessageInfo info;
            info.initWithDataInfo(e);
            list.push_back(std::move(info));
        }
        if (!list.empty()) MessageArray = std::move(list);
    }
    // Read outside the array check, so the total is updated even when the page has no notices.
    totalItems = fnd::longLongValue(*data, "totalItems");
}

KXGetMessageRequest::KXGetMessageRequest() {
    interfaceURL = gatewayProxyURL(kMallPortalBase(), "api/users/message_list");
    httpMethod = "POST";
}

fnd::Value* KXGetMessageRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfLength(*env, "page", page);
    putIfLength(*env, "num_per_page", num_per_page);
    return env;
}

std::shared_ptr<RWBaseResponse> KXGetMessageRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXGetMessageResponse>(dict);
}
