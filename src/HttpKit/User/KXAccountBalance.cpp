/*
 * Copies one JSON record of a balance movement into a value object, each text going to the field
 * named like its key.
 */
#include "HttpKit/User/KXAccountBalance.h"

#include "HttpKit/HttpKitSupport.h"

KXAccountBalance KXAccountBalance::fromDictionary(const fnd::Value& dict) {
    KXAccountBalance b;
    b.tradeNumber = httpkit::textAt(dict, "tradeNumber");
    b.businessTypeName = httpkit::textAt(dict, "businessTypeName");
    b.operateTypeName = httpkit::textAt(dict, "operateTypeName");
    b.tradeOrderNumber = httpkit::textAt(dict, "tradeOrderNumber");
    b.tradeDescription = httpkit::textAt(dict, "tradeDescription");
    // The amount is kept as text, so code that computes with it has to parse it first.
    b.tradeAmount = httpkit::textAt(dict, "tradeAmount");
    b.createdTime = httpkit::textAt(dict, "createdTime");
    b.operateTypeCode = httpkit::textAt(dict, "operateTypeCode");
    b.iconUrl = httpkit::textAt(dict, "iconUrl");
    return b;
}
