/*
 * Maps a search reply's brand block into a summary with two lists of brand items. Both lists go
 * through the same reader, so they follow the same rules.
 */
#include "HttpKit/Product/KXBrandSummary.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXBrandItem> KXBrandItem::fromDictionary(const fnd::Value& dict) {
    auto b = KXBrandItem::create();
    httpkit::ModelReader r(dict);
    r.text("code", b->code);
    r.text("name", b->name);
    r.text("showOrder", b->showOrder);
    return r.ok() ? b : nullptr;
}

std::shared_ptr<KXBrandSummary> KXBrandSummary::fromDictionary(const fnd::Value& dict) {
    auto s = KXBrandSummary::create();
    httpkit::ModelReader r(dict);
    r.text("attributeName", s->attributeName);
    r.text("showOrder", s->showOrder);
    auto readInto = [&r](const char* key, std::vector<std::shared_ptr<KXBrandItem>>& out) {
        r.list(key, [&out](const fnd::Value& e) {
            auto item = KXBrandItem::fromDictionary(e);
            if (item) out.push_back(item);
            // Reports an item that did not map to the reader instead of dropping it silently; the
            // summary is returned only if r.ok() still holds at the end.
            return item != nullptr;
        });
    };
    readInto("productAttibuteArray", s->productAttibuteArray);
    readInto("selectedProductAttributeArray", s->selectedProductAttributeArray);
    return r.ok() ? s : nullptr;
}
