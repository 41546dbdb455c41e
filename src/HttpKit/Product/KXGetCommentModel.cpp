/*
 * Maps one comment dictionary to a model, or to null when the reader reports that the mapping
 * failed.
 */
#include "HttpKit/Product/KXGetCommentModel.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXGetCommentModel> KXGetCommentModel::fromDictionary(const fnd::Value& dict) {
    auto m = create();
    httpkit::ModelReader r(dict);
    r.text("commentId", m->commentId);
    r.text("orderCode", m->orderCode);
    r.text("userId", m->userId);
    r.text("userName", m->userName);
    r.text("productCode", m->productCode);
    r.text("commentType", m->commentType);
    r.text("status", m->status);
    r.text("productScore", m->productScore);
    r.text("serviceScore", m->serviceScore);
    r.text("deliveryScore", m->deliveryScore);
    r.text("commentMessage", m->commentMessage);
    // A non-string element is not stored; returning false reports it to the reader.
    r.list("imageList", [&m](const fnd::Value& e) {
        if (!e.is_string()) return false;
        m->imageList.push_back(e.get<std::string>());
        return true;
    });
    // The verdict is taken after the last read, so a field added to the mapping has to be read
    // above this line.
    return r.ok() ? m : nullptr;
}
