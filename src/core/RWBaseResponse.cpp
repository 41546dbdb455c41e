/*
 * Fills a reply object from its dictionary: the raw value is kept first, then the figures are
 * parsed from texts, then one message is chosen from several places. The helpers give nothing for
 * a missing or non-text value, so status and code keep their defaults and the message search moves
 * on.
 */
#include "core/RWBaseResponse.h"

namespace {

std::optional<std::string> responseTextAt(const fnd::Value& dict, const char* key) {
    auto it = dict.find(key);
    if (it != dict.end() && it->is_string()) return it->get<std::string>();
    return std::nullopt;
}

std::optional<std::string> responseMsgOf(const fnd::Value& v) {
    if (!v.is_object()) return std::nullopt;
    return responseTextAt(v, "msg");
}

}  // namespace

void RWBaseResponse::initWithJsonDictionary(const fnd::Value& dict) {
    // Stored before the check, so a reply that is not a dictionary can still be inspected.
    jsonDic = dict;
    if (!dict.is_object()) return;
    if (auto s = responseTextAt(dict, "status")) status = fnd::longLongValue(*s);
    suggestMsg = responseTextAt(dict, "suggestMsg");
    if (auto c = responseTextAt(dict, "code")) code = fnd::longLongValue(*c);

    // The message, in order of preference: "error_msg" (its "msg", itself, or
    // its last element's "msg"), then "suggestMsg", "message", "msg".
    auto e = dict.find("error_msg");
    if (e != dict.end()) {
        // An object without a text "msg" leaves rspDesc empty, and the fallbacks below then apply.
        if (e->is_object())
            rspDesc = responseMsgOf(*e);
        else if (e->is_string())
            rspDesc = e->get<std::string>();
        else if (e->is_array() && !e->empty())
            rspDesc = responseMsgOf(e->back());
    }
    if (!rspDesc) {
        auto m = dict.find("suggestMsg");
        if (m == dict.end() || m->is_null()) m = dict.find("message");
        if (m == dict.end() || m->is_null()) m = dict.find("msg");
        if (m != dict.end() && m->is_string()) rspDesc = m->get<std::string>();
    }
}
