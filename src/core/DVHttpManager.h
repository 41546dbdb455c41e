#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

class RWBaseRequest;
namespace net {
class HttpTask;
struct HttpRequest;
}  // namespace net

// The one transport behind every request: builds the HTTP exchange from a
// request object, keeps the live exchanges by tag, owns the per-installation
// key and the signature headers.
class DVHttpManager : public fnd::Object {
public:
    static DVHttpManager& getInstantane();
    // Drops the single instance; the next getInstantane() makes a fresh one.
    static void clean();

    DVHttpManager();

    int64_t requestTag = 1000;
    std::optional<std::string> appKeyValue;
    // How long an exchange may take, in seconds of real time; a test shortens it for the
    // addresses holding a given part, to reach a time-out there alone.
    static constexpr double kRequestTimeout = 120;
    std::vector<std::pair<std::string, double>> timeoutsByAddress;

    int64_t getRequestTag() { return ++requestTag; }
    void sendPostRequestWithParam(const std::shared_ptr<RWBaseRequest>& request);
    void sendPostRequestWithParamTag(const std::shared_ptr<RWBaseRequest>& request, int64_t tag);
    void cancelRequestWithParamTag(int64_t tag);
    void cleanRequestCacheWithTag(int64_t tag);
    void cancelAll();
    void cleanCache();
    size_t liveCount() const { return requestDic_.size(); }
    bool hasLiveRequest(int64_t tag) const { return requestDic_.count(tag) != 0; }

    static std::optional<std::string> contentTypeForImageData(std::string_view data);
    static std::string serializeURLParamsHttpMethod(const std::string& url, const fnd::Value& params,
                                                    const std::string& method);
    static std::string stringFromDictionary(const fnd::Value& dict);
    static void appendUTF8BodyDataString(std::string& body, const std::string& text);

    // The per-installation key: held, else from the keychain, else made and stored.
    std::string appKey();
    void setAppKey(std::optional<std::string> key) { appKeyValue = std::move(key); }
    static std::string timestamp();
    std::string saveAuthorizeDataToKeychain();
    std::optional<std::string> readAuthorizeDataFromKeychain();
    void deleteAuthorizeDataInKeychain();
    std::string getSigantureWittTimestpamp(const std::string& timestamp);

    // The headers of a request's variant (exposed for tests and signed links).
    std::vector<std::pair<std::string, std::string>> headersForInterfaceType(int interfaceType);

private:
    struct Live {
        std::shared_ptr<net::HttpTask> task;
        std::weak_ptr<RWBaseRequest> request;
    };
    std::map<int64_t, Live> requestDic_;
    uint64_t replyGeneration_ = 0;  // raised by cleanCache
};
