#pragma once
#include <string_view>
#include <vector>

#include <pango/pango.h>

namespace ui::detail {

// What Pango's break finder says of the place before each character, as far as the web text measure
// needs it: a line may break there; Pango marks it for a hyphen (or to remove the character before).
enum : unsigned char { kBreakBefore = 1, kHyphenMark = 2 };

// A script run as Pango's script iterator gives it: the characters up to `end` (exclusive).
struct WebScriptRun {
    int end = 0;
    PangoScript script = PANGO_SCRIPT_COMMON;
};

// The places and script runs of a paragraph of Han ideographs, ASCII letters and digits and the
// CJK, fullwidth and ASCII stops (、。，．：；！？!?): for these few line-break classes Pango's rules
// come down to a handful of pairs, so no break finder need run. False, with nothing filled, when the
// text holds any other character.
bool simpleBreaks(const std::vector<gunichar>& chars, std::vector<unsigned char>& flags,
                  std::vector<WebScriptRun>& runs);

// The same from Pango itself (pango_default_break and the script iterator), for any text:
// `starts` holds where each of the n characters starts in `text`.
void pangoBreaks(std::string_view text, const std::vector<int>& starts, std::vector<PangoLogAttr>& scratch,
                 std::vector<unsigned char>& flags, std::vector<WebScriptRun>& runs);

}  // namespace ui::detail
