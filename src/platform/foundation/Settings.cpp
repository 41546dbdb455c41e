/*
 * Holds a process-wide tree of JSON settings and answers lookups by key as text or whole numbers.
 * A load parses the file, then copies the tree, fills the sandbox marks into its texts and moves
 * the copy into place, so lookups do no substitution. The text and integer readers both go through
 * find and share its key rules. Nothing here locks, so loading while another thread reads needs
 * ordering from outside.
 */
#include "platform/foundation/Settings.h"

#include "platform/foundation/AppFolders.h"

namespace fnd {

namespace {

constexpr std::string_view kSettingsSandboxMark = "{sandbox}";
constexpr std::string_view kSettingsSandboxHostMark = "{sandboxHost}";

// The search resumes behind the inserted text, so a replacement that itself holds the mark is not
// expanded again and the loop ends.
void settingsReplace(std::string& s, std::string_view mark, const std::string& by) {
    for (size_t at = s.find(mark); at != std::string::npos; at = s.find(mark, at + by.size()))
        s.replace(at, mark.size(), by);
}

// Walks lists and objects down to their texts; object keys are left as they are. The closing brace
// is part of each mark, so the shorter one cannot match inside the longer one.
void settingsSubstitute(Value& v, const std::string& root, const std::string& host) {
    if (v.is_string()) {
        std::string& s = v.get_ref<std::string&>();
        settingsReplace(s, kSettingsSandboxMark, root);
        settingsReplace(s, kSettingsSandboxHostMark, host);
    } else if (v.is_object() || v.is_array()) {
        for (auto& item : v) settingsSubstitute(item, root, host);
    }
}

}  // namespace

Settings& Settings::shared() {
    static Settings settings;
    return settings;
}

void Settings::resetShared() {
    Settings& s = shared();
    s.values_ = Value::object();
    s.sandboxRoot_.clear();
}

bool Settings::load(const std::filesystem::path& file, const std::string& sandboxRoot) {
    auto text = files::read(file);
    if (!text) return false;
    Value v = Value::parse(*text, nullptr, false);
    // With exceptions off, malformed JSON gives a discarded value, which is no object; it fails
    // here like a top-level list, before values_ is touched.
    if (!v.is_object()) return false;
    loadValue(v, sandboxRoot);
    return true;
}

void Settings::loadValue(const Value& values, const std::string& sandboxRoot) {
    if (!values.is_object()) return;
    // "{sandbox}/path" must not become "root//path".
    std::string root = sandboxRoot;
    while (!root.empty() && root.back() == '/') root.pop_back();
    // "{sandboxHost}": the same server as a host (and port), for settings that name hosts.
    const size_t scheme = root.find("://");
    Value copy = values;
    settingsSubstitute(copy, root, scheme == std::string::npos ? root : root.substr(scheme + 3));
    values_ = std::move(copy);
    sandboxRoot_ = root;
}

std::optional<std::string> Settings::find(const std::string& key) const {
    const Value* v = nullptr;
    // The whole key is tried first, so an entry literally named "a.b" wins over "b" nested in "a".
    if (auto it = values_.find(key); it != values_.end()) {
        v = &*it;
    } else {
        v = &values_;
        size_t start = 0;
        while (v) {
            size_t dot = key.find('.', start);
            std::string part = key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
            if (!v->is_object()) return std::nullopt;
            auto it = v->find(part);
            if (it == v->end()) return std::nullopt;
            v = &*it;
            if (dot == std::string::npos) break;
            start = dot + 1;
        }
    }
    if (!v) return std::nullopt;
    if (v->is_string()) return v->get<std::string>();
    if (v->is_number() || v->is_boolean()) return v->dump();
    return std::nullopt;
}

std::string Settings::text(const std::string& key) const { return find(key).value_or(std::string()); }

int64_t Settings::integer(const std::string& key, int64_t fallback) const {
    auto text = find(key);
    if (!text || text->empty()) return fallback;
    try {
        size_t used = 0;
        long long v = std::stoll(*text, &used);
        // stoll stops at the first character it can't use: "12px" uses 2 of 4 and "3.0" uses 1 of
        // 3, so both give the fallback. No digits or an overflow throws and ends there too.
        return used == text->size() ? int64_t(v) : fallback;
    } catch (...) {
        return fallback;
    }
}

std::filesystem::path Settings::developmentFile() { return AppFolders::resourceRoot() / "config" / "development.json"; }

}  // namespace fnd
