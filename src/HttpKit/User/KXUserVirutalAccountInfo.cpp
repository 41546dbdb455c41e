/*
 * Copies the five text fields of a balance record out of a JSON object and parses the amount only
 * when asked, so a text that is no number stays readable in balance.
 */
#include "HttpKit/User/KXUserVirutalAccountInfo.h"

#include "HttpKit/HttpKitSupport.h"

Money KXUserVirutalAccountInfo::balanceAmount() const {
    auto value = balance ? Money::parse(*balance) : std::nullopt;
    return value.value_or(Money());
}

std::shared_ptr<KXUserVirutalAccountInfo> KXUserVirutalAccountInfo::initWithDictionary(const fnd::Value& dict) {
    auto info = create();
    // Anything but an object gives an empty record, not null.
    if (!dict.is_object()) return info;
    info->balanceId = httpkit::textAt(dict, "balanceId");
    info->accountType = httpkit::textAt(dict, "accountType");
    info->accountTypeName = httpkit::textAt(dict, "accountTypeName");
    info->balance = httpkit::textAt(dict, "balance");
    info->accountId = httpkit::textAt(dict, "accountId");
    return info;
}
