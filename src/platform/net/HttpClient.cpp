#include "platform/net/HttpClient.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <mutex>
#include <set>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Url.h"
#include "platform/net/Charset.h"
#include "platform/net/ReplyCache.h"

namespace net {

namespace {

class CurlEngine;

std::string lowerHeaderName(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

bool sameHeaderName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

bool hasHeader(const std::vector<std::pair<std::string, std::string>>& headers, std::string_view name) {
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return sameHeaderName(h.first, name); });
}

// Easy handles are kept for later transfers (reset to curl's defaults when given back): making
// and freeing one costs more than the request layer's own work.
CURL* takeEasyHandle();
void giveBackEasyHandle(CURL* easy);

// Gives a connection the store of trusted roots its client read once.
CURLcode useTrustedStore(CURL*, void* sslctx, void* store) {
    SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(sslctx), static_cast<X509_STORE*>(store));
    return CURLE_OK;
}

}  // namespace

// One exchange: the easy handle, what it sends, and what it has received.
class Transfer final : public HttpTask, public std::enable_shared_from_this<Transfer> {
public:
    HttpClient::Impl* owner = nullptr;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    curl_mime* mime = nullptr;
    std::string url;
    bool isGet = false;
    bool useCache = false;
    Redirects redirects = Redirects::Any;
    int redirectsLeft = 10;
    uint64_t maxBytes = 0;
    bool tooLarge = false;
    std::string body;
    std::map<std::string, std::string> headers;
    HttpClient::Completion done;
    HttpClient::Failure failed;
    bool cancelled = false;
    bool arrived = false;

    ~Transfer() override { releaseHandle(); }

    void cancel() override;
    bool isCancelled() const override { return cancelled; }
    bool isFinished() const override { return arrived; }

    void releaseHandle() {
        if (easy) giveBackEasyHandle(easy);
        easy = nullptr;
        if (mime) curl_mime_free(mime);
        mime = nullptr;
        if (headerList) curl_slist_free_all(headerList);
        headerList = nullptr;
    }

    void dropHandlers() {
        done = nullptr;
        failed = nullptr;
    }

    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        // Counted after decompression, so a small compressed reply cannot grow past the limit.
        if (t->body.size() + size * count > t->maxBytes) {
            t->tooLarge = true;
            return 0;  // curl stops the transfer
        }
        t->body.append(data, size * count);
        return size * count;
    }

    // After a redirect reply that the request may follow: the next address, else nothing.
    std::optional<std::string> redirectTarget(long status) const {
        if (redirects != Redirects::SameOrigin || redirectsLeft <= 0) return std::nullopt;
        if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308) return std::nullopt;
        char* next = nullptr;
        if (curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &next) != CURLE_OK || !next) return std::nullopt;
        char* current = nullptr;
        curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &current);
        if (!current || !HttpClient::sameOrigin(current, next)) return std::nullopt;
        return std::string(next);
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        std::string_view line(data, size * count);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        // A new status line (interim reply or redirect) starts a fresh header set.
        if (line.substr(0, 5) == "HTTP/") {
            t->headers.clear();
            return size * count;
        }
        size_t colon = line.find(':');
        if (colon == std::string_view::npos) return size * count;
        std::string name = lowerHeaderName(std::string(line.substr(0, colon)));
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
        auto [it, inserted] = t->headers.emplace(name, std::string(value));
        if (!inserted) it->second += ", " + std::string(value);
        return size * count;
    }
};

struct HttpClient::Impl {
    std::string caFile;
    // The extra CA with the system's roots, read when the CA is set: parsing the system's bundle costs
    // far more than a handshake, so no connection does it.
    X509_STORE* trusted = nullptr;
    std::set<Transfer*> live;

    void arrive(const std::shared_ptr<Transfer>& t, CURLcode code);
    void abort(Transfer* t);
};

namespace {

// The process's one multi handle. It is the main loop's poller for as long as
// it exists, so the loop's wait is curl's and posting from another thread
// wakes curl.
class CurlEngine final : public fnd::RunLoop::Poller {
public:
    static CurlEngine& get() {
        static CurlEngine engine;
        return engine;
    }

    void add(const std::shared_ptr<Transfer>& t) {
        running_[t->easy] = t;
        if (curl_multi_add_handle(multi_, t->easy) != CURLM_OK) {
            running_.erase(t->easy);
            t->owner->arrive(t, CURLE_FAILED_INIT);
        }
    }

    void remove(Transfer* t) {
        if (!t->easy) return;
        auto it = running_.find(t->easy);
        if (it == running_.end()) return;
        curl_multi_remove_handle(multi_, t->easy);
        auto keep = it->second;  // released after the map entry
        running_.erase(it);
    }

    void poll(double maxWait) override {
        int ms = int(std::ceil(std::clamp(maxWait, 0.0, 3600.0) * 1000));
        curl_multi_poll(multi_, nullptr, 0, ms, nullptr);
        int still = 0;
        curl_multi_perform(multi_, &still);
        // Collect first: handlers never run while curl walks its own lists.
        std::vector<std::pair<std::shared_ptr<Transfer>, CURLcode>> ended;
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            auto it = running_.find(m->easy_handle);
            if (it == running_.end()) continue;
            ended.emplace_back(it->second, m->data.result);
        }
        for (auto& [t, code] : ended) {
            curl_multi_remove_handle(multi_, t->easy);
            running_.erase(t->easy);
        }
        for (auto& [t, code] : ended)
            if (t->owner) t->owner->arrive(t, code);
    }

    void wake() override {
        std::lock_guard lock(multiMu_);
        curl_multi_wakeup(multi_);
    }

    CURL* takeEasy() {
        if (kept_.empty()) return curl_easy_init();
        CURL* e = kept_.back();
        kept_.pop_back();
        return e;
    }

    void giveBack(CURL* e) {
        if (kept_.size() >= kKeptHandles) {
            curl_easy_cleanup(e);
            return;
        }
        curl_easy_reset(e);  // drops every option, so nothing of the last transfer is sent again
        kept_.push_back(e);
    }

    static bool alive() { return alive_; }

    // Idle kept-alive connections live in the multi handle's cache; a new
    // handle is the only way to close them. Only while nothing runs.
    bool closeIdle() {
        if (!running_.empty()) return false;
        std::lock_guard lock(multiMu_);
        curl_multi_cleanup(multi_);
        multi_ = curl_multi_init();
        return true;
    }

private:
    CurlEngine() {
        fnd::RunLoop::main();  // made first, so it outlives the engine
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        fnd::RunLoop::main().setPoller(this);
    }

    ~CurlEngine() override {
        if (fnd::RunLoop::main().poller() == this) fnd::RunLoop::main().setPoller(nullptr);
        for (auto& [easy, t] : running_) curl_multi_remove_handle(multi_, easy);
        running_.clear();
        for (CURL* e : kept_) curl_easy_cleanup(e);
        kept_.clear();
        alive_ = false;
        curl_multi_cleanup(multi_);
        curl_global_cleanup();
    }

    static constexpr size_t kKeptHandles = 8;
    static inline bool alive_ = true;
    std::vector<CURL*> kept_;

    std::mutex multiMu_;  // wake() may come from another thread
    CURLM* multi_ = nullptr;
    std::map<CURL*, std::shared_ptr<Transfer>> running_;
};

CURL* takeEasyHandle() { return CurlEngine::get().takeEasy(); }

void giveBackEasyHandle(CURL* easy) {
    if (CurlEngine::alive())
        CurlEngine::get().giveBack(easy);
    else
        curl_easy_cleanup(easy);
}

// The completion or failure that a transfer hands back, decided on arrival.
void deliverLater(const std::shared_ptr<Transfer>& t, std::optional<HttpResponse> response, CURLcode code) {
    fnd::RunLoop::main().post([t, response = std::move(response), code] {
        if (t->cancelled) return;
        auto done = std::move(t->done);
        auto failed = std::move(t->failed);
        t->dropHandlers();
        if (response) {
            if (done) done(*response);
        } else if (failed) {
            failed(fnd::Error{kNetworkErrorDomain, int64_t(code)});
        }
    });
}

}  // namespace

void Transfer::cancel() {
    if (cancelled) return;
    cancelled = true;
    auto keep = shared_from_this();
    if (!arrived && owner) owner->abort(this);
    dropHandlers();
}

void HttpClient::Impl::abort(Transfer* t) {
    CurlEngine::get().remove(t);
    if (live.erase(t)) fnd::RunLoop::main().endOutsideWork();
    t->owner = nullptr;
    t->releaseHandle();
}

void HttpClient::Impl::arrive(const std::shared_ptr<Transfer>& t, CURLcode code) {
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        if (auto next = t->redirectTarget(status)) {
            // Followed here rather than by curl, so that nothing goes to another origin. As curl and
            // browsers do: 303, and 301 or 302 after a POST, continue as GET without the body.
            --t->redirectsLeft;
            char* method = nullptr;
            curl_easy_getinfo(t->easy, CURLINFO_EFFECTIVE_METHOD, &method);
            bool wasPost = method && std::string(method) == "POST";
            if (status == 303 || ((status == 301 || status == 302) && wasPost))
                curl_easy_setopt(t->easy, CURLOPT_HTTPGET, 1L);
            curl_easy_setopt(t->easy, CURLOPT_URL, next->c_str());
            t->body.clear();
            t->headers.clear();
            CurlEngine::get().add(t);
            return;
        }
    }
    bool wasLive = live.erase(t.get()) > 0;
    t->owner = nullptr;
    t->arrived = true;
    std::optional<HttpResponse> response;
    if (t->tooLarge) code = CURLE_FILESIZE_EXCEEDED;
    if (code == CURLE_OK) {
        HttpResponse r;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
        r.headers = std::move(t->headers);
        auto ct = r.headers.find("content-type");
        r.body = decodeToUtf8(t->body, ct == r.headers.end() ? std::string() : charsetOf(ct->second));
        if (t->isGet && t->useCache && r.status >= 200 && r.status < 300) ReplyCache::shared().store(t->url, r.body);
        response = std::move(r);
    } else if (t->isGet && t->useCache) {
        if (auto stored = ReplyCache::shared().lookup(t->url)) {
            HttpResponse r;
            r.status = 200;
            r.body = std::move(*stored);
            r.fromCache = true;
            response = std::move(r);
        }
    }
    t->body.clear();
    t->body.shrink_to_fit();
    t->releaseHandle();
    deliverLater(t, std::move(response), code);
    // After the delivery is queued, so the loop never looks idle in between.
    if (wasLive) fnd::RunLoop::main().endOutsideWork();
}

double contentTimeout() {
    const int64_t seconds = fnd::Settings::shared().integer("web.pageTimeoutSeconds", 0);
    return seconds > 0 ? static_cast<double>(seconds) : kContentTimeoutSeconds;
}

uint64_t HttpClient::maxReplyBytes() {
    int64_t v = fnd::Settings::shared().integer("limits.replyMaxBytes", int64_t(32) << 20);
    return v > 0 ? uint64_t(v) : uint64_t(32) << 20;
}

bool HttpClient::sameOrigin(const std::string& a, const std::string& b) {
    struct Origin {
        std::string scheme, host, port;
    };
    auto originOf = [](const std::string& url) -> std::optional<Origin> {
        CURLU* u = curl_url();
        if (!u) return std::nullopt;
        std::optional<Origin> out;
        if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
            char *scheme = nullptr, *host = nullptr, *port = nullptr;
            if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
                curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
                curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
                out = Origin{lowerHeaderName(scheme), lowerHeaderName(host), port};
            curl_free(scheme);
            curl_free(host);
            curl_free(port);
        }
        curl_url_cleanup(u);
        return out;
    };
    auto x = originOf(a), y = originOf(b);
    return x && y && x->scheme == y->scheme && x->host == y->host && x->port == y->port;
}

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) { CurlEngine::get(); }

HttpClient::~HttpClient() {
    auto live = impl_->live;
    for (Transfer* t : live) t->cancel();
    if (impl_->trusted) X509_STORE_free(impl_->trusted);
}

void HttpClient::setCaFile(const std::string& path) {
    impl_->caFile = path;
    if (impl_->trusted) X509_STORE_free(impl_->trusted);
    impl_->trusted = X509_STORE_new();
    if (impl_->trusted) {
        X509_STORE_load_file(impl_->trusted, path.c_str());
        X509_STORE_set_default_paths(impl_->trusted);
    }
    ERR_clear_error();  // a missing system folder is not an error of any transfer
}

size_t HttpClient::liveCount() const { return impl_->live.size(); }

bool HttpClient::closeIdleConnections() { return CurlEngine::get().closeIdle(); }

void HttpClient::closeAllConnections() {
    auto live = impl_->live;
    for (Transfer* t : live) t->cancel();
    CurlEngine::get().closeIdle();
}

std::optional<std::string> HttpClient::encodeForm(const std::vector<std::pair<std::string, std::string>>& fields) {
    size_t size = 0;
    for (auto& [name, value] : fields) {
        if (name.size() > kMaxFormFieldBytes || value.size() > kMaxFormFieldBytes) return std::nullopt;
        size += name.size() + value.size() + 2;
    }
    std::string out;
    out.reserve(size);
    for (auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        fnd::url::appendEscapedComponent(out, name);
        out += '=';
        fnd::url::appendEscapedComponent(out, value);
    }
    return out;
}

std::shared_ptr<HttpTask> HttpClient::start(HttpRequest request, Completion done, Failure failed) {
    auto t = std::make_shared<Transfer>();
    t->owner = impl_.get();
    t->url = request.url;
    t->isGet = request.method == "GET";
    t->useCache = request.useReplyCache;
    t->redirects = request.redirects;
    t->maxBytes = maxReplyBytes();
    t->done = std::move(done);
    t->failed = std::move(failed);
    impl_->live.insert(t.get());
    fnd::RunLoop::main().beginOutsideWork();

    const std::string& m = request.method;
    // POST always carries a body (maybe empty); other methods only when one is given.
    bool hasBody = !request.parts.empty() || !request.formFields.empty() || request.hasRawBody;
    bool sendsBody = m == "POST" || (m != "GET" && m != "HEAD" && hasBody);
    // A form that cannot be encoded whole fails before anything goes out.
    std::optional<std::string> form;
    if (sendsBody && request.parts.empty() && !request.hasRawBody) form = encodeForm(request.formFields);
    bool formRefused = sendsBody && request.parts.empty() && !request.hasRawBody && !form;

    CURL* e = t->easy = formRefused ? nullptr : takeEasyHandle();
    if (!e) {
        impl_->live.erase(t.get());
        fnd::RunLoop::main().endOutsideWork();
        t->owner = nullptr;
        t->arrived = true;
        deliverLater(t, std::nullopt, formRefused ? CURLE_BAD_FUNCTION_ARGUMENT : CURLE_FAILED_INIT);
        return t;
    }
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Same-origin requests follow their redirects in arrive().
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, request.redirects == Redirects::Any ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    // A declared length above the limit fails before the body comes.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t->maxBytes));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");  // as phone clients ask; br is slow to make
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    if (request.timeout > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(std::ceil(request.timeout * 1000)));
    if (!request.keepAlive) {
        curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
    }

    // Certificates are always verified; a test CA is trusted alongside the system's roots. A kept
    // handle resumes no TLS session of an earlier transfer: every handshake checks the certificate.
    curl_easy_setopt(e, CURLOPT_SSL_SESSIONID_CACHE, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!impl_->caFile.empty()) {
        curl_easy_setopt(e, CURLOPT_CAINFO, impl_->caFile.c_str());
        curl_easy_setopt(e, CURLOPT_CA_CACHE_TIMEOUT, 0L);  // the context's store is changed below
        if (impl_->trusted) {
            curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &useTrustedStore);
            curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, impl_->trusted);
        }
    }

    if (m == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (m == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (m != "POST") {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, m.c_str());
    }

    std::vector<std::pair<std::string, std::string>> headers = request.headers;
    std::vector<std::string> suppressed = {"Expect"};  // no 100-continue round trip before the body
    if (sendsBody) {
        if (!request.parts.empty()) {
            t->mime = curl_mime_init(e);
            for (auto& [name, value] : request.formFields) {
                curl_mimepart* p = curl_mime_addpart(t->mime);
                curl_mime_name(p, name.c_str());
                curl_mime_data(p, value.data(), value.size());
            }
            for (auto& part : request.parts) {
                curl_mimepart* p = curl_mime_addpart(t->mime);
                curl_mime_name(p, part.name.c_str());
                curl_mime_data(p, part.bytes.data(), part.bytes.size());
                if (!part.fileName.empty()) curl_mime_filename(p, part.fileName.c_str());
                if (!part.contentType.empty()) curl_mime_type(p, part.contentType.c_str());
            }
            curl_easy_setopt(e, CURLOPT_MIMEPOST, t->mime);
        } else {
            std::string payload;
            if (request.hasRawBody) {
                payload = request.rawBody;
                // Without a declared type, send none rather than curl's form default.
                if (!hasHeader(headers, "content-type")) suppressed.push_back("Content-Type");
            } else {
                payload = std::move(*form);
                if (!hasHeader(headers, "content-type"))
                    headers.emplace_back("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
            }
            if (m != "POST") curl_easy_setopt(e, CURLOPT_POST, 1L);
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(payload.size()));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, payload.c_str());
        }
    }

    // curl's forms: "Name: value" sends, "Name;" sends an empty value, "Name:" removes.
    for (auto& [name, value] : headers) {
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        t->headerList = curl_slist_append(t->headerList, line.c_str());
    }
    for (auto& name : suppressed)
        if (!hasHeader(headers, name)) t->headerList = curl_slist_append(t->headerList, (name + ":").c_str());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);

    CurlEngine::get().add(t);
    return t;
}

}  // namespace net
