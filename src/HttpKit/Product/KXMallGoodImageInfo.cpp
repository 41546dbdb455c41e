/*
 * Copies a picture's fields as text through the reading helper shared with KXMallGoodDetailInfo;
 * each read assigns its field, so a second call replaces the values of the first.
 */
#include "HttpKit/Product/KXMallGoodImageInfo.h"

#include "HttpKit/Product/OlderDetailReading.h"

void KXMallGoodImageInfo::initWithDataInfo(const fnd::Value& info) {
    image_id = olderdetail::text(info, "image_id");
    goods_id = olderdetail::text(info, "goods_id");
    image_url = olderdetail::text(info, "image_url");
    thumbnail = olderdetail::text(info, "thumbnail");
    sort_order = olderdetail::text(info, "sort_order");
    file_id = olderdetail::text(info, "file_id");
    thumbnail_small = olderdetail::text(info, "thumbnail_small");
    thumbnail_middle = olderdetail::text(info, "thumbnail_middle");
}
