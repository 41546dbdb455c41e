#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/foundation/Object.h"

// A name's pinyin and its index letter, as city and contact lists show them.
class DVChineseNameInfo : public fnd::Object {
    FND_CREATE(DVChineseNameInfo)
public:
    std::string pinyinLong = "#";
    std::string pinyinIndex = "#";  // one upper-case letter or "#"
};

// Byte-level pinyin conversion of UTF-8 names over the reading tables of
// U+4E00..U+9FA5.
class PinYin {
public:
    static std::shared_ptr<DVChineseNameInfo> quickConvert(std::string_view name);
    // The first 20 bytes (or fewer) form UTF-8 lead and continuation bytes.
    static bool is_utf8_string(const char* text);

    // The name converter: each character takes its first common reading.
    // Returns false when a cut or stray byte ended the conversion early.
    static bool utf8_to_pinyinOutBufAdd_blankConvert_double_charOverage_buff(const char* in, std::string& outBuf,
                                                                             bool add_blank, bool convert_double_char,
                                                                             std::string* overage_buff);
    // The general converter over every reading ("chong|zhong").
    static bool utf8_to_pinyinOutBufFirst_letter_onlyPolyphone_supportAdd_blankConvert_double_charOverage_buff(
        const char* in, std::string& outBuf, bool first_letter_only, bool polyphone_support, bool add_blank,
        bool convert_double_char, std::string* overage_buff);

    // Table access for a code point of U+4E00..U+9FA5 (other code points: 0, "", '\0').
    static int readingCount(char32_t cp);
    static std::string_view commonReading(char32_t cp, int index);
    static std::string_view allReadings(char32_t cp);
    static char firstLetter(char32_t cp);
    static bool hasReading(char32_t cp) { return cp >= 0x4E00 && cp <= 0x9FA5; }
};
