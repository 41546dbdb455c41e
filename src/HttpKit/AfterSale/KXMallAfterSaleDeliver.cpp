/*
 * Maps one return parcel from its dictionary, with the fee kept as text like the rest; the
 * reader's state at the end decides between model and null.
 */
#include "HttpKit/AfterSale/KXMallAfterSaleDeliver.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXMallAfterSaleDeliver> KXMallAfterSaleDeliver::fromJson(const fnd::Value& dict) {
    httpkit::ModelReader r(dict);
    auto d = create();
    r.text("returnFlowDetailId", d->returnFlowDetailId);
    r.text("deliveryName", d->deliveryName);
    r.text("deliveryCode", d->deliveryCode);
    r.text("deliveryNo", d->deliveryNo);
    r.text("freightFee", d->freightFee);
    r.text("createTime", d->createTime);
    return r.ok() ? d : nullptr;
}
