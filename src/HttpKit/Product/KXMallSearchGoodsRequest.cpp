#include "HttpKit/Product/KXMallSearchGoodsRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

KXMallSearchGoodsRequest::KXMallSearchGoodsRequest() {
    httpkit::postToGateway(*this, "product/searchProduct.action");
    businessType = kBusinessTypeMall;
}
