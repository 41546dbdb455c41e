/*
 * Follows a Chinese name from single characters to a sorted, sectioned list. The table gives a
 * code point its readings and first letter, the converters turn whole strings into pinyin, and
 * ChineseString uses letter keys to order names and group them under headings. The helpers only
 * prepare input, and the tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "core/ChineseString.h"
#include "core/PinYin.h"

namespace {

// The list functions take optional names, since a name may be missing. This helper wraps only
// present ones, so the test with a missing name writes its list out.
std::vector<std::optional<std::string>> pinYinNames(std::initializer_list<const char*> names) {
    std::vector<std::optional<std::string>> out;
    for (const char* n : names) out.emplace_back(n);
    return out;
}

// Joins 4 bits of the first byte with 6 bits of each of the next two: E4 B8 AD becomes 0x4E2D. It
// reads three bytes without looking at the length, so pass only characters that take three bytes
// in UTF-8.
char32_t pinYinCp(const char* utf8) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    return (char32_t(p[0] & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | char32_t(p[2] & 0x3F);
}

}  // namespace

TEST(PinYinTable, TellingCommonReadings) {
    struct Row {
        const char* ch;
        std::vector<const char*> readings;
    };
    // The order inside a row counts, because commonReading is asked by index. It is not the order
    // of allReadings: the character that gives "zhao", "chao" here gives "chao|zhao" there.
    const Row rows[] = {
        {"单", {"dan", "shan", "chan"}}, {"行", {"hang", "xing"}},
        {"长", {"chang", "zhang"}},      {"重", {"zhong", "chong"}},
        {"朝", {"zhao", "chao"}},        {"曾", {"zeng", "ceng"}},
        {"不", {"bu", "fou"}},           {"乐", {"le", "yue"}},
        {"查", {"cha", "zha"}},          {"区", {"qu", "ou"}},
        {"仇", {"chou", "qiu"}},         {"翟", {"di", "zhai"}},
    };
    for (const auto& row : rows) {
        char32_t cp = pinYinCp(row.ch);
        // A wrong count ends the test here, before the loop asks for a reading at an index the
        // table may not have.
        ASSERT_EQ(PinYin::readingCount(cp), static_cast<int>(row.readings.size())) << row.ch;
        for (size_t i = 0; i < row.readings.size(); ++i)
            EXPECT_EQ(PinYin::commonReading(cp, static_cast<int>(i)), row.readings[i]) << row.ch;
    }
    EXPECT_EQ(PinYin::allReadings(pinYinCp("中")), "zhong");
    EXPECT_EQ(PinYin::allReadings(pinYinCp("朝")), "chao|zhao");
    EXPECT_NE(PinYin::allReadings(pinYinCp("重")).find("chong|"), std::string_view::npos);
}

TEST(PinYinTable, TellingFirstLetters) {
    // The first letter does not follow the first common reading: the character listed above as
    // "zhong", "chong" gives 'c', and the one listed as "hang", "xing" gives 'x'.
    const std::pair<const char*, char> rows[] = {{"一", 'y'}, {"中", 'z'}, {"单", 'd'}, {"曾", 'c'},
                                                 {"长", 'c'}, {"重", 'c'}, {"行", 'x'}, {"深", 's'},
                                                 {"圳", 'z'}, {"厦", 's'}, {"门", 'm'}};
    for (auto [ch, letter] : rows) EXPECT_EQ(PinYin::firstLetter(pinYinCp(ch)), letter) << ch;
    // No pinyin syllable begins with i, u or v, so one of these letters anywhere in the range
    // would mean a damaged table entry.
    for (char32_t cp = 0x4E00; cp <= 0x9FA5; ++cp) {
        char c = PinYin::firstLetter(cp);
        ASSERT_TRUE(c != 'i' && c != 'u' && c != 'v') << std::hex << static_cast<unsigned>(cp);
    }
}

TEST(PinYinQuickConvert, NamesAndIndexLetters) {
    struct Row {
        const char* name;
        const char* pinyin;
        const char* index;
    };
    // Each syllable is followed by a space, Latin text is copied without one, and a digit next to
    // a syllable is set apart, as in "7 tian ". Names that start with a digit go under "#", and an
    // empty name becomes "#" itself.
    const Row rows[] = {
        {"北京", "bei jing ", "B"},  {"重庆", "zhong qing ", "Z"},
        {"深圳", "shen zhen ", "S"}, {"abc", "abc", "A"},
        {"3D", "3D", "#"},           {"", "#", "#"},
        {"7天", "7 tian ", "#"},
    };
    for (const auto& row : rows) {
        auto info = PinYin::quickConvert(row.name);
        EXPECT_EQ(info->pinyinLong, row.pinyin) << row.name;
        EXPECT_EQ(info->pinyinIndex, row.index) << row.name;
    }
    // A name whose UTF-8 form does not fit the 64-byte buffer is taken as empty.
    auto longName = PinYin::quickConvert(std::string(64, 'a'));
    // Unlike the empty name above, whose long form is "#", an overlong name has an empty long
    // form; only the index letter is the same.
    EXPECT_EQ(longName->pinyinLong, "");
    EXPECT_EQ(longName->pinyinIndex, "#");
}

TEST(PinYinConverters, GeneralConverterAndFullWidth) {
    std::string out;
    // The four flags follow the order in the function's name: first letter only, several readings,
    // added blanks, full-width conversion.
    PinYin::utf8_to_pinyinOutBufFirst_letter_onlyPolyphone_supportAdd_blankConvert_double_charOverage_buff(
        "重", out, false, true, false, false, nullptr);
    EXPECT_EQ(out.rfind("chong|", 0), 0u);
    out.clear();
    PinYin::utf8_to_pinyinOutBufFirst_letter_onlyPolyphone_supportAdd_blankConvert_double_charOverage_buff(
        "朝", out, true, true, false, false, nullptr);
    EXPECT_EQ(out, "c|z");
    out.clear();
    // Without support for several readings, the first entry of allReadings is used, here "chao",
    // and not the first common reading "zhao".
    PinYin::utf8_to_pinyinOutBufFirst_letter_onlyPolyphone_supportAdd_blankConvert_double_charOverage_buff(
        "朝", out, false, false, false, false, nullptr);
    EXPECT_EQ(out, "chao");
    out.clear();
    // With full-width conversion on, wide letters, the wide digit and the ideographic space U+3000
    // become plain ASCII.
    PinYin::utf8_to_pinyinOutBufAdd_blankConvert_double_charOverage_buff("ＡＢ\u3000１", out, false, true, nullptr);
    EXPECT_EQ(out, "AB 1");
    // A sequence cut by the end goes to the overflow buffer.
    out.clear();
    std::string overflow;
    // The two last bytes begin a character of three. They are handed back whole, so a caller
    // working in pieces can put them before the next piece.
    EXPECT_FALSE(PinYin::utf8_to_pinyinOutBufAdd_blankConvert_double_charOverage_buff("a\xE4\xB8", out, false, false,
                                                                                      &overflow));
    EXPECT_EQ(out, "a");
    EXPECT_EQ(overflow, "\xE4\xB8");
}

TEST(PinYinConverters, Utf8CheckLooksAtTwentyBytes) {
    EXPECT_TRUE(PinYin::is_utf8_string(""));
    EXPECT_TRUE(PinYin::is_utf8_string("北京abc"));
    EXPECT_FALSE(PinYin::is_utf8_string("ab\x80"));
    // The bad byte is the twenty-first, just past the part that is looked at.
    EXPECT_TRUE(PinYin::is_utf8_string((std::string(20, 'a') + "\xFF").c_str()));
    EXPECT_TRUE(PinYin::is_utf8_string("abc\xE4\xB8"));  // cut by the end
}

TEST(ChineseStringSort, KeysOrderAndSections) {
    auto sorted = ChineseString::ReturnSortChineseArrar(pinYinNames({"上海", "北京", "深圳", "成都"}));
    ASSERT_EQ(sorted.size(), 4u);
    std::vector<std::pair<std::string, std::string>> got;
    for (auto& s : sorted) got.emplace_back(s->string, s->pinYin);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{
                       {"北京", "BJ"}, {"成都", "CD"}, {"上海", "SH"}, {"深圳", "SZ"}}));
    EXPECT_EQ(ChineseString::IndexArray(pinYinNames({"上海", "北京", "深圳", "成都"})),
              (std::vector<std::string>{"B", "C", "S"}));
    // These groups run parallel to the headings above: the group at index 2, with two names,
    // belongs to "S".
    EXPECT_EQ(ChineseString::LetterSortArray(pinYinNames({"上海", "北京", "深圳", "成都"})),
              (std::vector<std::vector<std::string>>{{"北京"}, {"成都"}, {"上海", "深圳"}}));
}

TEST(ChineseStringSort, CleaningLatinDigitsAndEmpty) {
    auto sorted = ChineseString::ReturnSortChineseArrar(
        {std::string(" （北京) "), std::string("apple"), std::string("7天"), std::nullopt, std::string("zoo bar")});
    std::vector<std::pair<std::string, std::string>> got;
    for (auto& s : sorted) got.emplace_back(s->string, s->pinYin);
    // Brackets and spaces are removed before sorting, and a missing name becomes an empty one that
    // sorts first. A leading digit turns into "#", which sorts ahead of the letters, and a Latin
    // name is keyed by its own text with a capital first letter.
    EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{
                       {"", ""}, {"7天", "#T"}, {"apple", "Apple"}, {"北京", "BJ"}, {"zoobar", "Zoobar"}}));
    EXPECT_EQ(ChineseString::IndexArray({std::nullopt, std::string("北京")}), (std::vector<std::string>{"", "B"}));
    EXPECT_EQ(ChineseString::RemoveSpecialCharacter("《a》b（c）d——e€"), "abcde");
}
