/*
 * Builds the wish calls to the gateway and turns their replies into models. Constructors set the
 * action path, the field builders add the request's values, and the response classes let the base
 * class read the reply before they look into "data". The add request writes beside the envelope,
 * while the list, delete and detail requests build a "data" dictionary of their own.
 */
#include "HttpKit/Wish/KXWishRequests.h"

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/RecordList.h"

std::shared_ptr<KXMyDesirePoolModel> KXMyDesirePoolModel::fromDictionary(const fnd::Value& dict) {
    auto m = create();
    httpkit::ModelReader r(dict);
    r.integer("id", m->d_id);
    r.integer("userId", m->userId);
    r.text("contactName", m->contactName);
    r.text("contactMobile", m->contactMobile);
    r.text("wishTitle", m->wishTitle);
    r.text("wishContent", m->wishContent);
    r.text("wishTime", m->wishTime);
    r.integer("status", m->status);
    r.text("statusStr", m->statusStr);
    r.text("createTime", m->createTime);
    // The verdict is taken once, after every field was tried: a record the reader rejects comes
    // back as null, not half filled.
    return r.ok() ? m : nullptr;
}

std::shared_ptr<KXMyDesireDetailModel> KXMyDesireDetailModel::fromDictionary(const fnd::Value& dict) {
    auto m = create();
    httpkit::ModelReader r(dict);
    // The ids and the status are kept as text here, while the list model reads the same keys as
    // integers.
    r.text("id", m->desire_id);
    r.text("userId", m->userId);
    r.text("contactName", m->contactName);
    r.text("contactMobile", m->contactMobile);
    r.text("wishTitle", m->wishTitle);
    r.text("wishContent", m->wishContent);
    r.text("wishTime", m->wishTime);
    r.text("replyContent", m->replyContent);
    r.text("replyTime", m->replyTime);
    r.text("status", m->status);
    r.text("statusStr", m->statusStr);
    r.text("createTime", m->createTime);
    r.text("updateTime", m->updateTime);
    // The callback answers false for an element that is not a string and adds nothing for it.
    r.list("wishPicList", [&](const fnd::Value& v) {
        if (!v.is_string()) return false;
        m->wishPicList.push_back(v.get<std::string>());
        return true;
    });
    // Product entries stay raw JSON objects; only their being objects is checked here.
    r.list("wishDetailPOList", [&](const fnd::Value& v) {
        if (!v.is_object()) return false;
        m->wishDetailPOList.push_back(v);
        return true;
    });
    return r.ok() ? m : nullptr;
}

// Neither the status nor the reply's type is consulted. A null reply, a missing message, a message
// that is not text and "success!" in small letters all give false.
bool wishReplySucceeded(const RWBaseResponse* reply) {
    if (!reply) return false;
    const fnd::Value* message = fnd::child(reply->jsonDic, "message");
    return message && message->is_string() && message->get<std::string>() == "Success!";
}

KXMakeWishCommitRequest::KXMakeWishCommitRequest() { httpkit::postToGateway(*this, "wish/addWish.action"); }

fnd::Value* KXMakeWishCommitRequest::getJsonDictionary() {
    // The dictionary handed out by the base class is edited in place and returned, so keys from an
    // earlier call may still be in it. That is why an unknown userId and the old photos are erased
    // rather than just not written.
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    auto& e = *env;
    // The member's id travels as its own form field too, when known.
    if (!userId.empty())
        e["userId"] = userId;
    else
        e.erase("userId");
    putIfSet(e, "contactName", contactName);
    putIfSet(e, "contactMobile", contactMobile);
    putIfSet(e, "wishTitle", wishTitle);
    putIfSet(e, "wishContent", wishContent);
    e.erase("uploadfile");
    fnd::Value files = fnd::Value::array();
    for (const auto& photo : uploadfile) {
        // Encoded at quality 0.7. A photo that cannot be encoded is left out without stopping the
        // request, so three photos with one failure give two parts.
        auto jpeg = photo.encodeJPEG(0.7);
        if (!jpeg) continue;
        files.push_back(
            fnd::Value{{"uploadfile", fnd::Value::binary(std::vector<uint8_t>(jpeg->begin(), jpeg->end()))}});
    }
    // With no usable photo the key stays absent instead of holding an empty array.
    if (!files.empty()) e["uploadfile"] = std::move(files);
    return env;
}

void KXMyDesirePoolResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = fnd::child(dict, "data");
    // Without a "data" object the list stays as it was, which is empty on a new response.
    if (!fnd::isDictionary(data)) return;
    // An element that reads as no wish is skipped; the others keep their order.
    dataList = httpkit::recordsOf(fnd::child(*data, "items"), &KXMyDesirePoolModel::fromDictionary);
}

KXMyDesirePoolRequest::KXMyDesirePoolRequest() { httpkit::postToGateway(*this, "wish/getWishList.action"); }

std::optional<fnd::Value> KXMyDesirePoolRequest::getDataDictionary() {
    fnd::Value d = fnd::Value::object();
    if (!userId.empty()) d["userId"] = userId;
    putIfSet(d, "status", status);
    putIfSet(d, "pageNo", pageNo);
    putIfSet(d, "pageSize", pageSize);
    return d;
}

std::shared_ptr<RWBaseResponse> KXMyDesirePoolRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXMyDesirePoolResponse>(dict);
}

KXMyDesireDeleteRequest::KXMyDesireDeleteRequest() { httpkit::postToGateway(*this, "wish/deleteWish.action"); }

std::optional<fnd::Value> KXMyDesireDeleteRequest::getDataDictionary() {
    fnd::Value d = fnd::Value::object();
    if (!userId.empty()) d["userId"] = userId;
    // 0 stands for no id, so the key is left out and an id of 0 is never sent.
    if (delete_id != 0) d["id"] = delete_id;
    return d;
}

// The single record is kept in a vector: after one parse it holds one element, or none when "data"
// is no object or the model could not be read.
void KXMyDesireDetailResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* d = fnd::child(dict, "data");
    if (!fnd::isDictionary(d)) return;
    if (auto m = KXMyDesireDetailModel::fromDictionary(*d)) data.push_back(m);
}

KXMyDesireDetailRequest::KXMyDesireDetailRequest() { httpkit::postToGateway(*this, "wish/getWishDetail.action"); }

std::optional<fnd::Value> KXMyDesireDetailRequest::getDataDictionary() {
    fnd::Value d = fnd::Value::object();
    if (!userId.empty()) d["userId"] = userId;
    if (desire_id != 0) d["id"] = desire_id;
    return d;
}

std::shared_ptr<RWBaseResponse> KXMyDesireDetailRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXMyDesireDetailResponse>(dict);
}
