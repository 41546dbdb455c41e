/*
 * Finds places by name while the user types. add() prepares the search keys once for each name,
 * and search() strips blanks from the typed text, lowers its case and scans the entries in order.
 * The name may match anywhere, but the pinyin keys match only from their start.
 */
#include "flight/CityNameSearch.h"

#include "core/PinYin.h"
#include "platform/foundation/Text.h"

void CityNameSearch::add(int64_t id, const std::string& name, const std::string& spelled) {
    Entry e{id, name, {}, {}, {}};
    for (char ch : fnd::toLower(spelled))
        if (ch != ' ') e.spelled += ch;
    std::string spaced;
    // A name of 64 bytes or more gets no derived pinyin or initials, leaving its characters and
    // the given spelling to match.
    if (!name.empty() && name.size() < 64) {
        std::string overflow;
        PinYin::utf8_to_pinyinOutBufAdd_blankConvert_double_charOverage_buff(name.c_str(), spaced, true, false,
                                                                             &overflow);
    }
    bool wordStart = true;
    for (char ch : fnd::toLower(spaced)) {
        if (ch == ' ') {
            wordStart = true;
            continue;
        }
        e.pinyin += ch;
        // Only the first letter after a blank counts as an initial: "bei jing" gives "beijing" and
        // "bj".
        if (wordStart) e.initials += ch;
        wordStart = false;
    }
    entries_.push_back(std::move(e));
}

std::vector<int64_t> CityNameSearch::search(const std::string& text) const {
    std::vector<int64_t> ids;
    std::string wanted;
    for (char ch : fnd::toLower(fnd::trim(text)))
        if (ch != ' ') wanted += ch;
    if (wanted.empty()) return ids;
    for (const auto& e : entries_) {
        bool hit = e.name.find(wanted) != std::string::npos || fnd::startsWith(e.pinyin, wanted) ||
                   fnd::startsWith(e.initials, wanted) || (!e.spelled.empty() && fnd::startsWith(e.spelled, wanted));
        if (hit) ids.push_back(e.id);
    }
    return ids;
}
