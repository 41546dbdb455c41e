#include "core/DVHttpManager.h"

#include <cmath>
#include <mutex>

#include "core/Constants.h"
#include "core/KXUserInfo.h"
#include "core/RWBaseRequest.h"
#include "core/StringAddition.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ReplyCache.h"

namespace {

const char* const kKeychainAccount = "vantoria";
const char* const kKeychainService = "GKTO459";

std::mutex& transportLock() {
    static std::mutex m;
    return m;
}

std::shared_ptr<DVHttpManager>& transportSlot() {
    static std::shared_ptr<DVHttpManager> instance;
    return instance;
}

// A field value as the server receives it: texts as they are, numbers as
// their decimal text, anything else as JSON text.
std::string transportFieldText(const fnd::Value& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "1" : "0";
    if (v.is_null()) return "";
    return fnd::json::write(v);
}

std::string transportBytes(const fnd::Value& v) {
    const auto& bin = v.get_binary();
    return std::string(bin.begin(), bin.end());
}

}  // namespace

DVHttpManager& DVHttpManager::getInstantane() {
    std::lock_guard<std::mutex> g(transportLock());
    auto& slot = transportSlot();
    if (!slot) slot = std::make_shared<DVHttpManager>();
    return *slot;
}

void DVHttpManager::clean() {
    std::lock_guard<std::mutex> g(transportLock());
    auto& slot = transportSlot();
    if (slot) {
        slot->requestTag = 0;
        slot->requestDic_.clear();
    }
    slot.reset();
}

DVHttpManager::DVHttpManager() = default;

void DVHttpManager::sendPostRequestWithParam(const std::shared_ptr<RWBaseRequest>& request) {
    sendPostRequestWithParamTag(request, request->tag);
}

void DVHttpManager::sendPostRequestWithParamTag(const std::shared_ptr<RWBaseRequest>& request, int64_t tag) {
    const bool isPost = request->httpMethod == "POST";
    net::HttpRequest http;
    http.method = isPost ? "POST" : (request->httpMethod.empty() ? "GET" : request->httpMethod);
    if (http.method != "POST") http.method = "GET";  // anything but POST goes the GET way

    // Built once per send: every send signs afresh.
    const fnd::Value& env = *request->getJsonDictionary();
    std::string urlText =
        isPost ? request->interfaceURL : serializeURLParamsHttpMethod(request->interfaceURL, env, "GET");
    http.url = fnd::url::escapeForUrl(urlText);
    http.keepAlive = false;
    http.timeout = kRequestTimeout;
    for (const auto& [part, seconds] : timeoutsByAddress)
        if (urlText.find(part) != std::string::npos) http.timeout = seconds;
    // The token, the member's id and the signed headers go only where the request was addressed.
    http.redirects = net::Redirects::SameOrigin;
    // A GET's URL carries its envelope (time stamp, signature), so only a later send of this same
    // request object can ask for it again: its reply stays with the object, not on disk, kept under
    // the URL without the parts every send renews.
    std::string sentURL;
    if (!isPost) {
        fnd::Value stable = env;
        stable.erase("timestamp");
        stable.erase("signature");
        sentURL = serializeURLParamsHttpMethod(request->interfaceURL, stable, "GET");
    }
    const uint64_t generation = replyGeneration_;

    if (isPost) {
        if (request->postType == 2) {
            try {
                // The compact form, written once; text that is not UTF-8 throws.
                http.rawBody = env.dump(-1, ' ', false, fnd::Value::error_handler_t::strict);
            } catch (...) {
                return;  // an envelope that cannot be written as JSON is not sent
            }
            http.hasRawBody = true;
            http.headers.emplace_back("Content-Type", "application/json;");
        } else if (request->postType == 1) {
            auto addBytes = [&http](const std::string& key, const fnd::Value& v) {
                std::string bytes = transportBytes(v);
                if (auto type = contentTypeForImageData(bytes))
                    http.parts.push_back({key, std::move(bytes), "upload.jpg", *type});
                else
                    http.parts.push_back({key, std::move(bytes), "", ""});
            };
            for (auto it = env.begin(); it != env.end(); ++it) {
                const fnd::Value& v = it.value();
                if (v.is_binary()) {
                    addBytes(it.key(), v);
                } else if (v.is_array()) {
                    for (const auto& element : v) {
                        if (!element.is_object()) continue;
                        for (auto e = element.begin(); e != element.end(); ++e) {
                            if (e.value().is_binary())
                                addBytes(e.key(), e.value());
                            else
                                http.formFields.emplace_back(e.key(), transportFieldText(e.value()));
                        }
                    }
                    if (v.empty() || !v.back().is_object())
                        http.formFields.emplace_back(it.key(), transportFieldText(v));
                } else {
                    http.formFields.emplace_back(it.key(), transportFieldText(v));
                }
            }
        }
    }

    for (auto& h : headersForInterfaceType(request->interfaceType)) http.headers.push_back(std::move(h));

    // The handlers keep the request alive until its callback has run; the
    // entry is removed only if it still belongs to this exchange, so a newer
    // send under the same tag keeps its own entry.
    auto owner = weakSelf<DVHttpManager>();
    auto taskSlot = std::make_shared<std::weak_ptr<net::HttpTask>>();
    auto forget = [owner, tag, taskSlot] {
        auto transport = owner.lock();
        if (!transport || tag == 0) return;
        auto it = transport->requestDic_.find(tag);
        if (it != transport->requestDic_.end() && it->second.task == taskSlot->lock()) transport->requestDic_.erase(it);
    };
    auto task = net::HttpClient::shared().start(
        std::move(http),
        [request, forget, isPost, sentURL, generation](const net::HttpResponse& reply) {
            if (!isPost && reply.status >= 200 && reply.status < 300)
                request->keptReply = RWBaseRequest::KeptReply{sentURL, reply.body, generation};
            request->requestCompletionCallback(reply.body);
            forget();
        },
        [request, forget, isPost, sentURL, owner](const fnd::Error& error) {
            auto transport = owner.lock();
            const auto& kept = request->keptReply;
            if (!isPost && transport && kept && kept->url == sentURL &&
                kept->generation == transport->replyGeneration_) {
                request->requestCompletionCallback(kept->body);
            } else {
                request->requestFailedCallback(error);
            }
            forget();
        });
    *taskSlot = task;
    if (tag != 0) requestDic_[tag] = Live{task, request};
}

void DVHttpManager::cancelRequestWithParamTag(int64_t tag) {
    if (tag == 0) return;
    auto it = requestDic_.find(tag);
    if (it == requestDic_.end()) return;
    auto task = it->second.task;
    requestDic_.erase(it);
    if (task) task->cancel();
}

void DVHttpManager::cleanRequestCacheWithTag(int64_t tag) {
    if (tag > 0) requestDic_.erase(tag);
}

void DVHttpManager::cancelAll() {
    auto live = std::move(requestDic_);
    requestDic_.clear();
    for (auto& [tag, entry] : live)
        if (entry.task) entry.task->cancel();
    // Then tell the owners, so no screen waits for an answer that will not come.
    for (auto& [tag, entry] : live)
        if (auto request = entry.request.lock()) request->transportCancelled();
}

void DVHttpManager::cleanCache() {
    net::ReplyCache::shared().clear();
    ++replyGeneration_;  // replies kept by request objects are forgotten too
}

std::optional<std::string> DVHttpManager::contentTypeForImageData(std::string_view data) {
    if (data.empty()) return std::nullopt;
    switch (static_cast<unsigned char>(data[0])) {
        case 0x47:
            return "image/gif";
        case 0x49:
        case 0x4D:
            return "image/tiff";
        case 0x89:
            return "image/png";
        case 0xFF:
            return "image/jpeg";
        default:
            return std::nullopt;
    }
}

std::string DVHttpManager::serializeURLParamsHttpMethod(const std::string& url, const fnd::Value& params,
                                                        const std::string& /*method*/) {
    std::string pairs;
    if (params.is_object()) {
        for (auto it = params.begin(); it != params.end(); ++it) {
            if (it.value().is_binary()) continue;
            if (!pairs.empty()) pairs += "&";
            // Each value is escaped on its own, so "&", "=" or "+" inside it cannot add or change fields.
            pairs += it.key() + "=" + fnd::url::escapeComponent(transportFieldText(it.value()));
        }
    }
    return pairs.empty() ? url : url + "?" + pairs;
}

std::string DVHttpManager::stringFromDictionary(const fnd::Value& dict) {
    std::string out;
    if (!dict.is_object()) return out;
    for (auto it = dict.begin(); it != dict.end(); ++it) {
        if (!it.value().is_string()) continue;
        if (!out.empty()) out += "&";
        out += it.key() + "=" + URLEncodedString(it.value().get<std::string>());
    }
    return out;
}

void DVHttpManager::appendUTF8BodyDataString(std::string& body, const std::string& text) { body += text; }

std::string DVHttpManager::appKey() {
    if (appKeyValue) return *appKeyValue;
    if (auto stored = readAuthorizeDataFromKeychain()) {
        appKeyValue = stored;
        return *stored;
    }
    return saveAuthorizeDataToKeychain();
}

std::string DVHttpManager::timestamp() {
    auto ms = static_cast<unsigned long long>(std::trunc(fnd::RunLoop::main().now() * 1000.0));
    return std::to_string(ms);
}

std::string DVHttpManager::saveAuthorizeDataToKeychain() {
    std::string key = MD5EncodedString(timestamp() + GUIDString());
    fnd::Keychain::shared().setPassword(kKeychainAccount, kKeychainService,
                                        key);  // a failed write still leaves the key in use
    appKeyValue = key;
    return key;
}

std::optional<std::string> DVHttpManager::readAuthorizeDataFromKeychain() {
    return fnd::Keychain::shared().password(kKeychainAccount, kKeychainService);
}

void DVHttpManager::deleteAuthorizeDataInKeychain() {
    fnd::Keychain::shared().remove(kKeychainAccount, kKeychainService);
}

std::string DVHttpManager::getSigantureWittTimestpamp(const std::string& stamp) {
    return MD5EncodedString(kRequestSigningSecret() + appKey() + stamp);
}

std::vector<std::pair<std::string, std::string>> DVHttpManager::headersForInterfaceType(int interfaceType) {
    std::vector<std::pair<std::string, std::string>> h;
    const bool signedIn = fnd::UserDefaults::standard().boolean(kIsLogin);
    if (interfaceType == 0) {
        // A plain request to a host outside the club: no key, member or signature.
    } else if (interfaceType == 1) {
        std::string stamp = timestamp();
        h.emplace_back("app-key", appKey());
        h.emplace_back("timestamp", stamp);
        h.emplace_back("signature", getSigantureWittTimestpamp(stamp));
        h.emplace_back("app-from", "ios");
        h.emplace_back("imei", "");
        h.emplace_back("internal_version", "20150408001");
    } else if (interfaceType == 3 && signedIn) {
        auto user = KXUserInfo::getUserInfo();
        std::string aid = user && user->userId ? *user->userId : "";
        std::string name;
        if (user && user->realName && !user->realName->empty())
            name = *user->realName;
        else if (user && user->mobilePhone)
            name = *user->mobilePhone;
        std::string aname = fnd::url::escapeForUrl(name);
        std::string key = kMemberSigningKey();
        h.emplace_back("Aid", aid);
        h.emplace_back("AName", aname);
        h.emplace_back("Sign", MD5EncodedString(key + aid + aname + key));
        // Every copy of the app holds the member key, so the installation's own signature goes
        // beside it: the server knows which member signed in on this device.
        std::string stamp = timestamp();
        h.emplace_back("timestamp", stamp);
        h.emplace_back("signature", getSigantureWittTimestpamp(stamp));
    } else {
        std::string stamp = timestamp();
        h.emplace_back("timestamp", stamp);
        h.emplace_back("signature", getSigantureWittTimestpamp(stamp));
    }
    h.emplace_back("User-Agent", "iOS");
    h.emplace_back("Accept-Charset", "UTF-8");
    return h;
}
