/*
 * Shared helpers for building gateway requests and reading replies. ModelReader maps a dictionary
 * field by field: absent and null keys leave the target alone, scalars are converted, and an unfit
 * type clears a flag that the models check through ok() once reading is done. No read sets the
 * flag back to true, so one failure is remembered to the end.
 */
#include "HttpKit/HttpKitSupport.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "core/Constants.h"
#include "core/KXUserInfo.h"
#include "platform/foundation/Text.h"

namespace httpkit {

// The slash is added here, so the path comes without a leading one.
std::string gatewayURL(std::string_view path) { return kGatewayBase() + "/" + std::string(path); }

bool isEnvelopeKey(std::string_view key) {
    static constexpr std::string_view own[] = {"version", "clientType", "clientVersion", "businessType", "imei",
                                               "token",   "userId",     "timestamp",     "signature",    "data"};
    for (auto k : own)
        if (k == key) return true;
    return false;
}

// The result points into the reply and must not outlive it.
const fnd::Value* dataDictionary(const fnd::Value& reply) {
    const fnd::Value* d = fnd::child(reply, "data");
    return fnd::isDictionary(d) ? d : nullptr;
}

const fnd::Value* dataArray(const fnd::Value& reply) {
    const fnd::Value* d = fnd::child(reply, "data");
    return fnd::isArray(d) ? d : nullptr;
}

// Strict on type: a number gives nullopt here, where ModelReader::text would convert it.
std::optional<std::string> textAt(const fnd::Value& dict, std::string_view key) {
    const fnd::Value* v = fnd::child(dict, key);
    if (v && v->is_string()) return v->get<std::string>();
    return std::nullopt;
}

// Takes a whole finite number or nothing: "12.50" gives 12.5, while "12.5x", "" and "1e999" give
// nullopt.
std::optional<double> strictDecimal(std::string_view text) {
    std::string t = fnd::trim(text);
    if (t.empty()) return std::nullopt;
    // strtod alone would also accept "inf", "nan" and hex such as "0x10".
    for (char c : t)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return std::nullopt;
    // strtod reports overflow through errno but does not reset it, so an old ERANGE would reject a
    // good number.
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    // The end check refuses texts that parse only in part, such as "1.2.3" or "1-2".
    if (end != t.c_str() + t.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
    return v;
}

void postToGateway(RWBaseRequest& request, std::string_view path) {
    request.interfaceURL = gatewayURL(path);
    request.httpMethod = "POST";
}

void putBothOrNeither(fnd::Value& envelope, const char* key1, const std::optional<std::string>& value1,
                      const char* key2, const std::optional<std::string>& value2) {
    // One empty value removes both keys, even if an earlier step had set them.
    if (fnd::hasLength(value1) && fnd::hasLength(value2)) {
        envelope[key1] = *value1;
        envelope[key2] = *value2;
    } else {
        envelope.erase(key1);
        envelope.erase(key2);
    }
}

std::shared_ptr<KXUserInfo> memberRecordOf(const fnd::Value& reply) {
    if (const fnd::Value* data = dataDictionary(reply)) return KXUserInfo::initWithDictionary(*data);
    return nullptr;
}

std::optional<std::string> signedInMemberId() {
    auto user = KXUserInfo::getUserInfo();
    return user ? user->userId : std::nullopt;
}

std::string sexCode(int sex) { return sex == 1 ? "M" : "F"; }

// For a dictionary that is no object the flag starts false and present() finds nothing, so each
// target keeps its value.
ModelReader::ModelReader(const fnd::Value& dict) : dict_(dict), ok_(dict.is_object()) {}

const fnd::Value* ModelReader::present(std::string_view key) const {
    if (!dict_.is_object()) return nullptr;
    const fnd::Value* v = fnd::child(dict_, key);
    return v && !v->is_null() ? v : nullptr;
}

// true becomes "1" and 5 becomes "5"; an array or object leaves the target unchanged and fails the
// record.
void ModelReader::text(std::string_view key, std::optional<std::string>& out) {
    const fnd::Value* v = present(key);
    if (!v) return;
    if (v->is_string())
        out = v->get<std::string>();
    else if (v->is_boolean())
        out = v->get<bool>() ? "1" : "0";
    else if (v->is_number())
        out = fnd::json::write(*v);
    else
        ok_ = false;
}

void ModelReader::boolean(std::string_view key, bool& out) {
    const fnd::Value* v = present(key);
    if (!v) return;
    if (v->is_boolean())
        out = v->get<bool>();
    else if (v->is_string())
        out = fnd::boolValue(v->get<std::string>());
    else if (v->is_number())
        out = fnd::boolValue(fnd::json::write(*v));
    else
        ok_ = false;
}

void ModelReader::integer(std::string_view key, int64_t& out) {
    const fnd::Value* v = present(key);
    if (!v) return;
    if (v->is_string())
        out = fnd::longLongValue(v->get<std::string>());
    else if (v->is_boolean())
        out = v->get<bool>() ? 1 : 0;
    else if (v->is_number())
        out = fnd::longLongValue(fnd::json::write(*v));
    else
        ok_ = false;
}

void ModelReader::money(std::string_view key, std::optional<Money>& out) {
    std::optional<std::string> t;
    text(key, t);
    if (!t) return;
    // An amount that does not parse keeps the old value without failing the record.
    if (auto m = Money::parse(*t)) out = *m;
}

void ModelReader::object(std::string_view key, const std::function<bool(const fnd::Value&)>& read) {
    const fnd::Value* v = present(key);
    if (!v) return;
    if (!v->is_object() || !read(*v)) ok_ = false;
}

void ModelReader::list(std::string_view key, const std::function<bool(const fnd::Value&)>& read) {
    const fnd::Value* v = present(key);
    if (!v) return;
    if (!v->is_array()) {
        ok_ = false;
        return;
    }
    // Elements after a failed one are still passed on, so the callback may have stored some
    // although the record is refused.
    for (const auto& e : *v)
        if (!read(e)) ok_ = false;
}

fnd::Value liftExpandedResponse(const fnd::Value& item) {
    fnd::Value copy = item;
    if (!copy.is_object()) return copy;
    auto it = copy.find("expandedResponse");
    if (it == copy.end() || !it->is_object() || it->empty()) return copy;
    // Moved out before the erase, which would destroy the entries still to be lifted.
    // {"a":1,"expandedResponse":{"a":2,"b":3}} ends as {"a":2,"b":3}.
    fnd::Value nested = std::move(*it);
    copy.erase("expandedResponse");
    for (auto& [k, v] : nested.items()) copy[k] = std::move(v);
    return copy;
}

}  // namespace httpkit
