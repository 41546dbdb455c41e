#include "HttpKit/HttpKitSupport.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "core/Constants.h"
#include "core/KXUserInfo.h"
#include "platform/foundation/Text.h"

namespace httpkit {

std::string gatewayURL(std::string_view path) { return kGatewayBase() + "/" + std::string(path); }

const fnd::Value* dataDictionary(const fnd::Value& reply) {
    const fnd::Value* d = fnd::child(reply, "data");
    return fnd::isDictionary(d) ? d : nullptr;
}

const fnd::Value* dataArray(const fnd::Value& reply) {
    const fnd::Value* d = fnd::child(reply, "data");
    return fnd::isArray(d) ? d : nullptr;
}

std::optional<std::string> textAt(const fnd::Value& dict, std::string_view key) {
    const fnd::Value* v = fnd::child(dict, key);
    if (v && v->is_string()) return v->get<std::string>();
    return std::nullopt;
}

std::optional<double> strictDecimal(std::string_view text) {
    std::string t = fnd::trim(text);
    if (t.empty()) return std::nullopt;
    for (char c : t)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
    return v;
}

void postToGateway(RWBaseRequest& request, std::string_view path) {
    request.interfaceURL = gatewayURL(path);
    request.httpMethod = "POST";
}

void putBothOrNeither(fnd::Value& envelope, const char* key1, const std::optional<std::string>& value1,
                      const char* key2, const std::optional<std::string>& value2) {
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

std::string sexCode(int sex) { return sex == 1 ? "M" : "F"; }

}  // namespace httpkit
