/*
 * Reads one category tab, checking all three texts before creating anything; a sortNumber sent as
 * the number 3 instead of "3" costs the whole tab.
 */
#include "HttpKit/Mall/KXChannelCategory.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXChannelCategory> KXChannelCategory::fromDictionary(const fnd::Value& dict) {
    if (!dict.is_object()) return nullptr;
    auto code = httpkit::textAt(dict, "categoryCode");
    auto name = httpkit::textAt(dict, "categoryName");
    auto sort = httpkit::textAt(dict, "sortNumber");
    if (!code || !name || !sort) return nullptr;
    auto c = create();
    c->categoryCode = *code;
    c->categoryName = *name;
    c->sortNumber = *sort;
    return c;
}
