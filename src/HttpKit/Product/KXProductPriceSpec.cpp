/*
 * Fills one option's prices and stock from text values. A stock of "12" reads 12, while an
 * unquoted 12 is not a text and reads 0.
 */
#include "HttpKit/Product/KXProductPriceSpec.h"

#include "HttpKit/Product/OlderDetailReading.h"

void KXProductPriceSpec::initWithDataInfo(const fnd::Value& info) {
    spec_id = olderdetail::text(info, "spec_id");
    color_rgb = olderdetail::text(info, "color_rgb");
    marketing_price = olderdetail::decimal(info, "marketing_price");
    stock = olderdetail::integer(info, "stock");
    sku = olderdetail::text(info, "sku");
    price = olderdetail::decimal(info, "price");
    points = olderdetail::integer(info, "points");
}
