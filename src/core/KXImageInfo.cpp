/*
 * Converts picture records to and from dictionaries and builds their addresses by joining text.
 * Reading and writing use the same four keys, so a record survives the round trip, with unset
 * fields left out.
 */
#include "core/KXImageInfo.h"

namespace {
// A missing key or a value of another type leaves out as it was, so the number 3 under "index" is
// not read.
void imageInfoRead(const fnd::Value& d, const char* key, std::optional<std::string>& out) {
    auto it = d.find(key);
    if (it != d.end() && it->is_string()) out = it->get<std::string>();
}
void imageInfoWrite(fnd::Value& d, const char* key, const std::optional<std::string>& v) {
    if (v) d[key] = *v;
}
}  // namespace

KXImageInfo KXImageInfo::fromDictionary(const fnd::Value& dict) {
    KXImageInfo info;
    if (!dict.is_object()) return info;
    imageInfoRead(dict, "index", info.index);
    imageInfoRead(dict, "imageUrl", info.imageUrl);
    imageInfoRead(dict, "imageName", info.imageName);
    imageInfoRead(dict, "imageFileType", info.imageFileType);
    return info;
}

fnd::Value KXImageInfo::toDictionary() const {
    fnd::Value d = fnd::Value::object();
    imageInfoWrite(d, "index", index);
    imageInfoWrite(d, "imageUrl", imageUrl);
    imageInfoWrite(d, "imageName", imageName);
    imageInfoWrite(d, "imageFileType", imageFileType);
    return d;
}

// A missing part adds nothing (never a placeholder word).
std::string KXImageInfo::defaultURL() const { return imageUrl.value_or("") + imageFileType.value_or(""); }

// The underscore is added without checks: "pic" with "s" gives "pic_s", and an empty suffix gives
// "pic_".
std::string imageSizedURL(std::string_view base, std::string_view sizeSuffix) {
    std::string out(base);
    out += '_';
    out += sizeSuffix;
    return out;
}
