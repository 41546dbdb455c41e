/*
 * Reads single fields of the older detail. The number and boolean readers all go through text(),
 * so the type check sits in one place and a missing key ends as 0 or false.
 */
#include "HttpKit/Product/OlderDetailReading.h"

namespace olderdetail {

std::optional<std::string> text(const fnd::Value& dict, std::string_view key) {
    // Lets callers pass list entries of any kind, as KXProductParamDetailInfo does.
    if (!dict.is_object()) return std::nullopt;
    auto it = dict.find(std::string(key));
    if (it == dict.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

int64_t integer(const fnd::Value& dict, std::string_view key) {
    auto t = text(dict, key);
    return t ? fnd::longLongValue(*t) : 0;
}

double decimal(const fnd::Value& dict, std::string_view key) {
    auto t = text(dict, key);
    return t ? fnd::doubleValue(*t) : 0;
}

bool boolean(const fnd::Value& dict, std::string_view key) {
    auto t = text(dict, key);
    return t && fnd::boolValue(*t);
}

}  // namespace olderdetail
