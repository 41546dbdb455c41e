#include "HttpKit/Mall/KXSearchSuggestRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXSearchSuggestResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    const fnd::Value* names = data ? fnd::child(*data, "suggestNameArray") : nullptr;
    if (!fnd::isArray(names)) return;
    for (const auto& n : *names) {
        if (!n.is_string()) continue;
        auto item = KXSearchSuggestItem::create();
        item->display = n.get<std::string>();
        result.push_back(item);
    }
}
