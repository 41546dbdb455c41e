#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/Money.h"
#include "core/RWBaseRequest.h"
#include "platform/foundation/Value.h"

class KXUserInfo;

// Small readers and helpers the request and reply classes share; the field writers are beside
// RWBaseRequest (putIfSet, putIfLength).
namespace httpkit {

// The servers' keys of an order line's attribute line ("颜色: 曜石黑"): the plural one of the gateway's
// order lines, and its singular (the same word without the last letter) of the portal records and
// comments.
inline constexpr const char* kAttributesListKey = "specifications";
inline constexpr std::string_view kAttributesKey =
    std::string_view(kAttributesListKey).substr(0, std::string_view(kAttributesListKey).size() - 1);

// The gateway address of a path: "%@/%@" with the gateway base.
std::string gatewayURL(std::string_view path);

// Whether a key is one of the signed envelope's own fields ("version", "token", "signature" ...),
// which a server-prepared parameter text never replaces.
bool isEnvelopeKey(std::string_view key);

// The reply's "data" when it is a dictionary (or an array), else nullptr.
const fnd::Value* dataDictionary(const fnd::Value& reply);
const fnd::Value* dataArray(const fnd::Value& reply);

// The value under key only when it is a text.
std::optional<std::string> textAt(const fnd::Value& dict, std::string_view key);

// The whole text read as a finite decimal number (blanks around allowed), else nothing.
std::optional<double> strictDecimal(std::string_view text);

// A request posted to a path of the gateway base ("%@/%@").
void postToGateway(RWBaseRequest& request, std::string_view path);

// Both fields, or neither when either has no length.
void putBothOrNeither(fnd::Value& envelope, const char* key1, const std::optional<std::string>& value1,
                      const char* key2, const std::optional<std::string>& value2);

// The member record a reply carries as its "data" dictionary.
std::shared_ptr<KXUserInfo> memberRecordOf(const fnd::Value& reply);

// The signed-in member's id at this moment (requests that read it when they are sent), or nothing.
std::optional<std::string> signedInMemberId();

// How every form sends the sex: 1 (男) as "M", 0 (女) as "F".
std::string sexCode(int sex);

// Reads a record as the model mapper does: every key is optional and a null counts as missing;
// numbers arrive as their decimal text; a value of a kind the field cannot take (a list or a
// dictionary for a text, a text for a list) fails the whole record.
class ModelReader {
public:
    explicit ModelReader(const fnd::Value& dict);
    // Whether every field read so far took its value (and the source was a dictionary).
    bool ok() const { return ok_; }
    const fnd::Value& dictionary() const { return dict_; }

    // A text; a JSON boolean reads "1" or "0".
    void text(std::string_view key, std::optional<std::string>& out);
    // A boolean from a JSON boolean or a text ("1", "true", "YES" ...).
    void boolean(std::string_view key, bool& out);
    // An integer from its text (leading digits) or a JSON boolean.
    void integer(std::string_view key, int64_t& out);
    // An exact amount from its decimal text; a text that is no amount leaves it empty.
    void money(std::string_view key, std::optional<Money>& out);
    // A dictionary handed to `read`, which answers whether it took it.
    void object(std::string_view key, const std::function<bool(const fnd::Value&)>& read);
    // A list whose every element is handed to `read`; an element it refuses fails the record.
    void list(std::string_view key, const std::function<bool(const fnd::Value&)>& read);

private:
    const fnd::Value* present(std::string_view key) const;
    const fnd::Value& dict_;
    bool ok_;
};

// A copy of a reply item with the entries of its "expandedResponse" dictionary lifted to the top
// level (replacing same-named keys) and that key removed; an empty or absent one is left as it is.
fnd::Value liftExpandedResponse(const fnd::Value& item);

}  // namespace httpkit
