/*
 * Maps a product comment, with its replies, from either of two reply shapes. initWithOrderInfo()
 * runs the plain mapping first and then overrides the fields that an order line carries under
 * other keys.
 */
#include "HttpKit/Product/KXMallGoodCommentInfo.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXMallGoodCommentInfo> KXMallGoodCommentInfo::initWithDictionary(const fnd::Value& dict) {
    auto info = create();
    httpkit::ModelReader r(dict);
    r.text("id", info->m_id);
    r.text("userId", info->user_id);
    r.text("userName", info->user_name);
    r.text("productId", info->goods_id);
    r.text("orderId", info->order_id);
    r.text("orderItemId", info->order_goods_id);
    r.text("goods_name", info->goods_name);
    r.text("productSKUDescription", info->goods_spec_name);
    r.integer("productScore", info->goods_score);
    r.integer("serviceScore", info->service_score);
    r.integer("deliveryScore", info->delivery_score);
    r.text("comment", info->comment);
    // The callback accepts elements of every kind, because the next line copies the array whole;
    // pics is set even for an empty array and stays unset without one.
    r.list("commentPicArray", [](const fnd::Value&) { return true; });
    if (const fnd::Value* pics = fnd::child(dict, "commentPicArray"); fnd::isArray(pics)) info->pics = *pics;
    r.boolean("is_anonymous", info->is_anonymous);
    // Replies go through this same mapping, so a reply can carry replies of its own.
    r.list("commentReplayArray", [&info](const fnd::Value& e) {
        auto reply = initWithDictionary(e);
        if (reply) info->replies.push_back(reply);
        return reply != nullptr;
    });
    r.text("createdTime", info->created);
    return r.ok() ? info : nullptr;
}

std::shared_ptr<KXMallGoodCommentInfo> KXMallGoodCommentInfo::initWithOrderInfo(const fnd::Value& dict) {
    auto info = initWithDictionary(dict);
    if (!info) return nullptr;
    // Overwrites what the plain mapping took from "productSKUDescription".
    info->goods_spec_name = httpkit::textAt(dict, httpkit::kAttributesKey);
    // Cleared first, so an order line without a "pictrueUrlList" array has no pictures instead of
    // those from "commentPicArray".
    info->pics.reset();
    if (const fnd::Value* pics = fnd::child(dict, "pictrueUrlList"); fnd::isArray(pics)) info->pics = *pics;
    return info;
}
