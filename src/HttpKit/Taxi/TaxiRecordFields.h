#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "HttpKit/HttpKitSupport.h"
#include "platform/foundation/Value.h"

// The taxi records are flat text records whose JSON keys are their field names: one table of
// (key, member) per record reads them from a reply and writes the set ones back as a dictionary.
namespace taxirecord {

template <class T>
using TextFields = std::vector<std::pair<const char*, std::optional<std::string> T::*>>;

// Reads every listed key that is present; false when a value has a kind a text cannot take.
template <class T>
bool readTexts(const fnd::Value& dict, T& record, const TextFields<T>& fields) {
    httpkit::ModelReader reader(dict);
    for (const auto& [key, member] : fields) reader.text(key, record.*member);
    return reader.ok();
}

// Whether every listed key is present (a record whose fields are all required).
inline bool hasKeys(const fnd::Value& dict, const std::vector<const char*>& keys) {
    if (!dict.is_object()) return false;
    for (const char* key : keys) {
        auto it = dict.find(key);
        if (it == dict.end() || it->is_null()) return false;
    }
    return true;
}

// The set fields under their names; unset ones are left out.
template <class T>
fnd::Value dictionaryOf(const T& record, const TextFields<T>& fields) {
    fnd::Value out = fnd::Value::object();
    for (const auto& [key, member] : fields)
        if (const auto& value = record.*member) out[key] = *value;
    return out;
}

}  // namespace taxirecord
