/*
 * Copies a picture record's texts from the reply dictionary. sort_order stays a text as well, so
 * comparing it as a number needs a conversion first.
 */
#include "HttpKit/Product/KXProductImageInfo.h"

#include "HttpKit/HttpKitSupport.h"

void KXProductImageInfo::initWithDataInfo(const fnd::Value& info) {
    image_id = httpkit::textAt(info, "image_id");
    goods_id = httpkit::textAt(info, "goods_id");
    sort_order = httpkit::textAt(info, "sort_order");
    file_id = httpkit::textAt(info, "file_id");
    image_url = httpkit::textAt(info, "image_url");
    thumbnail = httpkit::textAt(info, "thumbnail");
    thumbnail_middle = httpkit::textAt(info, "thumbnail_middle");
    thumbnail_small = httpkit::textAt(info, "thumbnail_small");
}
