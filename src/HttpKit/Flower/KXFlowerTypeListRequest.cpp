/*
 * Asks the gateway for the flower category tree and builds it from the reply. The request adds the
 * category and level to the base envelope; the response passes "data" to
 * KXFlowerTypeInfo::fromDictionary, which calls itself for each child and so follows the tree to
 * whatever depth was sent.
 */
#include "HttpKit/Flower/KXFlowerTypeListRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

std::shared_ptr<KXFlowerTypeInfo> KXFlowerTypeInfo::fromDictionary(const fnd::Value& dict) {
    if (!dict.is_object()) return nullptr;
    auto info = KXFlowerTypeInfo::create();
    httpkit::ModelReader r(dict);
    r.text("categoryId", info->categoryId);
    r.text("categoryName", info->categoryName);
    r.text("categoryPicUrl", info->categoryPicUrl);
    // A child that yields no node is reported to the reader as false and not stored, so children
    // holds no null pointers.
    r.list("children", [&](const fnd::Value& child) {
        auto node = fromDictionary(child);
        if (node) info->children.push_back(node);
        return node != nullptr;
    });
    // Checked after all four reads, so a node is handed out only when the reader accepted every
    // one of them.
    return r.ok() ? info : nullptr;
}

void KXFlowerTypeListResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // Dropped first, so a reply without a usable "data" leaves null and not the tree of an earlier
    // fill.
    flowerInfo.reset();
    if (auto d = dict.find("data"); d != dict.end() && d->is_object())
        flowerInfo = KXFlowerTypeInfo::fromDictionary(*d);
}

KXFlowerTypeListRequest::KXFlowerTypeListRequest() {
    httpkit::postToGateway(*this, "category/queryCategory.action");
    businessType = kBusinessTypeFlower;
}

fnd::Value* KXFlowerTypeListRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    (*env)["businessType"] = businessType;
    putIfLength(*env, "categoryId", categoryId);
    putIfLength(*env, "level", level);
    return env;
}

std::shared_ptr<RWBaseResponse> KXFlowerTypeListRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXFlowerTypeListResponse>(dict);
}
