#include <charconv>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "platform/foundation/Value.h"

namespace fnd::json {
namespace json_detail {

// Replies nest a handful of levels; anything this deep is hostile or broken,
// and a limit keeps recursion (here and in the writer) off the stack's edge.
constexpr int kMaxJsonDepth = 512;

// A reader that builds ordered values directly, handing every number over as
// its decimal text for replies or as a number for ordinary reading. Members
// and elements are gathered on scratch stacks first so each container is
// allocated once at its final size (growing a vector of pairs with a const
// key would deep-copy the values).
class JsonReader {
public:
    JsonReader(std::string_view text, bool numbersAsText)
        : p_(text.data()), end_(text.data() + text.size()), numbersAsText_(numbersAsText) {}

    bool read(Value& out) {
        if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
        if (!readValue(out)) return false;
        skipBlanks();
        return p_ == end_;
    }

private:
    using Member = std::pair<std::string, Value>;

    const char* p_;
    const char* end_;
    bool numbersAsText_;
    int depth_ = 0;
    std::vector<Member> members_;
    std::vector<Value> elements_;

    void skipBlanks() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool readValue(Value& out) {
        skipBlanks();
        if (p_ == end_) return false;
        switch (*p_) {
            case '{':
                return readObject(out);
            case '[':
                return readArray(out);
            case '"': {
                std::string s;
                if (!readString(s)) return false;
                out = Value(std::move(s));
                return true;
            }
            case 't':
                out = true;
                return readLiteral("true", 4);
            case 'f':
                out = false;
                return readLiteral("false", 5);
            case 'n':
                out = nullptr;
                return readLiteral("null", 4);
            default:
                return readNumber(out);
        }
    }

    bool readLiteral(const char* word, size_t n) {
        if (size_t(end_ - p_) < n || std::memcmp(p_, word, n) != 0) return false;
        p_ += n;
        return true;
    }

    bool readArray(Value& out) {
        if (++depth_ > kMaxJsonDepth) return false;
        ++p_;
        size_t base = elements_.size();
        skipBlanks();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
        } else {
            for (;;) {
                // Read into a local: nested containers grow the scratch stacks.
                Value element;
                if (!readValue(element)) return false;
                elements_.push_back(std::move(element));
                skipBlanks();
                if (p_ == end_) return false;
                if (*p_ == ',') {
                    ++p_;
                    continue;
                }
                if (*p_ != ']') return false;
                ++p_;
                break;
            }
        }
        out = Value::array();
        auto& array = out.get_ref<Value::array_t&>();
        array.reserve(elements_.size() - base);
        for (size_t i = base; i < elements_.size(); ++i) array.push_back(std::move(elements_[i]));
        elements_.resize(base);
        --depth_;
        return true;
    }

    bool readObject(Value& out) {
        if (++depth_ > kMaxJsonDepth) return false;
        ++p_;
        size_t base = members_.size();
        // Large objects look duplicates up by hash; small ones by a short scan.
        std::unordered_map<std::string, size_t> index;
        skipBlanks();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
        } else {
            for (;;) {
                skipBlanks();
                if (p_ == end_ || *p_ != '"') return false;
                std::string key;
                if (!readString(key)) return false;
                skipBlanks();
                if (p_ == end_ || *p_ != ':') return false;
                ++p_;
                size_t existing = findMember(base, key, index);
                if (existing == SIZE_MAX) {
                    size_t count = members_.size() - base;
                    if (count >= kIndexFrom) index.emplace(key, members_.size());
                    Value v;
                    if (!readValue(v)) return false;
                    members_.emplace_back(std::move(key), std::move(v));
                } else {
                    // A repeated key keeps its first place and takes the last value.
                    Value v;
                    if (!readValue(v)) return false;
                    members_[existing].second = std::move(v);
                }
                skipBlanks();
                if (p_ == end_) return false;
                if (*p_ == ',') {
                    ++p_;
                    continue;
                }
                if (*p_ != '}') return false;
                ++p_;
                break;
            }
        }
        out = Value::object();
        auto& object = static_cast<std::vector<std::pair<const std::string, Value>>&>(out.get_ref<Value::object_t&>());
        object.reserve(members_.size() - base);
        for (size_t i = base; i < members_.size(); ++i)
            object.emplace_back(std::move(members_[i].first), std::move(members_[i].second));
        members_.resize(base);
        --depth_;
        return true;
    }

    static constexpr size_t kIndexFrom = 16;

    size_t findMember(size_t base, const std::string& key, std::unordered_map<std::string, size_t>& index) {
        size_t count = members_.size() - base;
        if (count < kIndexFrom) {
            for (size_t i = base; i < members_.size(); ++i)
                if (members_[i].first == key) return i;
            return SIZE_MAX;
        }
        if (index.empty())
            for (size_t i = base; i < members_.size(); ++i) index.emplace(members_[i].first, i);
        auto it = index.find(key);
        return it == index.end() ? SIZE_MAX : it->second;
    }

    static int hexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool readHex4(unsigned& out) {
        if (end_ - p_ < 4) return false;
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            int d = hexDigit(p_[i]);
            if (d < 0) return false;
            v = v * 16 + unsigned(d);
        }
        p_ += 4;
        out = v;
        return true;
    }

    static void appendUtf8(std::string& s, unsigned cp) {
        if (cp < 0x80) {
            s += char(cp);
        } else if (cp < 0x800) {
            s += char(0xC0 | (cp >> 6));
            s += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += char(0xE0 | (cp >> 12));
            s += char(0x80 | ((cp >> 6) & 0x3F));
            s += char(0x80 | (cp & 0x3F));
        } else {
            s += char(0xF0 | (cp >> 18));
            s += char(0x80 | ((cp >> 12) & 0x3F));
            s += char(0x80 | ((cp >> 6) & 0x3F));
            s += char(0x80 | (cp & 0x3F));
        }
    }

    // Length of the well-formed UTF-8 sequence at p_, or 0.
    size_t utf8SequenceLength() const {
        auto b = [&](ptrdiff_t i) { return static_cast<unsigned char>(p_[i]); };
        ptrdiff_t left = end_ - p_;
        unsigned char c = b(0);
        if (c >= 0xC2 && c <= 0xDF) return left >= 2 && (b(1) & 0xC0) == 0x80 ? 2 : 0;
        if (c >= 0xE0 && c <= 0xEF) {
            if (left < 3 || (b(1) & 0xC0) != 0x80 || (b(2) & 0xC0) != 0x80) return 0;
            if (c == 0xE0 && b(1) < 0xA0) return 0;   // overlong
            if (c == 0xED && b(1) >= 0xA0) return 0;  // surrogate
            return 3;
        }
        if (c >= 0xF0 && c <= 0xF4) {
            if (left < 4 || (b(1) & 0xC0) != 0x80 || (b(2) & 0xC0) != 0x80 || (b(3) & 0xC0) != 0x80) return 0;
            if (c == 0xF0 && b(1) < 0x90) return 0;   // overlong
            if (c == 0xF4 && b(1) >= 0x90) return 0;  // beyond U+10FFFF
            return 4;
        }
        return 0;
    }

    bool readString(std::string& out) {
        ++p_;  // opening quote
        for (;;) {
            const char* run = p_;
            while (p_ != end_) {
                unsigned char c = static_cast<unsigned char>(*p_);
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
                ++p_;
            }
            out.append(run, size_t(p_ - run));
            if (p_ == end_) return false;
            unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                return true;
            }
            if (c < 0x20) return false;
            if (c >= 0x80) {
                size_t n = utf8SequenceLength();
                if (n == 0) return false;
                out.append(p_, n);
                p_ += n;
                continue;
            }
            // Backslash escape.
            ++p_;
            if (p_ == end_) return false;
            char e = *p_++;
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    unsigned cp;
                    if (!readHex4(cp)) return false;
                    if (cp >= 0xDC00 && cp <= 0xDFFF) return false;  // lone low surrogate
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        unsigned low;
                        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
                        p_ += 2;
                        if (!readHex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    appendUtf8(out, cp);
                    break;
                }
                default:
                    return false;
            }
        }
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    bool readNumber(Value& out) {
        const char* start = p_;
        if (*p_ == '-') ++p_;
        if (p_ == end_ || !isDigit(*p_)) return false;
        if (*p_ == '0') {
            ++p_;
        } else {
            while (p_ != end_ && isDigit(*p_)) ++p_;
        }
        bool integer = true;
        if (p_ != end_ && *p_ == '.') {
            ++p_;
            if (p_ == end_ || !isDigit(*p_)) return false;
            while (p_ != end_ && isDigit(*p_)) ++p_;
            integer = false;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !isDigit(*p_)) return false;
            while (p_ != end_ && isDigit(*p_)) ++p_;
            integer = false;
        }
        if (integer && numbersAsText_) {
            // The token is already canonical (no leading zeros); big integers keep every digit.
            if (p_ - start == 2 && start[0] == '-' && start[1] == '0')
                out = Value("0");
            else
                out = Value(std::string(start, p_));
            return true;
        }
        if (integer) {
            // As nlohmann keeps them: negative as signed, others unsigned,
            // beyond 64 bits a double.
            if (*start == '-') {
                int64_t i = 0;
                if (std::from_chars(start, p_, i).ec == std::errc()) {
                    out = i;
                    return true;
                }
            } else {
                uint64_t u = 0;
                if (std::from_chars(start, p_, u).ec == std::errc()) {
                    out = u;
                    return true;
                }
            }
        }
        double d = 0;
        auto [end, ec] = std::from_chars(start, p_, d);
        if (ec == std::errc::result_out_of_range) {
            std::string token(start, p_);
            d = std::strtod(token.c_str(), nullptr);
            if (d == HUGE_VAL || d == -HUGE_VAL) {
                if (!numbersAsText_) return false;
                // No double holds it: hand over the digits as written.
                out = Value(std::move(token));
                return true;
            }
        } else if (ec != std::errc() || end != p_) {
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

}  // namespace json_detail

std::optional<Value> parseNumbersAsText(std::string_view text) {
    Value result;
    if (!json_detail::JsonReader(text, true).read(result)) return std::nullopt;
    return result;
}

std::optional<Value> parse(std::string_view text) {
    Value result;
    if (!json_detail::JsonReader(text, false).read(result)) return std::nullopt;
    return result;
}

std::string write(const Value& v) { return v.dump(-1, ' ', false, Value::error_handler_t::replace); }

}  // namespace fnd::json
