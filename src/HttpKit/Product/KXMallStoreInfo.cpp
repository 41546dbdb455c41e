/*
 * Fills a store summary from one reply dictionary, each key looked up on its own; the
 * "description" key lands in the shorter-named desc.
 */
#include "HttpKit/Product/KXMallStoreInfo.h"

#include "HttpKit/HttpKitSupport.h"

void KXMallStoreInfo::initWithDataInfo(const fnd::Value& info) {
    store_id = httpkit::textAt(info, "store_id");
    store_name = httpkit::textAt(info, "store_name");
    owner_name = httpkit::textAt(info, "owner_name");
    keyword = httpkit::textAt(info, "keyword");
    desc = httpkit::textAt(info, "description");
    img = httpkit::textAt(info, "img");
    thumb = httpkit::textAt(info, "thumb");
}
