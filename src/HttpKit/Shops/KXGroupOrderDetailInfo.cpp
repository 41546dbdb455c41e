/*
 * Copies one order item's fields out of its dictionary, all as text, prices and quantity included.
 * Two keys differ from their members: "productName" fills itemName and "quantity" fills
 * itemNumber.
 */
#include "HttpKit/Shops/KXGroupOrderDetailInfo.h"

#include "HttpKit/HttpKitSupport.h"

void KXGroupOrderDetailInfo::initWithDataInfo(const fnd::Value& d) {
    if (!d.is_object()) return;
    itemId = httpkit::textAt(d, "itemId");
    itemName = httpkit::textAt(d, "productName");
    provider = httpkit::textAt(d, "provider");
    originalPrice = httpkit::textAt(d, "originalPrice");
    discountPrice = httpkit::textAt(d, "discountPrice");
    itemNumber = httpkit::textAt(d, "quantity");
    itemType = httpkit::textAt(d, "itemType");
    catCode = httpkit::textAt(d, "catCode");
    brandCode = httpkit::textAt(d, "brandCode");
    itemDescription = httpkit::textAt(d, "itemDescription");
}
