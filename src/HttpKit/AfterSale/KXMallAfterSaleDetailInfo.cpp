/*
 * Maps one line of an after-sale case together with its nested parcels and evidence pictures. Both
 * lists fill through callbacks during the read, and the reader is asked only at the end whether
 * the line as a whole stands.
 */
#include "HttpKit/AfterSale/KXMallAfterSaleDetailInfo.h"

#include "HttpKit/HttpKitSupport.h"
#include "platform/foundation/Value.h"

int64_t KXMallAfterSaleDetailInfo::statusValue() const { return status ? fnd::longLongValue(*status) : 0; }

std::shared_ptr<KXMallAfterSaleDetailInfo> KXMallAfterSaleDetailInfo::fromJson(const fnd::Value& dict) {
    httpkit::ModelReader r(dict);
    auto d = create();
    r.text("returnFlowDetailId", d->returnFlowDetailId);
    r.text("orderItemId", d->orderItemId);
    r.text("productCode", d->productCode);
    r.text("productName", d->productName);
    r.text("storeName", d->storeName);
    r.text("specifications", d->specifications);
    r.text("thumbnailPicUrl", d->thumbnailPicUrl);
    r.text("salePrice", d->salePrice);
    r.text("point", d->point);
    r.text("quantity", d->quantity);
    r.text("status", d->status);
    r.text("statusShowName", d->statusShowName);
    r.text("remark", d->remark);
    r.text("createTime", d->createTime);
    // Only mapped parcels are appended, so this adds no null entry for userDeliver to hand out;
    // the false result tells the reader that the element failed. The proof list below works the
    // same way.
    r.list("mallReturnDeliveryPOList", [&d](const fnd::Value& e) {
        auto item = KXMallAfterSaleDeliver::fromJson(e);
        if (item) d->deliverItems.push_back(item);
        return item != nullptr;
    });
    r.list("mallReturnProofPOList", [&d](const fnd::Value& e) {
        auto item = KXMallAfterSaleProof::fromJson(e);
        if (item) d->proof.push_back(item);
        return item != nullptr;
    });
    return r.ok() ? d : nullptr;
}
