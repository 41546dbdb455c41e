/*
 * Reads gift-insurance types out of a reply: the list method walks the array and hands each
 * dictionary to the single-record method, which copies five optional texts by key.
 */
#include "HttpKit/Insurance/KXPolicyType.h"

KXPolicyType KXPolicyType::fromDictionary(const fnd::Value& dict) {
    KXPolicyType t;
    t.insuranceTypeCode = fnd::stringOrNothing(dict, "insuranceTypeCode");
    t.insuranceTypeName = fnd::stringOrNothing(dict, "insuranceTypeName");
    t.insuranceTypeDescription = fnd::stringOrNothing(dict, "insuranceTypeDescription");
    t.insuranceProvision = fnd::stringOrNothing(dict, "insuranceProvision");
    t.status = fnd::stringOrNothing(dict, "status");
    return t;
}

std::vector<KXPolicyType> KXPolicyType::listFromArray(const fnd::Value& array) {
    std::vector<KXPolicyType> list;
    // A value that is no array, such as null, gives an empty list.
    if (!array.is_array()) return list;
    for (const auto& e : array)
        if (e.is_object()) list.push_back(fromDictionary(e));
    return list;
}
