#include "HttpKit/Product/KXMallGoodsDetail.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXMallGoodsDetail> KXMallGoodsDetail::initWithDictionary(const fnd::Value& dict) {
    auto detail = create();
    if (!dict.is_object()) return detail;
    detail->productId = httpkit::textAt(dict, "productId");
    detail->productName = httpkit::textAt(dict, "productName");
    return detail;
}
