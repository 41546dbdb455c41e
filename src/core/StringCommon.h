#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

// General text operations of the screens: emptiness and number tests, one-sided
// trimming, pinyin transliteration, emoji tests and names, byte sizes, the user agent.

// A range of UTF-16 code units.
struct StringRange {
    size_t location = 0;
    size_t length = 0;
    bool operator==(const StringRange&) const = default;
};
// A set of characters, as a test on one code point.
using StringCharacterSet = std::function<bool(char32_t)>;

// "name/build (model; iOS version; Scale/x.xx)" of this app and machine.
std::string userAgentStr(double mainScreenScale = 1.0);

bool containsEmoji(const std::optional<std::string>& text);
// The named emoji pictures: "coding_emoji_NN" to the display name.
const fnd::Value& emotion_monkey_dict();
std::optional<std::string> emotionMonkeyName(std::string_view pictureName);

// "1023.00 bytes", "1.50 KB", "3.00 M", "3.00 G".
std::string sizeDisplayWithByte(double bytes);

std::string trimWhitespace(std::string_view text);
bool isEmpty(std::string_view text);
bool isEmptyOrListening(std::string_view text);
// Holds the attachment placeholder U+FFFC.
bool hasListenChar(std::string_view text);
// A whole integer (or floating-point number) and nothing after it.
bool isPureInt(std::string_view text);
bool isPureFloat(std::string_view text);
// Nothing, the text "null", or a JSON null.
bool isNil(const std::optional<std::string>& text);
bool isNil(const fnd::Value* value);

StringRange rangeByTrimmingLeftCharactersInSet(std::string_view text, const StringCharacterSet& set);
StringRange rangeByTrimmingRightCharactersInSet(std::string_view text, const StringCharacterSet& set);
std::string stringByTrimmingLeftCharactersInSet(std::string_view text, const StringCharacterSet& set);
std::string stringByTrimmingRightCharactersInSet(std::string_view text, const StringCharacterSet& set);
// White space and line breaks, for the trimming operations.
bool isWhitespaceAndNewlineCharacter(char32_t c);

// Latin letters without diacritics or blanks, upper case: 北京 gives BEIJING.
std::string transformToPinyin(std::string_view text);

// Resized-image addresses: there is no resizing image service, so nothing.
std::optional<std::string> urlImageWithCodePathResize(std::string_view path, double width);
std::optional<std::string> urlImageWithCodePathResizeCrop(std::string_view path, double width, bool crop);
std::optional<std::string> urlImageWithCodePathResizeToView(std::string_view path, double viewWidth);
