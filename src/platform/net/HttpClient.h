#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Error.h"

namespace net {

// The domain every transport failure carries; screens compare with it.
inline constexpr const char* kNetworkErrorDomain = "网络请求出现异常";
// The transport's own code for a transfer that ran out of time (curl's).
inline constexpr int64_t kTimedOutCode = 28;
// How long a web page or a picture is waited for when the setting does not say.
inline constexpr double kContentTimeoutSeconds = 15;

// How long a web page or a picture is waited for: the setting "web.pageTimeoutSeconds", else
// kContentTimeoutSeconds.
double contentTimeout();

struct MultipartPart {
    std::string name;
    std::string bytes;
    std::string fileName;     // empty: a plain data part
    std::string contentType;  // empty: none sent
};

// Which redirects a request follows. API requests carry the member's token and signed
// headers, which must go only where the request was addressed.
enum class Redirects {
    Any,         // any http or https address (pictures, web pages)
    SameOrigin,  // only to the same scheme, host and port; other redirects arrive as the 3xx reply
};

struct HttpRequest {
    std::string method = "GET";  // "GET", "POST", ...
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    // Body, one of: form fields (URL-encoded, or multipart when parts exist),
    // or a raw body with its content type given in the headers.
    std::vector<std::pair<std::string, std::string>> formFields;
    std::vector<MultipartPart> parts;
    std::string rawBody;
    bool hasRawBody = false;
    double timeout = 120;
    bool keepAlive = false;
    // GET only: store the reply and fall back to it when loading fails.
    bool useReplyCache = false;
    Redirects redirects = Redirects::Any;
};

struct HttpResponse {
    long status = 0;
    std::string body;                            // decoded to UTF-8 by the declared charset
    std::map<std::string, std::string> headers;  // lower-case names
    bool fromCache = false;
};

// One exchange; cancel() guarantees that no callback runs afterwards, even
// when the reply has already arrived.
class HttpTask {
public:
    virtual ~HttpTask() = default;
    virtual void cancel() = 0;
    virtual bool isCancelled() const = 0;
    // True once the reply or failure has arrived; its callback may still be
    // queued on the main loop (and cancel() still stops it).
    virtual bool isFinished() const = 0;
};

// Asynchronous HTTP on a libcurl multi handle driven by the main run loop.
// Completions and failures arrive on the main loop, as loop tasks of their
// own, never inside curl. Any HTTP status is a completion; only transport
// failures (curl's codes) fail. Use from the main thread only.
// Certificates are always verified. A GET URL is used exactly as given (the
// caller escapes it); form fields and parts are sent only with other methods.
// A reply body longer than the setting "limits.replyMaxBytes" (32 MB when
// unset) fails the request with curl's CURLE_FILESIZE_EXCEEDED.
class HttpClient {
public:
    using Completion = std::function<void(const HttpResponse&)>;
    using Failure = std::function<void(const fnd::Error&)>;  // domain kNetworkErrorDomain, code = curl's code

    // The longest form field (name or value) a URL-encoded body carries.
    static constexpr size_t kMaxFormFieldBytes = 8'000'000;
    // A URL-encoded body ("name=value&..."): each name and value escaped on its own, only letters,
    // digits and "-._~" kept. Nothing when a field is longer than kMaxFormFieldBytes: such a
    // request fails (CURLE_BAD_FUNCTION_ARGUMENT) without sending anything.
    static std::optional<std::string> encodeForm(const std::vector<std::pair<std::string, std::string>>& fields);

    // The setting "limits.replyMaxBytes", or 32 MB.
    static uint64_t maxReplyBytes();
    // Same scheme, host and port (default ports filled in); false when either does not parse.
    static bool sameOrigin(const std::string& a, const std::string& b);

    static HttpClient& shared();

    std::shared_ptr<HttpTask> start(HttpRequest request, Completion done, Failure failed);

    // Extra CA bundle to trust (tests with a throwaway CA); empty: the system's.
    void setCaFile(const std::string& path);
    // Requests started and not yet arrived (nor cancelled).
    size_t liveCount() const;
    // Closes the kept-alive connections when no request runs (false otherwise),
    // so a server being stopped is not left waiting on them.
    bool closeIdleConnections();
    // Cancels every request still running (no handler is called) and closes every connection:
    // for the end of an app, so a server stopped after it is not left waiting on them.
    void closeAllConnections();

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace net
