/*
 * Reads the picture addresses and keeps one current record for the whole program, null until the
 * first setShared().
 */
#include "HttpKit/Product/KXExpensiveInfo.h"

#include "HttpKit/HttpKitSupport.h"

namespace {
std::shared_ptr<KXExpensiveInfo>& expensiveShared() {
    static std::shared_ptr<KXExpensiveInfo> info;
    return info;
}
}  // namespace

std::string KXExpensiveInfo::img_key1() const {
    // Presence decides, not length: with guijiupei unset, fake = "" and lightning = "a", the
    // result is "" and lightning is never looked at.
    for (const auto* v : {&guijiupei, &fake, &lightning})
        if (*v) return **v;
    return guarantee.value_or("");
}

std::shared_ptr<KXExpensiveInfo> KXExpensiveInfo::fromDictionary(const fnd::Value& dict) {
    auto info = KXExpensiveInfo::create();
    if (!dict.is_object()) return info;
    info->guijiupei = httpkit::textAt(dict, "guijiupei");
    info->fake = httpkit::textAt(dict, "fake");
    info->lightning = httpkit::textAt(dict, "lightning");
    info->guarantee = httpkit::textAt(dict, "guarantee");
    return info;
}

// The static slot shares ownership, so the record outlives the response that parsed it.
void KXExpensiveInfo::setShared() { expensiveShared() = self<KXExpensiveInfo>(); }

std::shared_ptr<KXExpensiveInfo> KXExpensiveInfo::sharedInfo() { return expensiveShared(); }
