/*
 * Reads status, message and payload from a reply without assuming its shape. The lookups go
 * through at, so a reply that is no object or lacks the key gives an empty result. The success
 * tests build on statusOf, where an unreadable status is never a success.
 */
#include "HttpKit/Local/LocalReply.h"

#include <cctype>

#include "platform/foundation/Text.h"

namespace local {

namespace {

const fnd::Value* at(const fnd::Value& reply, const char* key) {
    if (!reply.is_object()) return nullptr;
    auto it = reply.find(key);
    return it == reply.end() ? nullptr : &*it;
}

// A whole integer's text, as a server writes one ("0", "-3", " 1 "); anything else is no status.
std::optional<int64_t> integerText(const std::string& text) {
    // For " 1 " both positions are 1, which leaves "1"; an all-space or empty text has neither.
    size_t b = text.find_first_not_of(' '), e = text.find_last_not_of(' ');
    if (b == std::string::npos) return std::nullopt;
    std::string t = text.substr(b, e - b + 1);
    size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    // A sign alone is refused: "-" gives i = 1, equal to its size.
    if (i == t.size()) return std::nullopt;
    for (size_t k = i; k < t.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(t[k]))) return std::nullopt;
    return fnd::longLongValue(t);
}

}  // namespace

std::optional<int64_t> statusOf(const fnd::Value& reply, const char* key) {
    const fnd::Value* v = at(reply, key);
    if (!v) return std::nullopt;
    if (v->is_string()) return integerText(v->get<std::string>());
    // The number 0 and the text "0" are both a status, but a fractional number is none.
    if (v->is_number_integer()) return v->get<int64_t>();
    return std::nullopt;
}

// An empty optional equals no number, so a missing code fails here.
bool envelopeSucceeded(const fnd::Value& reply) { return statusOf(reply, "code") == 0; }
bool resultSucceeded(const fnd::Value& reply) { return statusOf(reply, "Result") == 1; }

// Looser than resultSucceeded: a Result of 2 or -1 passes here and fails there.
bool resultIsYes(const fnd::Value& reply) {
    auto r = statusOf(reply, "Result");
    return r && *r != 0;
}

std::optional<std::string> textOf(const fnd::Value& reply, const char* key) {
    const fnd::Value* v = at(reply, key);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

std::optional<std::string> envelopeMessage(const fnd::Value& reply) {
    auto m = textOf(reply, "msg");
    // An empty message counts as none, so a caller can test the optional alone.
    if (m && m->empty()) return std::nullopt;
    return m;
}

std::optional<std::string> resultRemark(const fnd::Value& reply) {
    auto m = textOf(reply, "Remark");
    if (m && m->empty()) return std::nullopt;
    return m;
}

// The pointer leads into reply and must not outlive it.
const fnd::Value* objectAt(const fnd::Value& reply, const char* key) {
    const fnd::Value* v = at(reply, key);
    return v && v->is_object() ? v : nullptr;
}

const fnd::Value* arrayAt(const fnd::Value& reply, const char* key) {
    const fnd::Value* v = at(reply, key);
    return v && v->is_array() ? v : nullptr;
}

}  // namespace local
