/*
 * Maps one evidence picture, including the id that names it and the line it belongs to, from its
 * dictionary.
 */
#include "HttpKit/AfterSale/KXMallAfterSaleProof.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXMallAfterSaleProof> KXMallAfterSaleProof::fromJson(const fnd::Value& dict) {
    httpkit::ModelReader r(dict);
    auto p = create();
    r.text("returnProofId", p->returnProofId);
    r.text("returnFlowDetailId", p->returnFlowDetailId);
    r.text("imageUrl", p->imageUrl);
    r.text("createTime", p->createTime);
    return r.ok() ? p : nullptr;
}
