#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include <glib.h>

#include "platform/ui/WebTextBreaks.h"

namespace ui::detail {

namespace {

struct FoundBreaks {
    bool simple = false;
    std::vector<unsigned char> flags;
    std::vector<WebScriptRun> runs;
};

// The places and runs worked out without Pango's break finder (when it answers) and Pango's own.
void findBoth(const std::vector<gunichar>& chars, FoundBreaks& simple, FoundBreaks& pango) {
    std::string text;
    std::vector<int> starts;
    for (gunichar c : chars) {
        starts.push_back(static_cast<int>(text.size()));
        char bytes[6];
        text.append(bytes, static_cast<size_t>(g_unichar_to_utf8(c, bytes)));
    }
    starts.push_back(static_cast<int>(text.size()));
    std::vector<PangoLogAttr> scratch;
    simple.simple = simpleBreaks(chars, simple.flags, simple.runs);
    pangoBreaks(text, starts, scratch, pango.flags, pango.runs);
}

std::string utf8Of(const std::vector<gunichar>& chars) {
    std::string out;
    for (gunichar c : chars) {
        char bytes[6];
        out.append(bytes, static_cast<size_t>(g_unichar_to_utf8(c, bytes)));
    }
    return out;
}

void expectSame(const std::vector<gunichar>& chars, const FoundBreaks& simple, const FoundBreaks& pango) {
    ASSERT_TRUE(simple.simple) << utf8Of(chars);
    EXPECT_EQ(simple.flags, pango.flags) << utf8Of(chars);
    ASSERT_EQ(simple.runs.size(), pango.runs.size()) << utf8Of(chars);
    for (size_t k = 0; k < simple.runs.size(); ++k) {
        EXPECT_EQ(simple.runs[k].end, pango.runs[k].end) << utf8Of(chars);
        EXPECT_EQ(simple.runs[k].script, pango.runs[k].script) << utf8Of(chars);
    }
}

// One of each kind of character the simple finder takes, and some of those on its edges it does not.
const std::vector<gunichar> kTakenSamples = {0x4E00, 0x9451, 0x9FC3, 0x3400, 0x4DB5, 'a',    'Z',    '0', '9', 0x3001,
                                             0x3002, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF01, 0xFF1F, '!', '?'};

}  // namespace

// Every text of up to four characters drawn from those kinds: the same places and script runs as
// Pango's break finder and script iterator give.
TEST(WebTextBreaks, ShortTextsBreakAsPangoBreaksThem) {
    FoundBreaks simple, pango;
    std::vector<gunichar> chars;
    const size_t kinds = kTakenSamples.size();
    for (size_t length = 1; length <= 4; ++length) {
        size_t total = 1;
        for (size_t k = 0; k < length; ++k) total *= kinds;
        for (size_t code = 0; code < total; ++code) {
            chars.clear();
            for (size_t k = 0, rest = code; k < length; ++k, rest /= kinds)
                chars.push_back(kTakenSamples[rest % kinds]);
            findBoth(chars, simple, pango);
            expectSame(chars, simple, pango);
            if (HasFailure()) return;
        }
    }
}

// Long random texts of them, and of them with one character it does not take, which it declines.
TEST(WebTextBreaks, LongTextsBreakAsPangoAndOthersAreDeclined) {
    const std::vector<gunichar> declined = {' ',    0x3000, 0x3003, 0x4DB6, 0x9FC4, 0x33FF, 0xF900, 0xFF21,
                                            0xFF10, 0xFF0D, '-',    '.',    ',',    '(',    0x300A, 0x00AD};
    std::mt19937 random(44);
    FoundBreaks simple, pango;
    for (int n = 0; n < 3000; ++n) {
        std::vector<gunichar> chars;
        const size_t length = 1 + random() % 80;
        for (size_t k = 0; k < length; ++k) chars.push_back(kTakenSamples[random() % kTakenSamples.size()]);
        findBoth(chars, simple, pango);
        expectSame(chars, simple, pango);
        chars[random() % chars.size()] = declined[random() % declined.size()];
        findBoth(chars, simple, pango);
        EXPECT_FALSE(simple.simple) << utf8Of(chars);
        if (HasFailure()) return;
    }
}

// What makes one character stand for all of its kind: Pango's finder tells them apart by line-break
// class, general category and script (and a few single characters, none of these).
TEST(WebTextBreaks, EachKindSharesItsClassesWithItsSample) {
    struct Range {
        gunichar from, to, sample;
    };
    for (const Range& r : {Range{0x4E00, 0x9FC3, 0x4E00}, Range{0x3400, 0x4DB5, 0x4E00}, Range{'a', 'z', 'a'},
                           Range{'A', 'Z', 'Z'}, Range{'0', '9', '0'}})
        for (gunichar c = r.from; c <= r.to; ++c) {
            EXPECT_EQ(g_unichar_break_type(c), g_unichar_break_type(r.sample)) << std::hex << c;
            EXPECT_EQ(g_unichar_type(c), g_unichar_type(r.sample)) << std::hex << c;
            EXPECT_EQ(g_unichar_get_script(c), g_unichar_get_script(r.sample)) << std::hex << c;
            if (HasFailure()) return;
        }
}

}  // namespace ui::detail
