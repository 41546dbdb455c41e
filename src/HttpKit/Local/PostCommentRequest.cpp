/*
 * Builds the address and body that post a comment on a merchant.
 */
#include "HttpKit/Local/PostCommentRequest.h"

std::string PostCommentRequest::url() {
    return local::hostBase(local::LocalHost::Merchant) + "/v3/Merchants/AddComment";
}

fnd::Value PostCommentRequest::businessData() const {
    fnd::Value d = fnd::Value::object();
    d["userId"] = uId;
    d["orderType"] = orderType;
    d["orderId"] = orderId;
    d["merId"] = merId;
    d["userName"] = userName;
    d["stars"] = stars;
    d["content"] = content;
    d["headPic"] = headPic;
    // The array is set before the loop, so a comment without photos still sends "photos", as an
    // empty list.
    d["photos"] = fnd::Value::array();
    for (const auto& key : photos) d["photos"].push_back(fnd::Value{{"Url", key}});
    return d;
}
