/*
 * Builds one category from three text keys; a non-object still gives an empty record, not null, so
 * the caller can use the result unchecked.
 */
#include "HttpKit/Mall/KXActivityCategory.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXActivityCategory> KXActivityCategory::initWithData(const fnd::Value& dict) {
    auto c = create();
    if (!dict.is_object()) return c;
    c->m_id = httpkit::textAt(dict, "id");
    c->category_name = httpkit::textAt(dict, "category_name");
    c->img = httpkit::textAt(dict, "img");
    return c;
}
