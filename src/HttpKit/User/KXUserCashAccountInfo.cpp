/*
 * Builds a cash account from a dictionary, keeping the amounts as text and turning the balance
 * into Money only on request.
 */
#include "HttpKit/User/KXUserCashAccountInfo.h"

#include "HttpKit/HttpKitSupport.h"

Money KXUserCashAccountInfo::balanceAmount() const {
    // A missing balance skips the parse; that case and a failed parse both end as nullopt, which
    // becomes a default Money below.
    auto value = balance ? Money::parse(*balance) : std::nullopt;
    return value.value_or(Money());
}

std::shared_ptr<KXUserCashAccountInfo> KXUserCashAccountInfo::initWithDictionary(const fnd::Value& dict) {
    auto info = create();
    if (!dict.is_object()) return info;
    info->currencyTypeCode = httpkit::textAt(dict, "currencyTypeCode");
    info->balance = httpkit::textAt(dict, "balance");
    info->canExtractBalance = httpkit::textAt(dict, "canExtractBalance");
    info->noExtractBalance = httpkit::textAt(dict, "noExtractBalance");
    return info;
}
