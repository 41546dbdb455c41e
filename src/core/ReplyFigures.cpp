/*
 * Searches a reply depth first for the first figure that cannot be used. The walk builds the path
 * of each key as it descends, sorts the key into a kind by its last word and tests its text
 * against that kind. The search ends at the first misfit and returns its path. Nothing is kept
 * between calls.
 */
#include "core/ReplyFigures.h"

#include <cctype>

#include "core/Money.h"

namespace reply_figures {

namespace {

// The key's last word in lower case: after its last "_" or its last upper-case letter.
std::string lastWord(std::string_view key) {
    size_t start = 0;
    for (size_t i = 0; i < key.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(key[i]);
        // The start moves at every boundary, so the last one wins: "total_fee" gives "fee" and
        // "salePrice" gives "price". A capital at position 0 is no boundary, so "Price" stays
        // whole.
        if (c == '_') start = i + 1;
        if (std::isupper(c) && i > 0) start = i;
    }
    std::string word;
    for (size_t i = start; i < key.size(); ++i)
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(key[i])));
    return word;
}

// Accepts blanks around an optional "+" and digits: " +12 " passes, "-1" and "12.0" do not. Blanks
// alone fail, unlike the empty text that fits lets through.
bool wholeCount(const std::string& text) {
    size_t i = 0, n = text.size();
    while (i < n && text[i] == ' ') ++i;
    while (n > i && text[n - 1] == ' ') --n;
    if (i < n && text[i] == '+') ++i;
    if (i == n) return false;
    int64_t value = 0;
    for (; i < n; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
        // Checked after each digit, so value cannot overflow however long the text is:
        // "1000000000" fails at its tenth digit.
        if (value > kMaxCount) return false;
    }
    return true;
}

// Only texts directly under a key are judged. A text that is itself an array element has no key to
// give it a kind and is passed over.
void walk(const fnd::Value& v, std::string& path, std::optional<std::string>& found) {
    if (found) return;
    if (v.is_object()) {
        for (auto it = v.begin(); it != v.end() && !found; ++it) {
            size_t mark = path.size();
            if (!path.empty()) path += '.';
            path += it.key();
            const fnd::Value& value = it.value();
            if (value.is_string()) {
                // Copied now, because path is cut back to its earlier length right after.
                if (!fits(kindOfKey(it.key()), value.get<std::string>())) found = path;
            } else {
                walk(value, path, found);
            }
            path.resize(mark);
        }
    } else if (v.is_array()) {
        size_t index = 0;
        for (auto it = v.begin(); it != v.end() && !found; ++it, ++index) {
            size_t mark = path.size();
            path += "[" + std::to_string(index) + "]";
            walk(*it, path, found);
            path.resize(mark);
        }
    }
}

}  // namespace

// Matching whole words keeps "discount" out, since its last word is "discount" and not "count".
Kind kindOfKey(std::string_view key) {
    // The cart line's figures after the cash coupons, whose last word is another.
    if (key == "amountAfterSpare") return Kind::Amount;
    if (key == "pointAterSpare") return Kind::Count;
    std::string word = lastWord(key);
    if (word == "price") return Kind::Price;
    if (word == "amount" || word == "money" || word == "fee" || word == "total" || word == "subtotal" ||
        word == "balance")
        return Kind::Amount;
    if (word == "count" || word == "quantity" || word == "stock" || word == "points") return Kind::Count;
    return Kind::Other;
}

bool fits(Kind kind, const std::string& text) {
    if (kind == Kind::Other || text.empty()) return true;
    if (kind == Kind::Count) return wholeCount(text);
    auto money = Money::fromServer(text);
    if (!money) return false;
    // Zero is a valid price and only a negative one fails. Other amounts may be negative.
    return kind != Kind::Price || money->cents() >= 0;
}

bool screenReadsTheAmount(std::string_view url) {
    // The length test comes first because the unsigned subtraction would wrap on a shorter
    // address. The path must end the address, so one followed by a query does not match.
    for (std::string_view path : {"/order/memberUpgrade.action", "/order/buy_card_online.action"})
        if (url.size() >= path.size() && url.substr(url.size() - path.size()) == path) return true;
    return false;
}

std::optional<std::string> firstUnfitFigure(const fnd::Value& reply) {
    std::string path;
    std::optional<std::string> found;
    walk(reply, path, found);
    return found;
}

}  // namespace reply_figures
