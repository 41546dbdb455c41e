#include <limits>
#include <optional>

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

TEST(MoneyValueTest, RoundsToWholeYuanAsTheFormatDoes) {
    struct Case {
        const char* text;
        int64_t units;
    } cases[] = {
        {"199.6", 200}, {"99.4", 99}, {"198.5", 198}, {"199.5", 200}, {"0.5", 0},
        {"0.51", 1},    {"-1.5", -2}, {"-2.5", -2},   {"2.49", 2},    {"0", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Money::leading(c.text).roundedUnits(), c.units) << c.text;
}

}  // namespace

namespace {

// A server's figure is read exactly or not at all: what cannot be shown to the cent is refused.
TEST(MoneyValueTest, ReadsAServersFigureOnlyWhenItIsExact) {
    struct Case {
        const char* text;
        std::optional<int64_t> cents;
    } cases[] = {
        {"59.9", 5990},
        {" 6399.00 ", 639900},
        {"-0.30", -30},
        {"12", 1200},
        {"12.500000", 1250},
        {"0", 0},
        {"9999999999999.99", 999999999999999},
        {"10000000000000.00", std::nullopt},  // fourteen whole digits
        {"18446744073708.14", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"12.345", std::nullopt},
        {"abc25.00元x", std::nullopt},
        {"25.00元", std::nullopt},
        {"1e3", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"12.", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const auto& c : cases) {
        auto m = Money::fromServer(c.text);
        EXPECT_EQ(m ? std::optional<int64_t>(m->cents()) : std::nullopt, c.cents) << c.text;
    }
    // A figure too long to be money is not cut to its first digits where a leading amount is read.
    EXPECT_EQ(Money::leading("18446744073708.14").cents(), 0);
}

// Sums and products past the range of cents are reported, and the operators stop at the range's
// ends rather than wrapping into a figure of the other sign.
TEST(MoneyValueTest, ArithmeticPastTheRangeIsCheckedNeverWrapped) {
    const int64_t most = std::numeric_limits<int64_t>::max();
    const Money price = Money::fromCents(139900);
    EXPECT_FALSE(price.times(most));
    EXPECT_FALSE(price.times(std::numeric_limits<int64_t>::min()));
    EXPECT_EQ(price.times(3)->text(), "4197.00");
    EXPECT_FALSE(Money::fromCents(most).plus(Money::fromCents(1)));
    EXPECT_FALSE(Money::fromCents(std::numeric_limits<int64_t>::min()).minus(Money::fromCents(1)));
    EXPECT_EQ(Money::fromCents(5).minus(Money::fromCents(7))->cents(), -2);

    EXPECT_EQ((price * most).cents(), most);
    EXPECT_EQ((price * -most).cents(), std::numeric_limits<int64_t>::min());
    Money sum = Money::fromCents(most - 1);
    sum += Money::fromCents(100);
    EXPECT_EQ(sum.cents(), most);
    sum = Money::fromCents(-most);
    sum -= Money::fromCents(100);
    EXPECT_EQ(sum.cents(), std::numeric_limits<int64_t>::min());
}

}  // namespace
