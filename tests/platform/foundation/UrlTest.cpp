/*
 * Checks the two levels of URL escaping, their decoding, and the parser that splits an absolute
 * URL into parts. Component escaping is for a single value and whole-URL escaping for text whose
 * delimiters must survive. The parser takes only text that is already escaped, so raw text goes
 * through the whole-URL form first.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Url.h"

using namespace fnd;

TEST(UrlEscaping, ComponentEscapesAllButUnreserved) {
    EXPECT_EQ(url::escapeComponent(" "), "%20");
    EXPECT_EQ(url::escapeComponent("&"), "%26");
    EXPECT_EQ(url::escapeComponent("/"), "%2F");
    EXPECT_EQ(url::escapeComponent("中"), "%E4%B8%AD");
    EXPECT_EQ(url::escapeComponent("aZ09-._~"), "aZ09-._~");
    EXPECT_EQ(url::escapeComponent("!*'();:@&=+$,/?%#[]"), "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D");
    EXPECT_EQ(url::escapeComponent("张 三"), "%E5%BC%A0%20%E4%B8%89");
}

TEST(UrlEscaping, WholeUrlKeepsDelimiters) {
    EXPECT_EQ(url::escapeForUrl("http://h.example/p?a=1&b=会 员|x"),
              "http://h.example/p?a=1&b=%E4%BC%9A%20%E5%91%98%7Cx");
    EXPECT_EQ(url::escapeForUrl(R"(https://h/x?data={"k":"v\n"}&t=1#top)"),
              "https://h/x?data=%7B%22k%22:%22v%5Cn%22%7D&t=1#top");
    // Percent signs are kept, so an existing %20 is not escaped a second time. Component escaping
    // would turn the same sign into %25.
    EXPECT_EQ(url::escapeForUrl("a%20b[0]@x;y,z$+!*'()~"), "a%20b[0]@x;y,z$+!*'()~");
    EXPECT_EQ(url::escapeForUrl("<>^`\t\x7F"), "%3C%3E%5E%60%09%7F");
}

TEST(UrlEscaping, DecodeTurnsPlusIntoBlankAndRejectsBadEscapes) {
    EXPECT_EQ(url::decode("a+b%20c"), "a b c");
    // percentDecode leaves the plus alone; only decode reads it as a blank.
    EXPECT_EQ(url::percentDecode("a+b%20c"), "a+b c");
    EXPECT_EQ(url::decode("%E4%B8%AD%e5%9b%bd"), "中国");
    EXPECT_EQ(url::decode(""), "");
    EXPECT_EQ(url::decode("会员"), "会员");
    // Three kinds of failure: an escape cut short, digits that are not hex, and bytes that do not
    // form valid UTF-8 once decoded.
    for (const char* bad : {"%", "%4", "abc%", "%zz", "%G0", "%FF", "%E4%B8", "%C0%AF", "\xFF"})
        EXPECT_EQ(url::decode(bad), std::nullopt) << bad;
    for (const char* text : {"", "a b&c=d/e?f#g%h+i", "会员中心 😀", "!*'();:@&=+$,/?%#[]"}) {
        // The round trip holds even for a plus, because it was escaped to %2B and so is not taken
        // for a blank.
        EXPECT_EQ(url::decode(url::escapeComponent(text)), text);
        EXPECT_EQ(url::percentDecode(url::escapeComponent(text)), text);
    }
}

TEST(UrlParsing, SplitsPartsAndReadsQueryItems) {
    auto u = Url::parse("https://gw.example.com:8443/order/list.action?a=1&b=%E4%B8%AD+x&&flag&c=#top");
    ASSERT_TRUE(u);
    EXPECT_EQ(u->scheme, "https");
    EXPECT_EQ(u->host, "gw.example.com");
    EXPECT_EQ(u->port, 8443);
    EXPECT_EQ(u->path, "/order/list.action");
    EXPECT_EQ(u->query, "a=1&b=%E4%B8%AD+x&&flag&c=");
    EXPECT_EQ(u->fragment, "top");
    using Items = std::vector<std::pair<std::string, std::string>>;
    // The empty piece between the two ampersands is skipped, while flag and c= both yield an empty
    // value. Decoding happens here; the query field keeps its written form, which lets toString()
    // give back the original text.
    EXPECT_EQ(u->queryItems(), (Items{{"a", "1"}, {"b", "中 x"}, {"flag", ""}, {"c", ""}}));
    EXPECT_EQ(u->toString(), "https://gw.example.com:8443/order/list.action?a=1&b=%E4%B8%AD+x&&flag&c=#top");

    auto bare = Url::parse("wx1234://pay");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->host, "pay");
    // Zero means that no port was written, which is why an explicit :0 is refused below.
    EXPECT_EQ(bare->port, 0);
    EXPECT_EQ(bare->path, "");
    EXPECT_EQ(bare->toString(), "wx1234://pay");

    auto v6 = Url::parse("http://[::1]:8080/x?y=%zz");
    ASSERT_TRUE(v6);
    // The brackets stay part of the host, which keeps the address's own colons apart from the
    // port's.
    EXPECT_EQ(v6->host, "[::1]");
    EXPECT_EQ(v6->port, 8080);
    using Items = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(v6->queryItems(), (Items{{"y", "%zz"}}));  // kept as written when it does not decode
}

TEST(UrlParsing, RefusesWhatIsNotAnAbsoluteUrl) {
    // Besides malformed schemes and hosts, this refuses raw blanks, quotes and non-ASCII text,
    // user info before the host, ports outside 1 to 65535, and schemes without a double slash.
    for (const char* bad :
         {"", "no scheme", "/relative/path", "http//x", "://x", "1http://x", "ht tp://x", "http://a b/",
          "http://h/会员", "http://u:p@h/", "http://h:99999/", "http://h:0/", "http://h:/", "http://h:8x/",
          "http://[::1/", "http://[::1]x/", "http://a]b/", "http://h/\"q\"", "mailto:someone"})
        EXPECT_FALSE(Url::parse(bad)) << bad;
    // An escaped form of the same text parses.
    EXPECT_TRUE(Url::parse(url::escapeForUrl("http://h/会员?q=a b")));
}
