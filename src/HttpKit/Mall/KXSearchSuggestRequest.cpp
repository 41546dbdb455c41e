/*
 * Sends the text typed so far and turns the suggested names in the reply into items. The reply
 * carries bare texts, so the response builds its items by hand instead of through
 * initWithDataInfo, which reads full suggestion dictionaries.
 */
#include "HttpKit/Mall/KXSearchSuggestRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"
#include "platform/foundation/Value.h"

std::shared_ptr<KXSearchSuggestItem> KXSearchSuggestItem::initWithDataInfo(const fnd::Value& dict) {
    auto item = create();
    // The caller gets an item with its defaults, not null.
    if (!dict.is_object()) return item;
    item->display = httpkit::textAt(dict, "display");
    item->matchValue = httpkit::textAt(dict, "matchValue");
    if (auto t = httpkit::textAt(dict, "type")) item->type = fnd::intValue(*t);
    return item;
}

void KXSearchSuggestResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    const fnd::Value* names = data && data->is_object() ? fnd::child(*data, "suggestNameArray") : nullptr;
    if (!fnd::isArray(names)) return;
    for (const auto& n : *names) {
        if (!n.is_string()) continue;
        // Just display is filled: matchValue stays unset and type stays 0, so code using these
        // items must work from display.
        auto item = KXSearchSuggestItem::create();
        item->display = n.get<std::string>();
        result.push_back(item);
    }
}

KXSearchSuggestRequest::KXSearchSuggestRequest() {
    interfaceURL = httpkit::gatewayURL("product/suggest.action");
    httpMethod = "POST";
    businessType = kBusinessTypeMall;
}

fnd::Value* KXSearchSuggestRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!env) return env;
    putIfLength(*env, "keyword", key);
    // Sent as a number, not as text. A size of 0 or less removes the key, so a value put in the
    // envelope earlier does not linger.
    if (size > 0)
        (*env)["maxSize"] = size;
    else
        env->erase("maxSize");
    return env;
}

std::shared_ptr<RWBaseResponse> KXSearchSuggestRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXSearchSuggestResponse>(dict);
}
