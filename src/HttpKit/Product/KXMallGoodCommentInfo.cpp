#include "HttpKit/Product/KXMallGoodCommentInfo.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXMallGoodCommentInfo> KXMallGoodCommentInfo::initWithDictionary(const fnd::Value& dict) {
    auto info = create();
    if (!dict.is_object()) return info;
    info->m_id = httpkit::textAt(dict, "id");
    info->goods_spec_name = httpkit::textAt(dict, "productSKUDescription");
    info->comment = httpkit::textAt(dict, "comment");
    if (const fnd::Value* pics = fnd::child(dict, "commentPicArray"); fnd::isArray(pics)) info->pics = *pics;
    return info;
}

std::shared_ptr<KXMallGoodCommentInfo> KXMallGoodCommentInfo::initWithOrderInfo(const fnd::Value& dict) {
    auto info = initWithDictionary(dict);
    info->goods_spec_name = httpkit::textAt(dict, httpkit::kAttributesKey);
    info->pics.reset();
    if (const fnd::Value* pics = fnd::child(dict, "pictrueUrlList"); fnd::isArray(pics)) info->pics = *pics;
    return info;
}
