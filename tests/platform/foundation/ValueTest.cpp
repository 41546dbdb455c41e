/*
 * Checks lenient reading of numbers and booleans from text, and the helpers that read typed fields
 * from a parsed dictionary. The text rules come first because the dictionary helpers give the same
 * kind of answer for fields that hold texts. Input that does not fit yields zero, false, an empty
 * string or nothing, so callers need no error path.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/foundation/Value.h"

using namespace fnd;

// One text with the results of the three readers, which can differ: the integer ones stop at a dot
// or exponent and have different limits.
struct LenientNumberCase {
    std::string text;
    int asInt;
    int64_t asLongLong;
    double asDouble;
};

TEST(LenientNumbers, LeadingBlanksSignAndDigitsElseZero) {
    constexpr int64_t llMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t llMin = std::numeric_limits<int64_t>::min();
    constexpr int iMax = std::numeric_limits<int>::max();
    constexpr int iMin = std::numeric_limits<int>::min();
    // Reading skips blanks, takes one sign and stops at the first character that does not fit.
    // "1.5e3" is thus 1 as an integer but 1500 as a double, and "0x1A" is 0. Integers out of range
    // are held at the nearest limit: 3000000000 becomes the int maximum but fits in 64 bits.
    const std::vector<LenientNumberCase> cases = {
        {"42", 42, 42, 42},
        {"  42abc", 42, 42, 42},
        {" \t\n-17", -17, -17, -17},
        {"+8", 8, 8, 8},
        {"abc", 0, 0, 0},
        {"", 0, 0, 0},
        {"  -", 0, 0, 0},
        {"- 5", 0, 0, 0},
        {"12.9", 12, 12, 12.9},
        {"199.90元", 199, 199, 199.9},
        {"-0.5", 0, 0, -0.5},
        {".5", 0, 0, 0.5},
        {"5.", 5, 5, 5},
        {".", 0, 0, 0},
        {"1.5e3", 1, 1, 1500},
        {"2E-2x", 2, 2, 0.02},
        {"7e", 7, 7, 7},
        {"7e+", 7, 7, 7},
        {"0x1A", 0, 0, 0},
        {"3000000000", iMax, 3000000000LL, 3e9},
        {"-3000000000", iMin, -3000000000LL, -3e9},
        {"9223372036854775807", iMax, llMax, 9223372036854775807.0},
        {"-9223372036854775808", iMin, llMin, -9223372036854775808.0},
        {"99999999999999999999", iMax, llMax, 1e20},
        {"-99999999999999999999", iMin, llMin, -1e20},
        {"1e-400", 1, 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(intValue(c.text), c.asInt) << c.text;
        EXPECT_EQ(longLongValue(c.text), c.asLongLong) << c.text;
        EXPECT_DOUBLE_EQ(doubleValue(c.text), c.asDouble) << c.text;
    }
    // Doubles have no such limit and overflow to infinity, whether through the exponent or through
    // sheer length. Values too small to represent become 0.
    EXPECT_TRUE(std::isinf(doubleValue("1e400")));
    EXPECT_TRUE(std::isinf(doubleValue(std::string(400, '9'))));
    EXPECT_EQ(doubleValue("0." + std::string(400, '0') + "1"), 0.0);
}

TEST(LenientNumbers, BoolValueFollowsThePlatformRule) {
    // After blanks, a sign and leading zeros, the next character decides: y, t or a digit from 1
    // to 9 means true. So "001" and "-1" are true.
    for (const char* yes :
         {"YES", "yes", "Yes", "true", "True", "TRUE", "y", "t", "T", "1", "9", "  YES", "-1", "001", "+7"})
        EXPECT_TRUE(boolValue(yes)) << yes;
    // "0.5" is false because a dot, not a digit, follows the zero, even though the number is not
    // zero.
    for (const char* no : {"NO", "no", "false", "n", "0", "", "  ", "0.5", "000", "abc", "-"})
        EXPECT_FALSE(boolValue(no)) << no;
}

TEST(DictionaryHelpers, ReadTextsNumbersAndChildren) {
    auto d = json::parse(
        R"({"status":"200","code":7,"ratio":"0.5","flag":"YES","on":true,"s":"x","n":null,"arr":[1],"obj":{},"f":2.75})");
    ASSERT_TRUE(d);
    EXPECT_EQ(stringOrNothing(*d, "s"), "x");
    EXPECT_EQ(stringOrNothing(*d, "missing"), std::nullopt);
    // Numbers are not turned into text here: a field that holds 7 counts as having no string.
    EXPECT_EQ(stringOrNothing(*d, "code"), std::nullopt);
    EXPECT_EQ(stringOrNothing(*d, "n"), std::nullopt);
    EXPECT_EQ(stringValue(*d, "s"), "x");
    // stringValue folds null and absent fields into an empty string, where stringOrNothing keeps
    // them apart from a real text.
    EXPECT_EQ(stringValue(*d, "n"), "");
    EXPECT_EQ(stringValue(*d, "missing"), "");
    EXPECT_EQ(longLongValue(*d, "status"), 200);
    EXPECT_EQ(intValue(*d, "code"), 7);
    EXPECT_EQ(intValue(*d, "f"), 2);
    EXPECT_EQ(intValue(*d, "on"), 1);
    EXPECT_EQ(intValue(*d, "s"), 0);
    EXPECT_EQ(intValue(*d, "arr"), 0);
    EXPECT_DOUBLE_EQ(doubleValue(*d, "ratio"), 0.5);
    EXPECT_DOUBLE_EQ(doubleValue(*d, "f"), 2.75);
    EXPECT_TRUE(boolValue(*d, "flag"));
    EXPECT_TRUE(boolValue(*d, "on"));
    EXPECT_TRUE(boolValue(*d, "code"));
    EXPECT_FALSE(boolValue(*d, "missing"));
    EXPECT_TRUE(isArray(child(*d, "arr")));
    EXPECT_TRUE(isDictionary(child(*d, "obj")));
    EXPECT_FALSE(isDictionary(child(*d, "arr")));
    // An absent child is a null pointer, which the type checks accept, so the two can be chained
    // without a test in between.
    EXPECT_EQ(child(*d, "missing"), nullptr);
    EXPECT_FALSE(isArray(nullptr));

    const Value list = Value::array({1, 2});
    // A list has no named children: "0" is taken as a key, not as an index.
    EXPECT_EQ(child(list, "0"), nullptr);
    EXPECT_EQ(stringOrNothing(list, "0"), std::nullopt);
    EXPECT_EQ(longLongValue(Value("12"), "x"), 0);
}

TEST(DictionaryHelpers, HasLength) {
    EXPECT_FALSE(hasLength(std::nullopt));
    EXPECT_FALSE(hasLength(std::string()));
    EXPECT_TRUE(hasLength(std::string("会")));
}
