/*
 * Checks the text helpers on UTF-8 strings: lengths and substrings counted in UTF-16 units,
 * conversion and validation, printf-style formatting, trimming and replacing. The recurring
 * concern is that a character of several bytes or two units is not cut in half.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Text.h"

using namespace fnd;

// Calls vformat without the compiler's printf check, which does not know "%@".
static std::string formatWithObjectMarker(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string s = vformat(fmt, ap);
    va_end(ap);
    return s;
}

TEST(Utf16Text, LengthsCountUtf16Units) {
    EXPECT_EQ(u16len(""), 0u);
    EXPECT_EQ(u16len("abc"), 3u);
    EXPECT_EQ(u16len("会员中心"), 4u);
    EXPECT_EQ(u16len("😀"), 2u);
    // Units add up as 1 for a, 2 for the face, 1 for 中, 2 for the thumb and 2 for its skin tone,
    // giving 8.
    EXPECT_EQ(u16len("a😀中👍🏽"), 8u);
    // The literal is split because a b right after \xFF would be read as another hex digit.
    EXPECT_EQ(u16len("a\xFF"
                     "b"),
              3u);  // a malformed byte counts as one character
}

struct U16SubstrCase {
    size_t start, length;
    std::string expected;
};

TEST(Utf16Text, SubstringsNeverSplitACharacter) {
    const std::string text = "a😀中b";  // units: a=0, 😀=1..2, 中=3, b=4
    // A character cut by either end is left out. {0, 2} ends inside the face and gives just a; {2,
    // 2} starts inside it, covers units 2 and 3, and gives 中.
    const std::vector<U16SubstrCase> cases = {
        {0, std::string::npos, text},
        {0, 1, "a"},
        {0, 2, "a"},
        {0, 3, "a😀"},
        {1, 2, "😀"},
        {2, 2, "中"},
        {2, 1, ""},
        {3, 100, "中b"},
        {5, 1, ""},
        {99, 1, ""},
        {1, std::string::npos, "😀中b"},
    };
    for (const auto& c : cases) EXPECT_EQ(u16substr(text, c.start, c.length), c.expected) << c.start << "," << c.length;
    EXPECT_EQ(u16substr("会员中心", 1, 2), "员中");
}

TEST(Utf16Text, ConversionsAndValidity) {
    const std::string text = "会员 😀 ok";
    std::u16string u16 = toU16(text);
    EXPECT_EQ(u16.size(), u16len(text));
    // Units 0 to 2 are 会, 员 and the blank, so index 3 is the first half of the face's surrogate
    // pair.
    EXPECT_EQ(u16[3], char16_t(0xD83D));
    EXPECT_EQ(fromU16(u16), text);
    // A lone surrogate has no UTF-8 form and becomes U+FFFD, the bytes EF BF BD.
    EXPECT_EQ(fromU16(u"a\xD800"
                      "b"),
              "a\xEF\xBF\xBD"
              "b");

    // The last entry is U+10FFFF, the highest code point.
    for (const char* ok : {"", "abc", "会员", "😀", "\xF4\x8F\xBF\xBF"}) EXPECT_TRUE(isValidUtf8(ok)) << ok;
    // Covers stray bytes, an overlong form, a sequence cut short, an encoded surrogate and a value
    // above U+10FFFF.
    for (const char* bad : {"\xFF", "\x80", "\xC0\xAF", "\xE4\xB8", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                            "a\xE4"
                            "b"})
        EXPECT_FALSE(isValidUtf8(bad)) << bad;
}

TEST(TextFormat, PrintfStyleWithObjectMarker) {
    EXPECT_EQ(format("%d-%s-%0.2f", 7, "x", 199.9), "7-x-199.90");
    EXPECT_EQ(formatWithObjectMarker("%@%@%@", "key", "会员", "1700000000000"), "key会员1700000000000");
    // The doubled percent is consumed as a pair, so the @ after it is plain text and takes no
    // argument.
    EXPECT_EQ(formatWithObjectMarker("100%%@ %@", "x"), "100%@ x");
    std::string longText(1000, 'z');
    EXPECT_EQ(format("<%s>", longText.c_str()), "<" + longText + ">");
}

TEST(TextHelpers, TrimAndFriends) {
    EXPECT_EQ(trim("  \n会员\t \r\n"), "会员");
    EXPECT_EQ(trim("\u3000全角\u3000"), "全角");
    EXPECT_EQ(trim(" a b "), "a b");
    EXPECT_EQ(trim(" \t\n"), "");
    EXPECT_EQ(trim(""), "");
    EXPECT_TRUE(startsWith("https://x", "https://"));
    EXPECT_FALSE(startsWith("http", "https"));
    EXPECT_TRUE(endsWith("list.action", ".action"));
    EXPECT_FALSE(endsWith("a", "ab"));
    // The replacement contains the searched text, so the scan must go on after what it inserted or
    // it would not end.
    EXPECT_EQ(replaceAll("a-b-c", "-", "--"), "a--b--c");
    // An empty search text matches nothing and leaves the input as it is.
    EXPECT_EQ(replaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(replaceAll("会员会员", "员", "x"), "会x会x");
    EXPECT_EQ(toLower("ABC会Def"), "abc会def");
}
