#include "platform/ui/WebTextBreaks.h"

namespace ui::detail {

namespace {

enum class CharKind : unsigned char { Other, Ideograph, Letter, Digit, Stop };

// Han ideographs whose word-break class Pango takes as ideographic (later ones count as letters
// there), ASCII letters and digits, and stops of the classes CL (、。，．), NS (：；) and EX (！？!?).
CharKind charKindOf(gunichar c) {
    if (c < 0x80) {
        if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') return CharKind::Letter;
        if (c >= '0' && c <= '9') return CharKind::Digit;
        return c == '!' || c == '?' ? CharKind::Stop : CharKind::Other;
    }
    if ((c >= 0x4E00 && c <= 0x9FC3) || (c >= 0x3400 && c <= 0x4DB5)) return CharKind::Ideograph;
    switch (c) {
        case 0x3001:
        case 0x3002:
        case 0xFF0C:
        case 0xFF0E:
        case 0xFF1A:
        case 0xFF1B:
        case 0xFF01:
        case 0xFF1F:
            return CharKind::Stop;
        default:
            return CharKind::Other;
    }
}

PangoScript scriptOfKind(CharKind k) {
    return k == CharKind::Ideograph ? PANGO_SCRIPT_HAN
           : k == CharKind::Letter  ? PANGO_SCRIPT_LATIN
                                    : PANGO_SCRIPT_COMMON;
}

}  // namespace

bool simpleBreaks(const std::vector<gunichar>& chars, std::vector<unsigned char>& flags,
                  std::vector<WebScriptRun>& runs) {
    const size_t n = chars.size();
    flags.assign(n, 0);
    runs.clear();
    CharKind prev = CharKind::Other;
    PangoScript run = PANGO_SCRIPT_COMMON;
    for (size_t i = 0; i < n; ++i) {
        const CharKind k = charKindOf(chars[i]);
        if (k == CharKind::Other) {
            flags.clear();
            runs.clear();
            return false;
        }
        if (i > 0) {
            // No break before a stop (CL, EX, NS); none inside a run of letters and digits (AL and NU
            // pairs); a break anywhere else, ideographs included. Inside a Latin word Pango marks the
            // place for a hyphen: after a letter, before a letter or digit (no word boundary there).
            const bool word = (prev == CharKind::Letter || prev == CharKind::Digit) &&
                              (k == CharKind::Letter || k == CharKind::Digit);
            if (k != CharKind::Stop && !word) flags[i] |= kBreakBefore;
            if (prev == CharKind::Letter && word) flags[i] |= kHyphenMark;
        }
        // Script runs: common characters (digits, stops) join the run they stand in.
        const PangoScript script = scriptOfKind(k);
        if (script != PANGO_SCRIPT_COMMON) {
            if (run == PANGO_SCRIPT_COMMON) {
                run = script;
            } else if (run != script) {
                runs.push_back({static_cast<int>(i), run});
                run = script;
            }
        }
        prev = k;
    }
    runs.push_back({static_cast<int>(n), run});
    return true;
}

void pangoBreaks(std::string_view text, const std::vector<int>& starts, std::vector<PangoLogAttr>& scratch,
                 std::vector<unsigned char>& flags, std::vector<WebScriptRun>& runs) {
    const int n = static_cast<int>(starts.size()) - 1;
    scratch.resize(static_cast<size_t>(n) + 1);
    pango_default_break(text.data(), static_cast<int>(text.size()), nullptr, scratch.data(), n + 1);
    flags.assign(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        const PangoLogAttr& a = scratch[static_cast<size_t>(i)];
        flags[static_cast<size_t>(i)] =
            static_cast<unsigned char>((a.is_line_break ? kBreakBefore : 0) |
                                       (a.break_inserts_hyphen || a.break_removes_preceding ? kHyphenMark : 0));
    }
    runs.clear();
    PangoScriptIter* it = pango_script_iter_new(text.data(), static_cast<int>(text.size()));
    int i = 0;
    do {
        const char* start = nullptr;
        const char* end = nullptr;
        PangoScript script = PANGO_SCRIPT_COMMON;
        pango_script_iter_get_range(it, &start, &end, &script);
        const int endByte = static_cast<int>(end - text.data());
        while (i < n && starts[static_cast<size_t>(i)] < endByte) ++i;
        runs.push_back({i, script});
    } while (pango_script_iter_next(it));
    pango_script_iter_free(it);
}

}  // namespace ui::detail
