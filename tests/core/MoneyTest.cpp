#include <gtest/gtest.h>

#include "core/Money.h"

namespace {

TEST(MoneyValueTest, ReadsTheLeadingAmountOfATextToTheCent) {
    struct Case {
        const char* text;
        int64_t cents;
    } cases[] = {
        {"59.9", 5990}, {"59.90", 5990},  {"  12.5元", 1250}, {"-0.5", -50},      {"+3", 300},         {".5", 50},
        {"12.", 1200},  {"12.345", 1235}, {"0.995", 100},     {"-12.345", -1235}, {"abc", 0},          {"", 0},
        {".", 0},       {"-", 0},         {"007.07", 707},    {"1e3", 100},       {"6399.00", 639900},
    };
    for (const auto& c : cases) EXPECT_EQ(Money::leading(c.text).cents(), c.cents) << c.text;
    EXPECT_EQ(Money::leading(std::optional<std::string>()).cents(), 0);
}

TEST(MoneyValueTest, ParsesOnlyAWholeAmount) {
    EXPECT_EQ(Money::parse(" 59.90 ")->cents(), 5990);
    EXPECT_FALSE(Money::parse("59.9x"));
    EXPECT_FALSE(Money::parse(""));
    EXPECT_FALSE(Money::parse("."));
}

TEST(MoneyValueTest, MultipliesAndSumsExactly) {
    EXPECT_EQ((Money::leading("99.5") * 2).text(), "199.00");
    EXPECT_EQ((Money::leading("59.9") * 3).text(), "179.70");
    // Ten dimes are a yuan; in floating point they are not.
    Money sum;
    for (int i = 0; i < 10; ++i) sum += Money::leading("0.1");
    EXPECT_EQ(sum, Money::fromCents(100));
    EXPECT_EQ(Money::fromCents(-5).text(), "-0.05");
    EXPECT_EQ(Money::leading("188.5").wholeUnits(), 188);
}

}  // namespace
