/*
 * Fills a card's activation record from a dictionary by walking a table that pairs each server key
 * with the member it belongs to.
 */
#include "HttpKit/Member/KXActivateInfo.h"

#include "HttpKit/HttpKitSupport.h"

KXActivateInfo KXActivateInfo::fromDictionary(const fnd::Value& dict) {
    KXActivateInfo i;
    // The pointer to member lets one loop assign all the fields; a new field needs its declaration
    // in the class and a row in the table.
    struct Key {
        const char* name;
        std::optional<std::string> KXActivateInfo::*member;
    };
    // The names are looked up as spelled, case included, so "Activateid" must keep its capital.
    static const Key kActivateKeys[] = {
        {"memberCardNumber", &KXActivateInfo::memberCardNumber},
        {"memberCardPassword", &KXActivateInfo::memberCardPassword},
        {"policyType", &KXActivateInfo::policyType},
        {"insuranceTypeName", &KXActivateInfo::insuranceTypeName},
        {"insuranceProvision", &KXActivateInfo::insuranceProvision},
        {"insuranceTypeCode", &KXActivateInfo::insuranceTypeCode},
        {"active_time", &KXActivateInfo::active_time},
        {"agency_id", &KXActivateInfo::agency_id},
        {"company_id", &KXActivateInfo::company_id},
        {"deadline", &KXActivateInfo::deadline},
        {"Activateid", &KXActivateInfo::Activateid},
        {"memberCardId", &KXActivateInfo::memberCardId},
        {"phone_mob", &KXActivateInfo::phone_mob},
        {"status", &KXActivateInfo::status},
    };
    for (const auto& k : kActivateKeys) i.*(k.member) = httpkit::textAt(dict, k.name);
    return i;
}
