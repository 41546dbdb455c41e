/*
 * Copies three texts of a flat category dictionary; a value that is not a dictionary gives an
 * empty record, never null.
 */
#include "HttpKit/Mall/KXMallCategorySummary.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXMallCategorySummary> KXMallCategorySummary::initWithDataInfo(const fnd::Value& dict) {
    auto c = create();
    if (!dict.is_object()) return c;
    c->cate_id = httpkit::textAt(dict, "cate_id");
    c->cate_name = httpkit::textAt(dict, "cate_name");
    c->img = httpkit::textAt(dict, "img");
    return c;
}
