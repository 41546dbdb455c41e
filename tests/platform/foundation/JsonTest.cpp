/*
 * Pins down how JSON text is read by two readers and written by one writer.
 * json::parseNumbersAsText turns each number into a string with its decimal text, json::parse
 * leaves numbers as numbers, and both give an empty result for invalid text. The tables of replies
 * are read and then written back, so their expected column depends on reader and writer together;
 * the writer leaves real numbers unquoted, so quotes around a number there come from the reader.
 * Other tests cover malformed text, nesting depth, size and the exact form of decimals.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>

#include "platform/foundation/Value.h"

using namespace fnd;

struct JsonReplyCase {
    std::string reply;
    std::string expected;  // the value as the writer gives it back
};

TEST(JsonReading, EveryNumberArrivesAsItsDecimalText) {
    const std::vector<JsonReplyCase> cases = {
        {R"({"status":200,"msg":"ok"})", R"({"status":"200","msg":"ok"})"},
        {"[-5,0,-0,7]", R"(["-5","0","0","7"])"},
        {"[9223372036854775807,-9223372036854775808,18446744073709551616123]",
         R"(["9223372036854775807","-9223372036854775808","18446744073709551616123"])"},
        {R"({"price":12.50})", R"({"price":"12.5"})"},
        {"[1.0,199.90,0.1,-0.0,1e3,2.5E-3,-1.5e+2,1E21,123456789.123456789]",
         R"(["1","199.9","0.1","-0","1000","0.0025","-150","1e+21","123456789.12345679"])"},
        {"[1e400,-1e400,1e-400]", R"(["1e400","-1e400","0"])"},
        {R"({"a":{"b":[1,{"c":[]}],"d":{}},"e":null,"f":true,"g":false})",
         R"({"a":{"b":["1",{"c":[]}],"d":{}},"e":null,"f":true,"g":false})"},
        {R"({"z":1,"a":2,"m":[3]})", R"({"z":"1","a":"2","m":["3"]})"},
        {R"({"a":1,"b":2,"a":3})", R"({"a":"3","b":"2"})"},
        {R"("\"\\\/\b\f\n\r\t\u0041\u4e2D\ud83d\ude00")", R"("\"\\/\b\f\n\r\tA中😀")"},
        {" \n\t{ \"a\" : [ 1 , 2 ] ,\r\"b\":\"会员\" } \n", R"({"a":["1","2"],"b":"会员"})"},
        {"\xEF\xBB\xBF[1]", R"(["1"])"},
        {R"("text")", R"("text")"},
        {"3", R"("3")"},
        {"null", "null"},
        {"false\n\n  ", "false"},
        {" true\t", "true"},
        {"\"a\" \r\n", R"("a")"},
        {"7 \n", R"("7")"},
        {R"(["\u0000"])", R"(["\u0000"])"},
        {R"({"a\"b":"x\\y","\u4e2d":"t","k":"a\/b","会员":"会员","e":""})",
         R"({"a\"b":"x\\y","中":"t","k":"a/b","会员":"会员","e":""})"},
        {R"({"\u0061":1,"a":2,"b":{"a":3},"a\u0062":4,"ab":5})", R"({"a":"2","b":{"a":"3"},"ab":"5"})"},
    };
    for (const auto& c : cases) {
        auto v = json::parseNumbersAsText(c.reply);
        // Stops the test here on an empty result, which the next line would otherwise dereference.
        ASSERT_TRUE(v) << c.reply;
        EXPECT_EQ(json::write(*v), c.expected) << c.reply;
    }
}

TEST(JsonReading, LargeObjectsKeepOrderAndLastValueOfRepeatedKeys) {
    std::string text = "{";
    // Writes k39 with 0 down to k0 with 39, so the keys run against sorted order and k5 holds 34
    // at first.
    for (int i = 0; i < 40; ++i) text += "\"k" + std::to_string(39 - i) + "\":" + std::to_string(i) + ",";
    text += "\"k5\":\"again\",\"k39\":true}";
    auto v = json::parseNumbersAsText(text);
    ASSERT_TRUE(v);
    // The text has 42 members, but the two repeats replace values instead of adding entries. k39
    // therefore stays in front although its value now comes from the very end, and true stays a
    // boolean because only numbers become text.
    ASSERT_EQ(v->size(), 40u);
    EXPECT_EQ(v->begin().key(), "k39");
    EXPECT_EQ((*v)["k39"], true);
    EXPECT_EQ((*v)["k5"], "again");
    EXPECT_EQ((*v)["k0"], "39");
}

TEST(JsonReading, InvalidTextGivesNothingWithBothReaders) {
    // The escape rows hold surrogate halves that stand alone or are paired with an ordinary
    // character. Among the byte rows, C0 AF is an overlong spelling of a slash and ED A0 80 is an
    // encoded surrogate, both forbidden in UTF-8. The last entry passes its length because a
    // string built from the bare literal would end at the NUL and leave the valid text [1].
    const std::vector<std::string> invalid = {"",
                                              " ",
                                              "{",
                                              "}",
                                              "[1,]",
                                              R"({"a":1,})",
                                              "[01]",
                                              "[1.]",
                                              "[.5]",
                                              "[+1]",
                                              "[1e]",
                                              "[-]",
                                              "tru",
                                              "nul",
                                              "True",
                                              R"(["\x"])",
                                              R"("\ud83d")",
                                              R"("\ude00")",
                                              R"("\ud83d\u0041")",
                                              R"("\u12G4")",
                                              "\"a\x01\"",
                                              "\"\xFF\"",
                                              "\"\xC0\xAF\"",
                                              "\"\xED\xA0\x80\"",
                                              "\"\xE4\xB8\"",
                                              "{} x",
                                              "[1] [2]",
                                              "{1:2}",
                                              "['a']",
                                              "NaN",
                                              "[Infinity]",
                                              "\"abc",
                                              R"({"a" 1})",
                                              R"({"a":})",
                                              "[1 2]",
                                              "false\\",
                                              "truex",
                                              "null\\",
                                              "\"a\"\\",
                                              "\"a\"x",
                                              "1\\",
                                              "{\"k\":\"a\x01\"}",
                                              "{\"a\x01\":1}",
                                              "{\"k\":\"\xFF\"}",
                                              R"({"k":"\x"})",
                                              R"({"\x":1})",
                                              R"({"k":"\ud83d"})",
                                              std::string("[1]\0", 4)};
    for (const auto& text : invalid) {
        EXPECT_FALSE(json::parseNumbersAsText(text)) << text;
        EXPECT_FALSE(json::parse(text)) << text;
    }
}

TEST(JsonReading, NestingIsLimitedTo512Levels) {
    // The innermost container is empty, so the depth is exactly the number of opening brackets.
    auto nested = [](int depth, char open, char close) { return std::string(depth, open) + std::string(depth, close); };
    EXPECT_TRUE(json::parseNumbersAsText(nested(512, '[', ']')));
    EXPECT_TRUE(json::parse(nested(512, '[', ']')));
    EXPECT_FALSE(json::parseNumbersAsText(nested(513, '[', ']')));
    EXPECT_FALSE(json::parse(nested(513, '[', ']')));
    // These 600 objects are closed properly around a value, so their depth is the one reason to
    // refuse them.
    std::string objects;
    for (int i = 0; i < 600; ++i) objects += "{\"a\":";
    objects += "1" + std::string(600, '}');
    EXPECT_FALSE(json::parseNumbersAsText(objects));
    EXPECT_FALSE(json::parse(objects));
    // Far deeper than any stack would take recursively.
    EXPECT_FALSE(json::parseNumbersAsText(std::string(1000000, '[')));
    // Unclosed text fails at any depth, so the result alone says little; what counts is that the
    // call returns instead of exhausting the stack.
    EXPECT_FALSE(json::parse(std::string(1000000, '[')));
}

TEST(JsonReading, OrdinaryReadingKeepsNumbers) {
    auto v = json::parse(R"({"z":12.50,"a":-3,"big":18446744073709551615})");
    ASSERT_TRUE(v);
    // z stays ahead of a, so members keep the order of the text and are not sorted.
    EXPECT_EQ(v->begin().key(), "z");
    // No double holds it: the ordinary reader refuses, the reply reader keeps the digits.
    EXPECT_FALSE(json::parse("[1e400]"));
    EXPECT_TRUE(json::parseNumbersAsText("[1e400]"));
    EXPECT_TRUE((*v)["z"].is_number_float());
    EXPECT_DOUBLE_EQ((*v)["z"].get<double>(), 12.5);
    EXPECT_EQ((*v)["a"].get<int>(), -3);
    // This is the largest unsigned 64-bit value. A double would round it up to
    // 18446744073709551616, so it has to be held as an integer.
    EXPECT_EQ((*v)["big"].get<uint64_t>(), 18446744073709551615ull);
}

TEST(JsonWriting, CompactWithOnlyQuotesBackslashesAndControlsEscaped) {
    Value v = Value::object();
    v["url"] = "http://a.example/b?c=d";
    v["name"] = "会员中心 😀";
    v["ctl"] = "a\nb\tc\x01\x1f\x7f";
    v["q"] = "say \"hi\" \\";
    v["n"] = 3;
    v["list"] = Value::array({"x", nullptr, true});
    EXPECT_EQ(json::write(v),
              "{\"url\":\"http://a.example/b?c=d\",\"name\":\"会员中心 😀\",\"ctl\":\"a\\nb\\tc\\u0001\\u001f\x7f\","
              "\"q\":\"say \\\"hi\\\" \\\\\",\"n\":3,\"list\":[\"x\",null,true]}");
    EXPECT_EQ(json::write(Value::object()), "{}");
}

TEST(JsonWriting, InvalidUtf8IsReplacedNotThrown) {
    // The literal is split because b is a hex digit and would be taken into the \xFF escape; the
    // expected text is split after \xBD for the same reason. The single bad byte becomes one
    // U+FFFD, whose UTF-8 form is EF BF BD.
    EXPECT_EQ(json::write(Value("a\xFF"
                                "b")),
              "\"a\xEF\xBF\xBD"
              "b\"");
}

TEST(JsonWriting, WrittenRepliesReadBackUnchanged) {
    const std::string reply =
        R"({"status":"200","data":{"list":[{"goodsName":"茶叶 \"礼盒\"","price":199.90,"skus":[{"id":1,"stock":0}]}],)"
        R"("tip":"a/b\\c\n"},"ok":true})";
    // The first read already turns 199.90 into the string 199.9, so the written text cannot equal
    // the reply. The second read then meets strings where numbers stood, which is why the two
    // values are compared and not the texts.
    auto first = json::parseNumbersAsText(reply);
    ASSERT_TRUE(first);
    auto second = json::parseNumbersAsText(json::write(*first));
    ASSERT_TRUE(second);
    EXPECT_EQ(*first, *second);
}

// Decimals that take the short road must read exactly as those that take the
// double round: the shortest text of the nearest double.
TEST(JsonReading, DecimalsReadAsTheShortestTextOfTheirDouble) {
    // Hand-picked edges: signed zero, trailing zeros, small values and more digits than a double
    // can hold. For instance 0.100000000000000005551 reads as 0.1 and 100000000000000000000.0 as
    // 1e+20.
    std::vector<std::string> tokens = {"0.0001",
                                       "0.001",
                                       "0.5",
                                       "-0.0",
                                       "0.0",
                                       "1.10",
                                       "100.0",
                                       "1200.50",
                                       "99999.9",
                                       "1e-4",
                                       "123456789012345.0",
                                       "1234567890123456.7",
                                       "0.000001234",
                                       "-7.250",
                                       "100000000000000000000.0",
                                       "0.100000000000000005551"};
    for (int i = 0; i < 2000; ++i) {
        // Prices and rates of every magnitude and length.
        std::string t = std::to_string((i * 7919) % 100000);
        std::string frac = std::to_string((i * 104729) % 1000000);
        // Cuts or pads the fraction to between 1 and 7 digits. For i = 1, 104729 is cut to 10 and
        // the tokens are 7919.10 and 0.010; for i = 6, 628374 is padded to 6283740. Zeros at the
        // end must then be gone from the result.
        frac.resize(size_t(i % 7) + 1, '0');
        tokens.push_back((i % 5 == 0 ? "-" : "") + t + "." + frac);
        tokens.push_back("0." + std::string(size_t(i % 9), '0') + frac);
    }
    for (const auto& token : tokens) {
        auto v = json::parseNumbersAsText("[" + token + "]");
        ASSERT_TRUE(v) << token;
        char buf[32];
        // Gives a reference independent of the reader: without a format or precision, to_chars
        // writes the shortest text that reads back as the same double. It adds no terminating NUL,
        // so the string is bounded by res.ptr, and 32 bytes are enough for any double in this
        // form.
        auto res = std::to_chars(buf, buf + sizeof buf, std::strtod(token.c_str(), nullptr));
        EXPECT_EQ((*v)[0], std::string(buf, res.ptr)) << token;
    }
}

// A number at the root has no comma or bracket after it, so a blank has to end it. The blank must
// not slip into the kept text: 2.0 followed by a carriage return still gives 2.
TEST(JsonReading, NumbersAtTheRootAndBesideBlanksKeepTheirText) {
    const std::vector<JsonReplyCase> cases = {
        {" 12.50 ", R"("12.5")"},
        {"\n-0\t", R"("0")"},
        {"[ 1 ,\n2.0\r,3e2 ]", R"(["1","2","300"])"},
        {R"({"a" :7 , "b":  -1.5E0})", R"({"a":"7","b":"-1.5"})"},
    };
    for (const auto& c : cases) {
        auto v = json::parseNumbersAsText(c.reply);
        ASSERT_TRUE(v) << c.reply;
        EXPECT_EQ(json::write(*v), c.expected) << c.reply;
    }
}

// Two of the UTF-8 rows have the right shape but a forbidden value: F4 90 80 80 would lie above
// U+10FFFF, and F0 82 82 AC spells in four bytes a character that fits in three. Bad bytes after a
// complete value count too, so the reader has to check the text to its end.
TEST(JsonReading, MalformedTextGivesNothingWithBothReaders) {
    const std::vector<std::string> invalid = {
        // Trailing text after a whole value, closers past the end, a second value.
        "[1]]", "{}}", "1]", "1 2", "\"a\" \"b\"", "true false", "[1],", "{\"a\":1} {", "null x", "[1]\n\x01",
        // Numbers cut or padded.
        "-", "1.5.2", "1e5e5", "0x10", "1_000", "-01", "[1-]", "[--1]",
        // Literals cut or lengthened.
        "truex", "[nulll]", "[fals]",
        // Invalid UTF-8 inside and outside strings.
        "\"\xC3\"", "\"\x80\"", "\"\xF4\x90\x80\x80\"", "\"\xF0\x82\x82\xAC\"", "[\"ok\"]\xFF", "\xFF", "{\"\xFE\":1}",
        // Keys and structure.
        R"({"a":1 "b":2})", R"({"a"})", "{,}", "[,1]", "[1,,2]", R"({"a":1}])", "[}", "{]",
        // Unclosed containers at every depth.
        "[[[1]]", R"({"a":{"b":[1,2})", "[\"unclosed]"};
    for (const auto& text : invalid) {
        EXPECT_FALSE(json::parseNumbersAsText(text)) << text;
        EXPECT_FALSE(json::parse(text)) << text;
    }
}

// 256 pairs of object and array make 512 levels, exactly the limit, and the array wrapped around
// them makes 513. Separate counts for arrays and objects would reach at most 257 and let that
// through.
TEST(JsonReading, DepthCountsArraysAndObjectsAlike) {
    std::string mixed;
    for (int i = 0; i < 256; ++i) mixed += "{\"a\":[";
    std::string closing;
    for (int i = 0; i < 256; ++i) closing += "]}";
    EXPECT_TRUE(json::parseNumbersAsText(mixed + "1" + closing));
    EXPECT_FALSE(json::parseNumbersAsText("[" + mixed + "1" + closing + "]"));
    // A failed deep read leaves the reader sound for the next text.
    EXPECT_FALSE(json::parseNumbersAsText(std::string(100000, '{')));
    // Would fail if the depth count or the open containers of the failed read carried over.
    auto after = json::parseNumbersAsText(R"({"k":[1,{"x":2}]})");
    ASSERT_TRUE(after);
    EXPECT_EQ(json::write(*after), R"({"k":["1",{"x":"2"}]})");
}

TEST(JsonReading, LargeRepliesAndSmallOnesAfterThem) {
    std::string big = "{\"list\":[";
    // The comma goes in front of each item but the first, which keeps the list valid without
    // trimming a last comma.
    for (int i = 0; i < 50000; ++i)
        big += (i ? "," : "") + std::string("{\"id\":") + std::to_string(i) + ",\"p\":9.90}";
    big += "]}";
    auto v = json::parseNumbersAsText(big);
    ASSERT_TRUE(v);
    EXPECT_EQ((*v)["list"].size(), 50000u);
    EXPECT_EQ((*v)["list"][49999]["id"], "49999");
    EXPECT_EQ((*v)["list"][7]["p"], "9.9");
    // A short text straight after a very long one would show anything left behind by the earlier
    // read.
    auto small = json::parseNumbersAsText(R"(["会员",1])");
    ASSERT_TRUE(small);
    EXPECT_EQ(json::write(*small), R"(["会员","1"])");
}
