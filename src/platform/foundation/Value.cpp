/*
 * Reads numbers, truth values and texts leniently, from plain text or from a member of a JSON
 * dictionary. The numeric dictionary readers find the member with child, pass a text to the
 * plain-text reader of the same type, and convert other kinds through value_detail. A missing
 * member or one of an unsuitable kind gives 0, false or nothing instead of an error, and integers
 * out of range are clamped. No state is kept between calls, so they need no order.
 */
#include "platform/foundation/Value.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace fnd {
namespace value_detail {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Leading blanks, an optional sign and the leading digits, saturated at the
// 64-bit limits the way the platform's readers clamp.
int64_t readLeadingInteger(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && isBlank(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    // Accumulate as a negative number so INT64_MIN fits.
    int64_t acc = 0;
    bool overflow = false;
    constexpr int64_t minValue = std::numeric_limits<int64_t>::min();
    for (; i < s.size() && isDigit(s[i]); ++i) {
        int digit = s[i] - '0';
        if (overflow) continue;
        // Tests before multiplying, because signed overflow is undefined. Division truncates
        // towards zero, which makes the limit exact: with acc at -922337203685477580, a digit 8
        // passes and lands on INT64_MIN, while a digit 9 gives the limit -922337203685477579 and
        // counts as overflow.
        if (acc < (minValue + digit) / 10) {
            overflow = true;
            continue;
        }
        acc = acc * 10 - digit;
    }
    if (overflow) return negative ? minValue : std::numeric_limits<int64_t>::max();
    // INT64_MIN has no positive counterpart, so "9223372036854775808" without a minus must be
    // clamped here; negating it would overflow.
    if (!negative) return acc == minValue ? std::numeric_limits<int64_t>::max() : -acc;
    return acc;
}

double numberAsDouble(const Value& v) {
    // is_number_integer is also true for unsigned values, so the signedness is checked before
    // choosing the type to read.
    if (v.is_number_integer()) return v.is_number_unsigned() ? double(v.get<uint64_t>()) : double(v.get<int64_t>());
    if (v.is_number_float()) return v.get<double>();
    if (v.is_boolean()) return v.get<bool>() ? 1.0 : 0.0;
    return 0.0;
}

int64_t numberAsInteger(const Value& v) {
    // Must come before the is_number_integer test, which accepts unsigned values too and would
    // read one above INT64_MAX as negative.
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        return u > uint64_t(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max() : int64_t(u);
    }
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number_float()) {
        double d = v.get<double>();
        // NaN fails both range comparisons below, and converting it to an integer is undefined.
        if (std::isnan(d)) return 0;
        // The literal is 2^63, since INT64_MAX itself has no exact double. With >= here, the final
        // cast sees only values that fit; it drops the fraction, so -2.7 becomes -2.
        if (d >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
        if (d <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
        return int64_t(d);
    }
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    return 0;
}

}  // namespace value_detail

int64_t longLongValue(std::string_view s) { return value_detail::readLeadingInteger(s); }

int intValue(std::string_view s) {
    int64_t v = value_detail::readLeadingInteger(s);
    // Clamps instead of cutting off high bits: "3000000000" gives 2147483647.
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return int(v);
}

double doubleValue(std::string_view s) {
    using value_detail::isDigit;
    size_t i = 0;
    while (i < s.size() && value_detail::isBlank(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    // The number starts after the sign because from_chars rejects a leading plus; the sign is put
    // back at the return, so "-0" keeps its negative zero.
    size_t start = i;
    size_t intDigits = 0, fracDigits = 0;
    bool nonZeroInteger = false;
    while (i < s.size() && isDigit(s[i])) {
        nonZeroInteger |= s[i] != '0';
        ++i;
        ++intDigits;
    }
    if (i < s.size() && s[i] == '.') {
        size_t j = i + 1;
        while (j < s.size() && isDigit(s[j])) ++j;
        fracDigits = j - i - 1;
        // A point counts only with a digit on at least one side, so "5." and ".5" are read but "."
        // is not.
        if (intDigits > 0 || fracDigits > 0) i = j;
    }
    if (intDigits == 0 && fracDigits == 0) return 0.0;
    bool negativeExponent = false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        bool expNegative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) expNegative = s[j++] == '-';
        // The exponent is taken only when a digit follows, so "2e" and "2e+" both read as 2.
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j])) ++j;
            negativeExponent = expNegative;
            i = j;
        }
    }
    // Only the span scanned above reaches from_chars, which keeps out words it would accept, such
    // as "inf" and "nan"; "0x10" reads as 0.
    std::string_view number = s.substr(start, i - start);
    double value = 0.0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Too large gives infinity, too small gives zero, as strtod does.
        value = (nonZeroInteger && !negativeExponent) ? HUGE_VAL : 0.0;
    } else if (ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

bool boolValue(std::string_view s) {
    // The platform's rule: skip blanks, a sign and leading zeros, then Y/y/T/t
    // or a digit 1-9 means true; anything else is false.
    size_t i = 0;
    while (i < s.size() && value_detail::isBlank(s[i])) ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    while (i < s.size() && s[i] == '0') ++i;
    // Text made up only of blanks, a sign and zeros ends here; "-007" goes on to the 7 and is
    // true, while "0.5" stops at the point and is false.
    if (i >= s.size()) return false;
    char c = s[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

const Value* child(const Value& dict, std::string_view key) {
    if (!dict.is_object()) return nullptr;
    auto it = dict.find(key);
    // The pointer refers into dict, so it holds only while dict lives and is not changed. A member
    // that is present but null gives a pointer to that null, not nullptr.
    return it == dict.end() ? nullptr : &*it;
}

std::optional<std::string> stringOrNothing(const Value& dict, std::string_view key) {
    const Value* v = child(dict, key);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

std::string stringValue(const Value& dict, std::string_view key) {
    const Value* v = child(dict, key);
    if (!v || !v->is_string()) return {};
    return v->get<std::string>();
}

int64_t longLongValue(const Value& dict, std::string_view key) {
    const Value* v = child(dict, key);
    if (!v) return 0;
    // Borrows the text by reference, so no copy is made just to read its digits.
    if (v->is_string()) return longLongValue(v->get_ref<const std::string&>());
    return value_detail::numberAsInteger(*v);
}

int intValue(const Value& dict, std::string_view key) {
    const Value* v = child(dict, key);
    if (!v) return 0;
    if (v->is_string()) return intValue(v->get_ref<const std::string&>());
    int64_t n = value_detail::numberAsInteger(*v);
    // numberAsInteger clamps to 64 bits only, so the narrower range is enforced here.
    if (n > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (n < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return int(n);
}

double doubleValue(const Value& dict, std::string_view key) {
    const Value* v = child(dict, key);
    if (!v) return 0.0;
    if (v->is_string()) return doubleValue(v->get_ref<const std::string&>());
    return value_detail::numberAsDouble(*v);
}

bool boolValue(const Value& dict, std::string_view key) {
    const Value* v = child(dict, key);
    if (!v) return false;
    if (v->is_string()) return boolValue(v->get_ref<const std::string&>());
    if (v->is_boolean()) return v->get<bool>();
    // A JSON number 0.5 is true here, unlike the text "0.5", which boolValue reads as false.
    return value_detail::numberAsDouble(*v) != 0.0;
}

bool isDictionary(const Value* v) { return v && v->is_object(); }
bool isArray(const Value* v) { return v && v->is_array(); }

bool hasLength(const std::optional<std::string>& s) { return s && !s->empty(); }

}  // namespace fnd
