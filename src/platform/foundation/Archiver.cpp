#include "platform/foundation/Archiver.h"

namespace fnd::archiver {

std::string archive(const Value& keyed) {
    Value doc = Value::object();
    doc["$archive"] = 1;
    doc["root"] = keyed;
    try {
        return doc.dump();
    } catch (const Value::exception&) {
        return {};  // a text that is not UTF-8 cannot be archived
    }
}

std::optional<Value> unarchive(std::string_view bytes) {
    Value doc = Value::parse(bytes, nullptr, false);
    if (!doc.is_object() || doc.size() != 2) return std::nullopt;
    auto version = doc.find("$archive");
    auto root = doc.find("root");
    if (version == doc.end() || root == doc.end()) return std::nullopt;
    if (!version->is_number_integer() || version->get<int64_t>() != 1) return std::nullopt;
    return std::move(*root);
}

}  // namespace fnd::archiver
