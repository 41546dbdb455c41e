/*
 * Table-driven checks of two functions: charsetOf, which takes a lower-cased charset name out of a
 * Content-Type value, and decodeToUtf8, which turns bytes in a named charset into UTF-8.
 */
#include <gtest/gtest.h>

#include "platform/net/Charset.h"

TEST(Charset, TheCharsetParameterIsFoundInAContentType) {
    struct Case {
        const char* contentType;
        const char* charset;
    };
    for (const Case& c : {Case{"application/json; charset=utf-8", "utf-8"}, Case{"text/html;charset=GBK", "gbk"},
                          Case{"text/plain; Charset=\"GB2312\"", "gb2312"}, Case{"text/plain", ""},
                          Case{"text/plain; format=flowed; charset = gb18030 ", "gb18030"}, Case{"", ""}}) {
        EXPECT_EQ(net::charsetOf(c.contentType), c.charset) << c.contentType;
    }
}

TEST(Charset, BytesAreDecodedToUtf8) {
    const std::string gbk = "\xC4\xE3\xBA\xC3";  // 你好
    struct Case {
        std::string bytes;
        const char* charset;
        std::string text;
    };
    // In the invalid case \xC4\xE3 still gives 你 and the stray \xFF becomes U+FFFD (EF BF BD), so
    // bad input is marked, not refused. An unknown charset name leaves the bytes as they were.
    for (const Case& c :
         {Case{gbk, "gbk", "你好"}, Case{gbk, "gb2312", "你好"}, Case{gbk, "gb18030", "你好"},
          Case{"你好", "utf-8", "你好"}, Case{"你好", "", "你好"}, Case{"caf\xE9", "iso-8859-1", "café"},
          Case{"\xC4\xE3\xFF", "gbk", "你\xEF\xBF\xBD"}, Case{"plain", "no-such-charset", "plain"}}) {
        EXPECT_EQ(net::decodeToUtf8(c.bytes, c.charset), c.text) << c.charset;
    }
}
