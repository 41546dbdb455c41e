#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/RWBaseResponse.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// What a request's result block receives: a reply object, another parsed
// JSON value (an array, a text), the raw reply text, or nothing.
struct RequestResult {
    std::shared_ptr<RWBaseResponse> response;
    std::optional<fnd::Value> json;
    std::optional<std::string> text;

    template <class T>
    std::shared_ptr<T> as() const {
        return std::dynamic_pointer_cast<T>(response);
    }
    bool isNothing() const { return !response && !json && !text; }
};

// How an exchange ended without its result block.
enum class SilentEnd {
    CentrallyHandled,  // -1 (signed in elsewhere) or 918 (not a paid member), handled by the app
    Cancelled,         // by its owner, or by the transport (sign-out cancels every live request)
};

// Every server call is an object of a subclass: it owns the URL, method,
// body form, header variant, the signed envelope, the tag, and maps the reply
// to a reply object and an outcome.
class RWBaseRequest : public fnd::Object {
public:
    using ResultBlock = std::function<void(const RequestResult& result, const std::optional<fnd::Error>& error)>;
    // Runs once when an exchange in flight ends without its result block: after a reply handled
    // centrally (`status` is -1 or 918) or on cancellation (`status` 0), so screens can drop busy
    // flags and overlays whichever way a request ends.
    using SilentBlock = std::function<void(SilentEnd why, int64_t status)>;

    FND_CREATE(RWBaseRequest)
    RWBaseRequest();
    ~RWBaseRequest() override;

    std::string httpMethod;
    std::string interfaceURL;
    int64_t tag = 0;
    int postType = 1;       // 1 form fields (multipart with file parts), 2 one JSON body
    int interfaceType = 1;  // header variant: 1 installation, 3 member, other: time stamp and signature
    std::optional<std::string> imei, app_key, timestamp, app_from, signature, javaSignature, javaTimestamp;
    std::string clientType = "IPHONE";
    std::string clientVersion;
    std::string businessType;
    std::string version = "1.0.0";
    std::optional<std::string> token;
    std::string userId;
    bool repIsJsonData = true;
    std::optional<fnd::Value> jsonDictionary;  // the envelope: signed part renewed on every send
    ResultBlock requestResult;
    SilentBlock endedSilently;

    // The last successful reply of a GET, delivered instead of a transport failure when this
    // object sends the same URL again (as the reply cache does for other GETs).
    struct KeptReply {
        std::string url;
        std::string body;
        uint64_t generation = 0;
    };
    std::optional<KeptReply> keptReply;

    // Business data sent as one JSON text in "data"; nothing by default.
    virtual std::optional<fnd::Value> getDataDictionary();
    // The envelope; subclasses call the base, then add their fields.
    virtual fnd::Value* getJsonDictionary();
    virtual void getReqParam() {}
    virtual std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict);

    void sendReuqest(ResultBlock block);
    // Stops the exchange in flight: the result block never runs; endedSilently does.
    void cancel();
    // Whether an exchange is in flight (sent, not yet answered or cancelled).
    bool inFlight() const { return liveExchanges_ > 0; }

    // Called by the transport on the main loop.
    virtual void requestCompletionCallback(const std::string& replyText);
    virtual void requestFailedCallback(const fnd::Error& error);
    // The transport cancelled the exchange (cancelAll).
    void transportCancelled();

    // Every registered property with a value, name to value (see field()).
    fnd::Value getDicFromProperty();

protected:
    // Registers a property for getDicFromProperty; subclasses call it in their constructor.
    void field(std::string name, std::function<std::optional<fnd::Value>()> read);
    void field(std::string name, std::string* member);
    void field(std::string name, std::optional<std::string>* member);

private:
    void endSilently(SilentEnd why, int64_t status);
    int liveExchanges_ = 0;  // sent and not yet answered, failed or cancelled
    // The member signed in when the request was made, so that a send can tell the id it took then
    // from one its caller named.
    std::string madeAsMember_;
    std::vector<std::pair<std::string, std::function<std::optional<fnd::Value>()>>> fields_;
};

// The two ways requests write a business field into the envelope or their "data": a text that
// is set (even empty), or only a text with length. Otherwise the key goes, so a kept envelope
// drops an earlier value.
void putIfSet(fnd::Value& fields, const char* key, const std::optional<std::string>& value);
void putIfLength(fnd::Value& fields, const char* key, const std::optional<std::string>& value);
void putIfLength(fnd::Value& fields, const char* key, const std::string& value);
