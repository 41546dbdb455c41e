/*
 * Keeps preferences as a JSON object in memory, backed by a file, with a second layer of
 * registered fallbacks that is never written. Reads look in the stored values first and then in
 * the fallbacks, and the typed getters convert what they find. Each set, and each removal that
 * erases something, rewrites the whole file straight away; synchronize writes it again on request.
 * The shared instance is created and loaded on first use, and nothing here locks.
 */
#include "platform/foundation/UserDefaults.h"

#include <cmath>
#include <limits>

#include "platform/foundation/AppFolders.h"

namespace fnd {

namespace {

// Bytes are kept as {"$data": "<Base64>"} so data() can tell them from texts.
constexpr const char* kUserDefaultsDataTag = "$data";

const char kUserDefaultsB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string userDefaultsEncode(std::string_view bytes) {
    std::string out;
    // Every started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap for texts shorter than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // The uint8_t casts keep a negative char from spreading its sign over the other bytes.
        // "Man" is 0x4D616E and gives "TWFu".
        uint32_t v =
            (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8) | uint8_t(bytes[i + 2]);
        out += kUserDefaultsB64[(v >> 18) & 63];
        out += kUserDefaultsB64[(v >> 12) & 63];
        out += kUserDefaultsB64[(v >> 6) & 63];
        out += kUserDefaultsB64[v & 63];
    }
    // One byte left over gives two characters and "==", two give three characters and "=": "M"
    // becomes "TQ==".
    if (i < bytes.size()) {
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out += kUserDefaultsB64[(v >> 18) & 63];
        out += kUserDefaultsB64[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kUserDefaultsB64[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> userDefaultsDecode(std::string_view text) {
    // Empty text passes and decodes to empty bytes, which is a result and not a failure.
    if (text.size() % 4 != 0) return std::nullopt;
    auto sextet = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int a = sextet(text[i]), b = sextet(text[i + 1]);
        // "=" counts as padding only at the end of the last group; elsewhere sextet gives -1 and
        // the text is refused. For "TQ==" pad is 2, a is 19 and b is 16, so only the top byte is
        // written: 19 * 4 + 1 = 77, "M".
        int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=') : 0;
        int c = pad >= 2 ? 0 : sextet(text[i + 2]);
        int d = pad >= 1 ? 0 : sextet(text[i + 3]);
        if (a < 0 || b < 0 || c < 0 || d < 0) return std::nullopt;
        uint32_t v = (uint32_t(a) << 18) | (uint32_t(b) << 12) | (uint32_t(c) << 6) | uint32_t(d);
        out += char((v >> 16) & 0xFF);
        if (pad < 2) out += char((v >> 8) & 0xFF);
        if (pad < 1) out += char(v & 0xFF);
    }
    return out;
}

// Converting a double that does not fit is undefined in C++, so large values are clamped first;
// 9.2e18 lies just below 2^63. NaN and the infinities give 0.
int64_t userDefaultsToInt(double d) {
    if (!std::isfinite(d)) return 0;
    if (d >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (d <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

std::unique_ptr<UserDefaults>& userDefaultsSlot() {
    static std::unique_ptr<UserDefaults> slot;
    return slot;
}

}  // namespace

UserDefaults& UserDefaults::standard() {
    auto& slot = userDefaultsSlot();
    if (!slot) {
        slot = std::make_unique<UserDefaults>();
        slot->load();
    }
    return *slot;
}

// The fallbacks are dropped too and must be registered again. The file is not deleted, so what it
// holds comes back through load.
void UserDefaults::resetStandard() {
    // Same object, so references taken before stay valid.
    UserDefaults& d = standard();
    d.stored_ = Value::object();
    d.registered_ = Value::object();
    d.load();
}

std::filesystem::path UserDefaults::filePath() const { return AppFolders::preferences() / "defaults.json"; }

void UserDefaults::load() {
    // Cleared before reading, so a missing file leaves no values from an earlier load.
    stored_ = Value::object();
    auto text = files::read(filePath());
    if (!text) return;
    // A damaged file reads as empty; the next write replaces it.
    Value v = Value::parse(*text, nullptr, false);
    if (v.is_object()) stored_ = std::move(v);
}

// Merges key by key: a later call overrides fallbacks of the same name and keeps the others.
// Stored values still win over them.
void UserDefaults::registerDefaults(const Value& fallbacks) {
    if (!fallbacks.is_object()) return;
    for (auto it = fallbacks.begin(); it != fallbacks.end(); ++it) registered_[it.key()] = it.value();
}

// Gives a copy, so changing the result does not change the store; changes go through setObject.
std::optional<Value> UserDefaults::object(const std::string& key) const {
    if (auto it = stored_.find(key); it != stored_.end()) return *it;
    if (auto it = registered_.find(key); it != registered_.end()) return *it;
    return std::nullopt;
}

void UserDefaults::setObject(const std::string& key, Value v) {
    // Null means removal, so a registered fallback for the key shows again.
    if (v.is_null()) {
        remove(key);
        return;
    }
    stored_[key] = std::move(v);
    // The outcome of the write is not passed on, and the new value stays in memory either way;
    // synchronize is the call that reports it.
    writeOut(false);
}

void UserDefaults::remove(const std::string& key) {
    // Erasing a key that is not stored costs no write. A fallback stays, so has can still be true
    // afterwards.
    if (stored_.erase(key) > 0) writeOut(false);
}

bool UserDefaults::has(const std::string& key) const { return stored_.contains(key) || registered_.contains(key); }

std::optional<std::string> UserDefaults::string(const std::string& key) const {
    auto v = object(key);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

bool UserDefaults::boolean(const std::string& key) const {
    auto v = object(key);
    if (!v) return false;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number_integer()) return v->get<int64_t>() != 0;
    if (v->is_number()) return v->get<double>() != 0;
    if (v->is_string()) return boolValue(v->get_ref<const std::string&>());
    return false;
}

int64_t UserDefaults::integer(const std::string& key) const {
    auto v = object(key);
    if (!v) return 0;
    if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
    // Must come before the integer test, which is also true for unsigned numbers: there a value
    // above the int64_t maximum would turn negative, while here it is held at the maximum.
    if (v->is_number_unsigned()) {
        uint64_t u = v->get<uint64_t>();
        return u > uint64_t(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max() : int64_t(u);
    }
    if (v->is_number_integer()) return v->get<int64_t>();
    if (v->is_number()) return userDefaultsToInt(v->get<double>());
    if (v->is_string()) return longLongValue(v->get_ref<const std::string&>());
    return 0;
}

double UserDefaults::number(const std::string& key) const {
    auto v = object(key);
    if (!v) return 0;
    if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
    if (v->is_number()) return v->get<double>();
    if (v->is_string()) return doubleValue(v->get_ref<const std::string&>());
    return 0;
}

std::optional<std::string> UserDefaults::data(const std::string& key) const {
    auto v = object(key);
    // Only an object whose single entry is the tag with a text counts as bytes; a dictionary with
    // further keys gives nothing.
    if (!v || !v->is_object() || v->size() != 1) return std::nullopt;
    auto it = v->find(kUserDefaultsDataTag);
    if (it == v->end() || !it->is_string()) return std::nullopt;
    return userDefaultsDecode(it->get_ref<const std::string&>());
}

// The Base64 form keeps bytes intact that writeOut would replace in a plain text for not being
// UTF-8.
void UserDefaults::setData(const std::string& key, std::string_view bytes) {
    Value tagged = Value::object();
    tagged[kUserDefaultsDataTag] = userDefaultsEncode(bytes);
    setObject(key, std::move(tagged));
}

bool UserDefaults::synchronize() { return writeOut(true); }

// Writes only stored_, so changed fallbacks in a later run apply to every key the user has not
// set.
bool UserDefaults::writeOut(bool durable) {
    // A text that is not UTF-8 is written with replacement characters
    // rather than making the whole file unwritable.
    std::string text = stored_.dump(2, ' ', false, Value::error_handler_t::replace);
    return durable ? files::writeAtomically(filePath(), text) : files::writeAtomicallyUnsynced(filePath(), text);
}

}  // namespace fnd
