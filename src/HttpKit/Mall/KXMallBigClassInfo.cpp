/*
 * Builds a category tree by calling itself for each entry of "subcategories", ending at records
 * without such a list.
 */
#include "HttpKit/Mall/KXMallBigClassInfo.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXMallBigClassInfo> KXMallBigClassInfo::initWithDataInfo(const fnd::Value& dict) {
    auto c = create();
    if (!dict.is_object()) return c;
    c->cate_id = httpkit::textAt(dict, "cate_id");
    c->cate_name = httpkit::textAt(dict, "cate_name");
    c->parent_id = httpkit::textAt(dict, "parent_id");
    c->gcategory_logo = httpkit::textAt(dict, "gcategory_logo");
    c->brief = httpkit::textAt(dict, "brief");
    c->thumbnail_small = httpkit::textAt(dict, "thumbnail_small");
    c->thumbnail_middle = httpkit::textAt(dict, "thumbnail_middle");
    c->thumbnail_tetragonal = httpkit::textAt(dict, "thumbnail_tetragonal");
    // A non-object entry still becomes an empty child, since initWithDataInfo returns a record for
    // any input; the children keep the reply's order and number.
    if (const fnd::Value* subs = fnd::child(dict, "subcategories"); fnd::isArray(subs))
        for (const auto& s : *subs) c->subcategories.push_back(initWithDataInfo(s));
    return c;
}
