/*
 * Stores secrets under an account and service pair in one JSON file, with a map in memory as the
 * working copy. The first lookup or change reads the file into the map, and later ones use the map
 * alone. A change is made on a copy of the map, written out whole, and adopted only after the
 * write succeeds. While the unavailable switch is on, lookups give nothing and changes return
 * false, without touching the file.
 */
#include "platform/foundation/Keychain.h"

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Value.h"

namespace fnd {

Keychain& Keychain::shared() {
    static Keychain keychain;
    return keychain;
}

void Keychain::resetShared() {
    Keychain& k = shared();
    k.unavailable_ = false;
    k.loaded_ = false;
    k.items_.clear();
}

std::filesystem::path Keychain::filePath() { return AppFolders::root() / "Library" / "Keychain" / "keychain.json"; }

void Keychain::loadIfNeeded() {
    if (loaded_) return;
    // Set before reading, so a missing or malformed file counts as an empty store and is not read
    // again until resetShared().
    loaded_ = true;
    items_.clear();
    auto text = files::read(filePath());
    if (!text) return;
    // Parsing is told not to throw: bad JSON gives a discarded value, which the is_object() test
    // turns away.
    Value v = Value::parse(*text, nullptr, false);
    if (!v.is_object()) return;
    auto list = v.find("items");
    if (list == v.end() || !list->is_array()) return;
    for (const Value& item : *list) {
        if (!item.is_object()) continue;
        auto account = item.find("account"), service = item.find("service"), secret = item.find("secret");
        if (account == item.end() || service == item.end() || secret == item.end()) continue;
        if (!account->is_string() || !service->is_string() || !secret->is_string()) continue;
        // If the file lists the same pair twice, the later entry wins.
        items_[{account->get<std::string>(), service->get<std::string>()}] = secret->get<std::string>();
    }
}

bool Keychain::save(const std::map<std::pair<std::string, std::string>, std::string>& items) const {
    Value list = Value::array();
    for (const auto& [key, secret] : items)
        list.push_back(Value{{"account", key.first}, {"service", key.second}, {"secret", secret}});
    Value doc = Value::object();
    doc["items"] = std::move(list);
    std::string text;
    try {
        text = doc.dump();
    } catch (const Value::exception&) {
        return false;  // a text that is not UTF-8 cannot be kept
    }
    std::filesystem::path path = filePath();
    // The folder must exist before the write; if it cannot be made, the write is not tried.
    return files::makePrivateFolder(path.parent_path()) && files::writeAtomically(path, text);
}

std::optional<std::string> Keychain::password(const std::string& account, const std::string& service) {
    if (unavailable_) return std::nullopt;
    loadIfNeeded();
    auto it = items_.find({account, service});
    if (it == items_.end()) return std::nullopt;
    return it->second;
}

bool Keychain::setPassword(const std::string& account, const std::string& service, const std::string& secret) {
    if (unavailable_) return false;
    loadIfNeeded();
    auto next = items_;
    next[{account, service}] = secret;
    // Memory changes only once the file holds the change.
    if (!save(next)) return false;
    items_ = std::move(next);
    return true;
}

bool Keychain::remove(const std::string& account, const std::string& service) {
    if (unavailable_) return false;
    loadIfNeeded();
    auto next = items_;
    // Removing an absent pair returns false and leaves the file unwritten.
    if (next.erase({account, service}) == 0) return false;
    if (!save(next)) return false;
    items_ = std::move(next);
    return true;
}

}  // namespace fnd
