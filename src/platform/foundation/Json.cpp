#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/foundation/Value.h"

namespace fnd::json {
namespace json_detail {

namespace od = simdjson::ondemand;

// Replies nest a handful of levels; anything this deep is hostile or broken,
// and a limit keeps recursion (here and in the writer) off the stack's edge.
constexpr int kMaxJsonDepth = 512;

// simdjson reads a few bytes past the text; replies arrive as views into
// buffers we do not own, so the text is copied into a padded buffer kept per
// thread. A parser and buffer grown by an unusually large reply are dropped
// afterwards rather than held for the life of the thread.
constexpr size_t kKeepCapacity = size_t(1) << 28;

struct ParserSlot {
    std::unique_ptr<od::parser> parser;
    // The reader's scratch stacks, kept so their room is reused.
    std::vector<Value> members;
    std::vector<std::string_view> keys;
    std::vector<Value> elements;
    std::unique_ptr<char[]> buffer;
    size_t bufferCapacity = 0;

    char* paddedCopy(std::string_view text) {
        size_t need = text.size() + simdjson::SIMDJSON_PADDING;
        if (need > bufferCapacity) {
            buffer.reset(new char[need]);
            bufferCapacity = need;
        }
        std::memcpy(buffer.get(), text.data(), text.size());
        std::memset(buffer.get() + text.size(), 0, simdjson::SIMDJSON_PADDING);
        return buffer.get();
    }

    void trim() {
        if (bufferCapacity > kKeepCapacity + simdjson::SIMDJSON_PADDING) {
            buffer.reset();
            bufferCapacity = 0;
        }
        if (parser && parser->capacity() > kKeepCapacity) parser.reset();
        members.clear();
        keys.clear();
        elements.clear();
        if (members.capacity() > kKeepCapacity / 64) members = {};
        if (keys.capacity() > kKeepCapacity / 16) keys = {};
        if (elements.capacity() > kKeepCapacity / 16) elements = {};
    }
};

// Whether the whole text was one value. simdjson 3.0 has no public call for
// it; the document's iterator is reached through a member pointer named in a
// derived class, which the language allows. A number at the root is only
// looked at, never consumed, so there the text must be that one token.
struct DocumentEnd : od::document {
    static bool reached(od::document& doc, bool rootNumber) {
        const auto& iterator = doc.*(&DocumentEnd::iter);
        return rootNumber ? iterator.is_single_token() : iterator.at_end();
    }
};

// Walks simdjson's on-demand view of the text and builds ordered values,
// handing every number over as its decimal text for replies or as a number
// for ordinary reading. Numbers are read from their raw token here, so both
// modes keep the exact rules they had. Members and elements are gathered on
// scratch stacks first so each container is allocated once at its final size
// (growing a vector of pairs with a const key would deep-copy the values).
class JsonReader {
public:
    JsonReader(bool numbersAsText, ParserSlot& slot)
        : numbersAsText_(numbersAsText), members_(slot.members), keys_(slot.keys), elements_(slot.elements) {}

    bool read(od::document& doc, Value& out) {
        od::json_type type;
        if (doc.type().get(type)) return false;
        bool container = type == od::json_type::object || type == od::json_type::array;
        // A scalar at the root is read from a token that runs on to the next
        // blank, so "false\\" would pass as false: the token must be exactly
        // the literal, and a string must end at its closing quote.
        if (!container && !rootTokenWhole(doc, type)) return false;
        // A literal at the root is taken from its checked token: simdjson 3.0 refuses one followed by more
        // blanks than its small copy holds ("false\n\n  ").
        if (type == od::json_type::boolean || type == od::json_type::null) {
            std::string_view token;
            if (doc.raw_json_token().get(token)) return false;
            out = type == od::json_type::null ? Value(nullptr) : Value(token.substr(0, 4) == "true");
        } else if (!readValue(doc, out)) {
            return false;
        }
        return DocumentEnd::reached(doc, !container);
    }

private:
    bool numbersAsText_;
    int depth_ = 0;
    std::vector<Value>& members_;
    std::vector<std::string_view>& keys_;
    std::vector<Value>& elements_;

    // The document and its values offer the same reading calls.
    template <typename V>
    bool readValue(V& v, Value& out) {
        od::json_type type;
        if (v.type().get(type)) return false;
        switch (type) {
            // Results are used in place: copying simdjson's iterators through
            // get() showed up as stalls on every member.
            case od::json_type::object: {
                auto object = v.get_object();
                return !object.error() && readObject(object.value_unsafe(), out);
            }
            case od::json_type::array: {
                auto array = v.get_array();
                return !array.error() && readArray(array.value_unsafe(), out);
            }
            case od::json_type::string: {
                if constexpr (std::is_same_v<V, od::value>) {
                    // Most texts have no escapes: take them straight from the
                    // reply. The token runs from the opening quote over any
                    // blanks after the closing one.
                    std::string_view token = v.raw_json_token();
                    while (!token.empty() && isBlank(token.back())) token.remove_suffix(1);
                    if (token.size() >= 2 && !std::memchr(token.data() + 1, '\\', token.size() - 2)) {
                        od::raw_json_string raw;
                        if (v.get_raw_json_string().get(raw)) return false;
                        out = Value(token.substr(1, token.size() - 2));
                        return true;
                    }
                }
                std::string_view s;
                if (v.get_string().get(s)) return false;
                out = Value(s);
                return true;
            }
            case od::json_type::boolean: {
                bool b = false;
                if (v.get_bool().get(b)) return false;
                out = b;
                return true;
            }
            case od::json_type::null: {
                bool isNull = false;
                if (v.is_null().get(isNull) || !isNull) return false;
                out = nullptr;
                return true;
            }
            case od::json_type::number: {
                std::string_view token;
                auto raw = v.raw_json_token();
                if constexpr (std::is_same_v<decltype(raw), std::string_view>)
                    token = raw;
                else if (std::move(raw).get(token))
                    return false;
                // The token runs on over the blanks up to the next one.
                while (!token.empty() && isBlank(token.back())) token.remove_suffix(1);
                return readNumber(token.data(), token.data() + token.size(), out);
            }
        }
        return false;
    }

    static bool isBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

    static bool rootTokenWhole(od::document& doc, od::json_type type) {
        std::string_view token;
        if (doc.raw_json_token().get(token)) return false;
        while (!token.empty() && isBlank(token.back())) token.remove_suffix(1);
        switch (type) {
            case od::json_type::boolean:
                return token == "true" || token == "false";
            case od::json_type::null:
                return token == "null";
            case od::json_type::string: {
                // The closing quote is the first one not escaped.
                if (token.size() < 2 || token.front() != '"') return false;
                size_t i = 1;
                while (i < token.size() && token[i] != '"') i += token[i] == '\\' ? 2 : 1;
                return i == token.size() - 1;
            }
            default:
                return true;  // numbers: readNumber takes the whole token
        }
    }

    bool readArray(od::array& array, Value& out) {
        if (++depth_ > kMaxJsonDepth) return false;
        size_t base = elements_.size();
        for (auto item : array) {
            if (item.error()) return false;
            // Read into a local: nested containers grow the scratch stacks.
            Value element;
            if (!readValue(item.value_unsafe(), element)) return false;
            elements_.push_back(std::move(element));
        }
        out = Value::array();
        auto& values = out.get_ref<Value::array_t&>();
        values.reserve(elements_.size() - base);
        for (size_t i = base; i < elements_.size(); ++i) values.push_back(std::move(elements_[i]));
        elements_.resize(base);
        --depth_;
        return true;
    }

    bool readObject(od::object& object, Value& out) {
        if (++depth_ > kMaxJsonDepth) return false;
        size_t base = members_.size();
        // Large objects look duplicates up by hash; small ones by a short scan.
        std::unordered_map<std::string_view, size_t> index;
        for (auto item : object) {
            if (item.error()) return false;
            od::field& field = item.value_unsafe();
            // A key without escapes is taken from the reply as it stands.
            std::string_view key;
            const char* raw = field.key().raw();
            const char* end = raw;
            while (*end != '"' && *end != '\\') ++end;
            if (*end == '"')
                key = std::string_view(raw, size_t(end - raw));
            else if (field.unescaped_key().get(key))
                return false;
            // Read into a local: nested objects grow the scratch stack.
            Value v;
            if (!readValue(field.value(), v)) return false;
            size_t slot = findMember(base, key, index);
            if (slot == SIZE_MAX) {
                if (members_.size() - base >= kIndexFrom) index.emplace(key, members_.size());
                members_.push_back(std::move(v));
                keys_.push_back(key);
            } else {
                // A repeated key keeps its first place and takes the last value.
                members_[slot] = std::move(v);
            }
        }
        out = Value::object();
        auto& members = static_cast<Value::object_t::Container&>(out.get_ref<Value::object_t&>());
        members.reserve(members_.size() - base);
        for (size_t i = base; i < members_.size(); ++i)
            members.emplace_back(std::piecewise_construct, std::forward_as_tuple(keys_[i]),
                                 std::forward_as_tuple(std::move(members_[i])));
        members_.resize(base);
        keys_.resize(base);
        --depth_;
        return true;
    }

    static constexpr size_t kIndexFrom = 16;

    // Lookups use the keys' views into the reply's padded copy or the
    // parser's string buffer, which stay put for the whole document while the
    // scratch stack moves.
    size_t findMember(size_t base, std::string_view key, std::unordered_map<std::string_view, size_t>& index) {
        size_t count = keys_.size() - base;
        if (count < kIndexFrom) {
            for (size_t i = base; i < keys_.size(); ++i)
                if (keys_[i].size() == key.size() && std::memcmp(keys_[i].data(), key.data(), key.size()) == 0)
                    return i;
            return SIZE_MAX;
        }
        if (index.empty())
            for (size_t i = base; i < keys_.size(); ++i) index.emplace(keys_[i], i);
        auto it = index.find(key);
        return it == index.end() ? SIZE_MAX : it->second;
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    // Prices and the like ("199.90"): a decimal without exponent of at most
    // 15 significant digits is the shortest text of its double once trailing
    // zeros go, as long as the fixed form is not longer than the scientific
    // one that the shortest printing would choose. Anything else takes the
    // double round.
    static bool shortDecimal(const char* start, const char* end, Value& out) {
        const char* dot = static_cast<const char*>(std::memchr(start, '.', size_t(end - start)));
        if (!dot) return false;
        for (const char* p = dot + 1; p != end; ++p)
            if (!isDigit(*p)) return false;
        while (end[-1] == '0') --end;
        if (end[-1] == '.') --end;
        bool negative = *start == '-';
        const char* digits = start + (negative ? 1 : 0);
        // First and last significant digit, and the decimal exponent of the first.
        const char* first = nullptr;
        const char* last = nullptr;
        for (const char* p = digits; p != end; ++p) {
            if (*p == '.' || *p == '0') continue;
            if (!first) first = p;
            last = p;
        }
        if (!first) {
            out = Value(negative ? "-0" : "0");
            return true;
        }
        int significant = 0;
        for (const char* p = first; p <= last; ++p) significant += *p != '.';
        if (significant > 15) return false;
        int exponent = first < dot ? int(dot - first) - 1 : -int(first - dot);
        size_t fixedLength = size_t(end - start);
        size_t absExponent = size_t(exponent < 0 ? -exponent : exponent);
        size_t scientificLength =
            (negative ? 1 : 0) + size_t(significant) + (significant > 1 ? 1 : 0) + 2 + (absExponent >= 100 ? 3 : 2);
        if (fixedLength > scientificLength) return false;
        out = Value(std::string_view(start, fixedLength));
        return true;
    }

    // The whole token must be one JSON number.
    bool readNumber(const char* start, const char* end, Value& out) {
        const char* p = start;
        if (p != end && *p == '-') ++p;
        if (p == end || !isDigit(*p)) return false;
        if (*p == '0') {
            ++p;
        } else {
            while (p != end && isDigit(*p)) ++p;
        }
        bool integer = true;
        if (p != end && *p == '.') {
            ++p;
            if (p == end || !isDigit(*p)) return false;
            while (p != end && isDigit(*p)) ++p;
            integer = false;
        }
        if (p != end && (*p == 'e' || *p == 'E')) {
            ++p;
            if (p != end && (*p == '+' || *p == '-')) ++p;
            if (p == end || !isDigit(*p)) return false;
            while (p != end && isDigit(*p)) ++p;
            integer = false;
        }
        if (p != end) return false;
        if (integer && numbersAsText_) {
            // The token is already canonical (no leading zeros); big integers keep every digit.
            if (end - start == 2 && start[0] == '-' && start[1] == '0')
                out = Value("0");
            else
                out = Value(std::string_view(start, size_t(end - start)));
            return true;
        }
        if (numbersAsText_ && shortDecimal(start, end, out)) return true;
        if (integer) {
            // As nlohmann keeps them: negative as signed, others unsigned,
            // beyond 64 bits a double.
            if (*start == '-') {
                int64_t i = 0;
                if (std::from_chars(start, end, i).ec == std::errc()) {
                    out = i;
                    return true;
                }
            } else {
                uint64_t u = 0;
                if (std::from_chars(start, end, u).ec == std::errc()) {
                    out = u;
                    return true;
                }
            }
        }
        double d = 0;
        auto [stop, ec] = std::from_chars(start, end, d);
        if (ec == std::errc::result_out_of_range) {
            std::string token(start, end);
            d = std::strtod(token.c_str(), nullptr);
            if (d == HUGE_VAL || d == -HUGE_VAL) {
                if (!numbersAsText_) return false;
                // No double holds it: hand over the digits as written.
                out = Value(std::move(token));
                return true;
            }
        } else if (ec != std::errc() || stop != end) {
            return false;
        }
        if (!numbersAsText_) {
            out = d;
            return true;
        }
        char buf[32];
        auto res = std::to_chars(buf, buf + sizeof buf, d);
        out = Value(std::string(buf, res.ptr));
        return true;
    }
};

std::optional<Value> read(std::string_view text, bool numbersAsText) {
    if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0) text.remove_prefix(3);
    thread_local ParserSlot slot;
    if (!slot.parser) slot.parser = std::make_unique<od::parser>();
    char* padded = slot.paddedCopy(text);
    std::optional<Value> result;
    od::document doc;
    if (!slot.parser->iterate(padded, text.size(), text.size() + simdjson::SIMDJSON_PADDING).get(doc)) {
        Value value;
        if (JsonReader(numbersAsText, slot).read(doc, value)) result = std::move(value);
    }
    slot.trim();
    return result;
}

}  // namespace json_detail

std::optional<Value> parseNumbersAsText(std::string_view text) { return json_detail::read(text, true); }

std::optional<Value> parse(std::string_view text) { return json_detail::read(text, false); }

std::string write(const Value& v) { return v.dump(-1, ' ', false, Value::error_handler_t::replace); }

}  // namespace fnd::json
