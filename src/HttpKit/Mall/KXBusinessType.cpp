/*
 * Reads one business type; a non-object gives null, while a missing code or name only leaves that
 * field unset.
 */
#include "HttpKit/Mall/KXBusinessType.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXBusinessType> KXBusinessType::initWithDictionary(const fnd::Value& dict) {
    if (!dict.is_object()) return nullptr;
    auto type = create();
    type->businessTypeCode = httpkit::textAt(dict, "businessTypeCode");
    type->businessTypeName = httpkit::textAt(dict, "businessTypeName");
    return type;
}
