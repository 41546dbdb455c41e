/*
 * Strips a fixed set of blanks, held as UTF-8 byte strings, from both ends of a text by narrowing
 * a view and copying only the result.
 */
#include "mall/search/SearchText.h"

#include <array>

namespace mallsearch {

namespace {
// The UTF-8 forms of the tab and the space separators (Zs).
const std::array<std::string_view, 19> kBlanks = {"\t",           " ",
                                                  "\xC2\xA0",     "\xE1\x9A\x80",
                                                  "\xE2\x80\x80", "\xE2\x80\x81",
                                                  "\xE2\x80\x82", "\xE2\x80\x83",
                                                  "\xE2\x80\x84", "\xE2\x80\x85",
                                                  "\xE2\x80\x86", "\xE2\x80\x87",
                                                  "\xE2\x80\x88", "\xE2\x80\x89",
                                                  "\xE2\x80\x8A", "\xE2\x80\xAF",
                                                  "\xE2\x81\x9F", "\xE3\x80\x80",
                                                  "\xE2\x80\x8A"};
}  // namespace

std::string trimBlanks(std::string_view text) {
    bool changed = true;
    // One pass over the table is not enough, as the blank behind a cut one may stand earlier in
    // the table. For a space, a tab and A, the first pass cuts only the space and the second cuts
    // the tab.
    while (changed && !text.empty()) {
        changed = false;
        for (auto b : kBlanks) {
            if (text.starts_with(b)) {
                text.remove_prefix(b.size());
                changed = true;
            }
            // Tested on the already shortened view, so a text of one single blank is not cut
            // twice.
            if (text.ends_with(b)) {
                text.remove_suffix(b.size());
                changed = true;
            }
        }
    }
    return std::string(text);
}

}  // namespace mallsearch
