/*
 * Checks string helpers for phone numbers, identity-card numbers, dates and text lengths against
 * fixed inputs. Larger sets run from a table, and a failing row is named by its reason or text.
 * The identity-card birthday test depends on the order of its lines, because one helper there
 * takes no argument and answers from what an earlier call left behind.
 */
#include <gtest/gtest.h>

#include "core/StringValidation.h"

TEST(StringValidationPhone, MobilePatterns) {
    EXPECT_TRUE(checkPhoneNumberValid(std::string("13412345678")));
    EXPECT_TRUE(checkPhoneNumberValid(std::string("17712345678")));
    EXPECT_FALSE(checkPhoneNumberValid(std::string("14012345678")));
    EXPECT_FALSE(checkPhoneNumberValid(std::string("134123456789")));
    EXPECT_FALSE(checkPhoneNumberValid(std::string("+8613412345678")));
    EXPECT_FALSE(checkPhoneNumberValid(std::nullopt));
}

TEST(StringValidationPhone, FilterToMobile) {
    EXPECT_EQ(filterInvalidStringToMobile("+86 134-1234-5678"), "13412345678");
    // Filtering drops separators but checks no length: these twelve digits come out whole, and
    // checkPhoneNumberValid refuses the same string above.
    EXPECT_EQ(filterInvalidStringToMobile("134 1234 5678 9"), "134123456789");
    EXPECT_EQ(filterInvalidStringToMobile("0086 134 1234 5678"), "008613412345678");
    EXPECT_EQ(filterInvalidStringToMobile("无"), "");
}

TEST(StringValidationIDCard, ValidAndInvalidNumbers) {
    struct Row {
        const char* number;
        bool valid;
        const char* why;
    };
    const Row rows[] = {
        {"11010519491231002X", true, "check character X"},
        {"11010519491231002x", true, "lower-case x is upper-cased"},
        {" 440304199001011233\n", true, "blanks and line breaks trimmed"},
        {"110105194912310021", false, "wrong check character"},
        {"110105800201123", true, "15 characters, born 1980-02-01"},
        {"440304199002301232", false, "30 February"},
        {"440304199013011230", false, "month 13"},
        {"440304200002291236", true, "29 February of a leap year"},
        {"440304199902291236", false, "29 February of 1999"},
        {"44030419000229123X", false, "1900 was not a leap year"},
        {"990304199001011230", false, "no province 99"},
        {"4403041990A101123X", false, "letter in the body"},
        {"44030419900101123", false, "17 characters"},
        {"", false, "empty"},
        {"４４０３０４１９９００１０１１２３３", false, "full-width digits"},
    };
    for (const auto& row : rows) EXPECT_EQ(validateIDCardNumber(row.number), row.valid) << row.why;
}

TEST(StringValidationIDCard, BirthdayAndNormalisedBody) {
    EXPECT_EQ(getBirthdayForIDCard("110105800201123"), std::optional<std::string>("1980-02-01"));
    // With no argument, this reports the body left by the call just before: 110105, then 19,
    // 800201 and 123. The weighted sum of those digits is 145, and 145 mod 11 is 2, which stands
    // for X. Keep it ahead of the next getBirthdayForIDCard call.
    EXPECT_EQ(normalisedIDCardBody(), "11010519800201123X");
    EXPECT_EQ(getBirthdayForIDCard("11010519491231002x"), std::optional<std::string>("1949-12-31"));
    EXPECT_EQ(getBirthdayForIDCard("110105194912310021"), std::nullopt);
    EXPECT_EQ(provinceNameForIDCardCode("15"), std::optional<std::string>("内蒙古"));
}

TEST(StringValidationIDCard, DatePattern) {
    EXPECT_TRUE(isDate("2000-02-29"));
    EXPECT_TRUE(isDate("2016/5/1"));
    EXPECT_TRUE(isDate("2016-05-10 14:20:31"));
    EXPECT_FALSE(isDate("2100-02-29"));
    EXPECT_FALSE(isDate("2016-04-31"));
    EXPECT_FALSE(isDate("2016-00-10"));
}

TEST(StringValidationCount, WordAndUnicharCounts) {
    struct Row {
        const char* text;
        int words;
        int units;
    };
    // A Chinese character is two units and a narrow one is one, so 中文abc gives 4 + 3 = 7. For
    // words, narrow characters count in pairs, rounded up: abc adds 2 to the two Chinese
    // characters, making 4. Blanks alone make no word.
    const Row rows[] = {
        {"中文abc", 4, 7}, {"   ", 0, 3}, {"", 0, 0}, {"a", 1, 1}, {"中 文", 3, 5},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(calculateCountWord(row.text), row.words) << row.text;
        EXPECT_EQ(calculateUnicharCount(row.text), row.units) << row.text;
    }
}
