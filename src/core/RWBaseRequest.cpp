/*
 * Carries one server call from its signed envelope to its outcome. sendReuqest stores the result
 * block and hands the request to the transport, which answers through requestCompletionCallback or
 * requestFailedCallback; these parse, sort the reply by status and run the block. Cancelled
 * exchanges and centrally handled replies end through endedSilently instead. The count of live
 * exchanges decides whether a cancellation has anything to report, and a missing result block
 * makes late answers fall away. Property readers registered in the constructor feed
 * getDicFromProperty.
 */
#include "core/RWBaseRequest.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "core/AppSeam.h"
#include "core/Constants.h"
#include "core/DVHttpManager.h"
#include "core/KXUserInfo.h"
#include "core/ReplyFigures.h"
#include "core/StringAddition.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"

namespace {

// Errors made here carry their readable text as the domain, the same place where a failing reply's
// rspDesc goes.
const char* const kParseErrorDomain = "服务器请求异常";
const int64_t kParseErrorCode = 100000;
const char* const kDefaultFailureDomain = "请求失败, 请稍后再试";

// The member signed in when each live request was made, so that a send can tell the id it took
// then from one its caller named.
std::mutex madeAsMutex;
std::unordered_map<const RWBaseRequest*, std::string> madeAsMembers;

void madeAsMember(const RWBaseRequest* request, const std::string& id) {
    std::lock_guard lock(madeAsMutex);
    madeAsMembers[request] = id;
}

// Returns a copy, so nothing refers into the map once the lock is released. A request made while
// no member was stored gives an empty id.
std::string madeAsMember(const RWBaseRequest* request) {
    std::lock_guard lock(madeAsMutex);
    auto it = madeAsMembers.find(request);
    return it == madeAsMembers.end() ? std::string() : it->second;
}

// The map is keyed by address and owns nothing, so an entry has to go when its request is
// destroyed.
void forgetMadeAsMember(const RWBaseRequest* request) {
    std::lock_guard lock(madeAsMutex);
    madeAsMembers.erase(request);
}

}  // namespace

RWBaseRequest::RWBaseRequest() {
    clientVersion = kAppShortVersion();
    if (auto user = KXUserInfo::getUserInfo(); user && user->userId) userId = *user->userId;
    // Must come after userId is filled in, because getJsonDictionary later compares the two to see
    // whether a caller changed it.
    madeAsMember(this, userId);

    fields_.reserve(32);  // these and a request's own, without regrowing on every request
    // The readers hold pointers into this object and look at the values only when
    // getDicFromProperty runs, so later changes to a property are seen.
    field("httpMethod", &httpMethod);
    field("interfaceURL", &interfaceURL);
    field("tag", [this]() -> std::optional<fnd::Value> { return fnd::Value(tag); });
    field("postType", [this]() -> std::optional<fnd::Value> { return fnd::Value(postType); });
    field("interfaceType", [this]() -> std::optional<fnd::Value> { return fnd::Value(interfaceType); });
    field("imei", &imei);
    field("app_key", &app_key);
    field("timestamp", &timestamp);
    field("app_from", &app_from);
    field("signature", &signature);
    field("javaSignature", &javaSignature);
    field("javaTimestamp", &javaTimestamp);
    field("clientType", &clientType);
    field("clientVersion", &clientVersion);
    field("businessType", &businessType);
    field("version", &version);
    field("token", &token);
    field("userId", &userId);
    field("repIsJsonData", [this]() -> std::optional<fnd::Value> { return fnd::Value(repIsJsonData); });
    field("jsonDictionary", [this]() -> std::optional<fnd::Value> { return jsonDictionary; });
}

RWBaseRequest::~RWBaseRequest() {
    requestResult = nullptr;
    forgetMadeAsMember(this);
}

std::optional<fnd::Value> RWBaseRequest::getDataDictionary() { return std::nullopt; }

fnd::Value* RWBaseRequest::getJsonDictionary() {
    // The business fields stay from send to send; the signed part is written afresh each time, so a
    // resend carries a time stamp the server still accepts and the token of whoever is signed in now.
    if (!jsonDictionary) jsonDictionary = fnd::Value::object();
    fnd::Value& env = *jsonDictionary;
    env["version"] = version;
    env["clientType"] = clientType;
    env["clientVersion"] = clientVersion;
    putIfLength(env, "businessType", businessType);
    putIfLength(env, "imei", DVHttpManager::getInstantane().appKey());
    // Only version, client type and a present token are signed as values; the time stamp is
    // appended separately below.
    std::vector<std::string> signedValues{version, clientType};
    // These locals hide the token property: the envelope takes the stored token. When nobody is
    // signed in both stay empty, and putIfLength removes the keys an earlier send left behind.
    std::string token, member;
    if (fnd::UserDefaults::standard().boolean(kIsLogin)) {
        if (auto stored = KXUserInfo::storedToken(); stored && !stored->empty()) token = *stored;
        // The member who is signed in at this send, as for the token; a caller that named another
        // acting member (an order's buyer) keeps that one.
        member = userId;
        // With a request made as member "7" and "9" signed in now, an untouched userId sends "9",
        // while a userId the caller set to "12" is sent as it is.
        if (member.empty() || member == madeAsMember(this)) {
            member.clear();
            if (auto user = KXUserInfo::getUserInfo(); user && user->userId) member = *user->userId;
        }
    }
    if (!token.empty()) signedValues.push_back(token);
    putIfLength(env, "token", token);
    putIfLength(env, "userId", member);
    // Sorting makes the signed text independent of the order in which values were added: "1.0.0",
    // "IPHONE" and a token "abc" join as "1.0.0IPHONEabc".
    std::sort(signedValues.begin(), signedValues.end());

    auto ms = static_cast<long long>(std::trunc(fnd::RunLoop::main().now() * 1000.0));
    std::string stamp = std::to_string(ms);
    // The same stamp text goes into the envelope and the signature; two separate clock readings
    // could differ and break the match.
    env["timestamp"] = stamp;
    std::string joined;
    for (auto& v : signedValues) joined += v;
    env["signature"] = MD5EncodedString(kEnvelopeSigningKey() + joined + stamp);
    if (auto data = getDataDictionary()) {
        std::string text = fnd::json::write(*data);
        if (!text.empty()) (*jsonDictionary)["data"] = text;
    }
    // Points into this request's own jsonDictionary, so it must not be used after cancel() resets
    // that or the request is gone.
    return &*jsonDictionary;
}

std::shared_ptr<RWBaseResponse> RWBaseRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary(dict);
}

// A new send replaces the block of an exchange still in flight, so both answers would then go to
// the new block.
void RWBaseRequest::sendReuqest(ResultBlock block) {
    requestResult = std::move(block);
    // Counted before the transport gets the request, so an answer given during the call already
    // finds the exchange live.
    ++liveExchanges_;
    auto& transport = DVHttpManager::getInstantane();
    auto me = self<RWBaseRequest>();
    // The tag drawn on the first send is kept, so a resend goes out under the same one and
    // cancel() can name it.
    if (tag < 1) {
        tag = transport.getRequestTag();
        transport.sendPostRequestWithParam(me);
    } else {
        transport.sendPostRequestWithParamTag(me, tag);
    }
}

// Also drops the envelope with its business fields and the kept reply, so the next send starts
// from an empty envelope.
void RWBaseRequest::cancel() {
    DVHttpManager::getInstantane().cancelRequestWithParamTag(tag);
    jsonDictionary.reset();
    keptReply.reset();
    transportCancelled();
}

void RWBaseRequest::transportCancelled() {
    // Read before the counter is cleared. A second call finds nothing in flight and does not run
    // endedSilently again. The state is reset before that block runs because it may send again,
    // and a later reset would wipe the new exchange.
    bool wasInFlight = inFlight();
    liveExchanges_ = 0;
    requestResult = nullptr;
    if (wasInFlight) endSilently(SilentEnd::Cancelled, 0);
}

void RWBaseRequest::endSilently(SilentEnd why, int64_t status) {
    // The block may send this request again and set a new one; run a copy.
    if (auto block = endedSilently) block(why, status);
}

void RWBaseRequest::requestCompletionCallback(const std::string& replyText) {
    if (liveExchanges_ > 0) --liveExchanges_;
    // After a cancellation there is no block, and a reply that still arrives is dropped.
    if (!requestResult) return;
    // Keep the block alive even if it replaces itself while running.
    auto block = requestResult;
    // Raw mode passes the text on without parsing it or looking at a status.
    if (!repIsJsonData) {
        block(RequestResult{nullptr, std::nullopt, replyText}, std::nullopt);
        return;
    }
    auto parsed = fnd::json::parseNumbersAsText(replyText);
    // A figure the app cannot read exactly makes the whole reply a bad one, like text that is no JSON.
    if (!parsed || (!reply_figures::screenReadsTheAmount(interfaceURL) && reply_figures::firstUnfitFigure(*parsed))) {
        block(RequestResult{}, fnd::Error{kParseErrorDomain, kParseErrorCode});
        return;
    }
    if (!parsed->is_object()) {
        block(RequestResult{nullptr, std::move(*parsed), std::nullopt}, std::nullopt);
        return;
    }
    // A subclass may return null here; the caller then gets the parsed JSON itself instead of a
    // reply object.
    auto reply = getResponseWithInfo(*parsed);
    if (!reply) {
        block(RequestResult{nullptr, std::move(*parsed), std::nullopt}, std::nullopt);
        return;
    }
    // 200 and 0 are success. For -1 and 918 the app reacts centrally and the result block does not
    // run, so a waiting screen learns of the end only through endedSilently.
    switch (reply->status) {
        case 200:
        case 0:
            block(RequestResult{reply, std::nullopt, std::nullopt}, std::nullopt);
            return;
        case -1:
            AppSeam::shared().loginOther(true);
            AppSeam::shared().dismissLoadHub();
            endSilently(SilentEnd::CentrallyHandled, reply->status);
            return;
        case 918:
            AppSeam::shared().showUpGrade();
            AppSeam::shared().dismissLoadHub();
            endSilently(SilentEnd::CentrallyHandled, reply->status);
            return;
        // Other statuses deliver both the reply and an error: a status of 500 without rspDesc
        // gives the default text with code 500, and the block can still read the reply's fields.
        default:
            block(RequestResult{reply, std::nullopt, std::nullopt},
                  fnd::Error{reply->rspDesc.value_or(kDefaultFailureDomain), reply->status});
    }
}

void RWBaseRequest::requestFailedCallback(const fnd::Error& error) {
    if (liveExchanges_ > 0) --liveExchanges_;
    if (!requestResult) return;
    // Moved out and cleared before it runs, so a block that sends the request again keeps the new
    // block it sets. The explicit null is needed because a moved-from std::function has no defined
    // content.
    auto block = std::move(requestResult);
    requestResult = nullptr;
    block(RequestResult{}, error);
}

void RWBaseRequest::field(std::string name, std::function<std::optional<fnd::Value>()> read) {
    fields_.emplace_back(std::move(name), std::move(read));
}

void RWBaseRequest::field(std::string name, std::string* member) {
    // An empty text counts as never set.
    field(std::move(name), [member]() -> std::optional<fnd::Value> {
        if (member->empty()) return std::nullopt;
        return fnd::Value(*member);
    });
}

void RWBaseRequest::field(std::string name, std::optional<std::string>* member) {
    field(std::move(name), [member]() -> std::optional<fnd::Value> {
        // Unlike the plain string overload, a set but empty text counts as a value here.
        if (!*member) return std::nullopt;
        return fnd::Value(**member);
    });
}

// Names on the skip list are left out even when registered, as the base does with "tag" and
// "postType". If a name is registered twice, the later reader with a value wins.
fnd::Value RWBaseRequest::getDicFromProperty() {
    static const char* const kSkipped[] = {"reqType",          "postType",    "tag",  "url",       "requestResult",
                                           "debugDescription", "description", "hash", "superclass"};
    fnd::Value out = fnd::Value::object();
    for (auto& [name, read] : fields_) {
        if (std::find(std::begin(kSkipped), std::end(kSkipped), name) != std::end(kSkipped)) continue;
        if (auto v = read()) out[name] = std::move(*v);
    }
    return out;
}

void putIfSet(fnd::Value& fields, const char* key, const std::optional<std::string>& value) {
    if (value)
        fields[key] = *value;
    else
        fields.erase(key);
}

// An empty text removes the key, where putIfSet would write it: "A" on one send and "" on the next
// leaves no entry.
void putIfLength(fnd::Value& fields, const char* key, const std::optional<std::string>& value) {
    if (value && !value->empty())
        fields[key] = *value;
    else
        fields.erase(key);
}

void putIfLength(fnd::Value& fields, const char* key, const std::string& value) {
    if (!value.empty())
        fields[key] = value;
    else
        fields.erase(key);
}
