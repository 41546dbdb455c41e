/*
 * Asks for an activity's categories at the same path and with the same fields as its goods, but
 * expects "data" to be a list where the goods reply has a dictionary.
 */
#include "HttpKit/Mall/KXGetActivityListRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/Mall/ActivityPageFields.h"

void KXGetActivityListResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // The title stands at the top of the reply, beside "data", and is read before the list check,
    // so it survives a reply without categories.
    title = httpkit::textAt(dict, "title").value_or("");
    const fnd::Value* data = fnd::child(dict, "data");
    if (!fnd::isArray(data)) return;
    for (const auto& element : *data) {
        // A non-object element still gives an empty category, so positions match the reply: [5,
        // {...}] makes two entries, the first one blank.
        auto category = KXActivityCategory::initWithData(element);
        // Children one level deep; their own "child" lists are not read.
        if (const fnd::Value* children = element.is_object() ? fnd::child(element, "child") : nullptr;
            fnd::isArray(children))
            for (const auto& c : *children) category->child.push_back(KXActivityCategory::initWithData(c));
        categoryArray.push_back(category);
    }
}

KXGetActivityListRequest::KXGetActivityListRequest() {
    interfaceURL = httpkit::gatewayURL(httpkit::kActivityPagePath);
    httpMethod = "POST";
}

fnd::Value* KXGetActivityListRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!env) return env;
    httpkit::putActivityPageFields(*env, activityCode, pageNo, pageSize, reqParam);
    return env;
}

std::shared_ptr<RWBaseResponse> KXGetActivityListRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXGetActivityListResponse>(dict);
}
