/*
 * Maps one product entry of an order's comment list, keeping price, points and quantity as text;
 * only the comment state is read as a number.
 */
#include "HttpKit/Product/KXCommentAddOneStepModel.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXCommentAddOneStepModel> KXCommentAddOneStepModel::fromDictionary(const fnd::Value& dict) {
    auto m = create();
    httpkit::ModelReader r(dict);
    r.text("orderCode", m->orderCode);
    r.text("productName", m->productName);
    r.text("productCode", m->productCode);
    r.text("productSKUCode", m->productSKUCode);
    r.text("specifications", m->specifications);
    r.text("price", m->price);
    r.text("points", m->points);
    r.text("thumbnailPicUrl", m->thumbnailPicUrl);
    r.text("quantity", m->quantity);
    r.integer("isEvaluable", m->isEvaluable);
    // Checked once after all reads, so a caller gets a whole model or null, not a partly mapped
    // one.
    return r.ok() ? m : nullptr;
}
