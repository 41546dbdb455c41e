/*
 * Moves the policy's seven optional texts to and from a dictionary by walking a key table beside a
 * matching list of fields.
 */
#include "core/KXPolicy.h"

namespace {
// Keys and both slots arrays pair up by position: index 1 is "expiredDay" and &p.expiredDay. A new
// field must go in at the same place in all three, or values land in the wrong field.
const char* const kPolicyKeys[] = {"renewal",    "expiredDay",        "renewalFee",       "points",
                                   "policyType", "insuranceTypeCode", "insuranceTypeName"};
}  // namespace

KXPolicy KXPolicy::fromDictionary(const fnd::Value& dict) {
    KXPolicy p;
    std::optional<std::string>* slots[] = {&p.renewal,    &p.expiredDay,        &p.renewalFee,       &p.points,
                                           &p.policyType, &p.insuranceTypeCode, &p.insuranceTypeName};
    if (!dict.is_object()) return p;
    for (size_t i = 0; i < std::size(kPolicyKeys); ++i) {
        auto it = dict.find(kPolicyKeys[i]);
        if (it != dict.end() && it->is_string()) *slots[i] = it->get<std::string>();
    }
    return p;
}

fnd::Value KXPolicy::toDictionary() const {
    const std::optional<std::string>* slots[] = {&renewal,    &expiredDay,        &renewalFee,       &points,
                                                 &policyType, &insuranceTypeCode, &insuranceTypeName};
    fnd::Value d = fnd::Value::object();
    // Unset fields are left out, but an empty text is written.
    for (size_t i = 0; i < std::size(kPolicyKeys); ++i)
        if (*slots[i]) d[kPolicyKeys[i]] = **slots[i];
    return d;
}
