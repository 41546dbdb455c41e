/*
 * Builds identity-document types, either from a server entry or as the fixed resident ID card.
 */
#include "HttpKit/Member/KXCardType.h"

#include "HttpKit/HttpKitSupport.h"
#include "platform/foundation/Text.h"

KXCardType KXCardType::fromDictionary(const fnd::Value& dict) {
    KXCardType t;
    t.certifacateCode = httpkit::textAt(dict, "certifacateCode");
    t.certifacateName = httpkit::textAt(dict, "certifacateName");
    return t;
}

KXCardType KXCardType::residentIdCard() {
    KXCardType t;
    t.certifacateCode = "01";
    t.certifacateName = "身份证";
    return t;
}

// The code is compared as a number, so "01" and "1" both match; an unset code gives false.
bool KXCardType::isResidentIdCard() const { return certifacateCode && fnd::intValue(*certifacateCode) == 1; }
