/*
 * Writes and reads the delivery record by walking one table of keys and members, so both
 * directions use the same spelling.
 */
#include "HttpKit/Insurance/KXCIDeliverInfo.h"

#include "HttpKit/HttpKitSupport.h"

namespace {
using DeliverField = std::optional<std::string> KXCIDeliverInfo::*;
// Each key repeats its member's name letter for letter, odd spellings included; a key changed here
// changes what is sent and what is read.
const std::pair<const char*, DeliverField> kDeliverFields[] = {
    {"deliveryDate", &KXCIDeliverInfo::deliveryDate},
    {"addressseeName", &KXCIDeliverInfo::addressseeName},
    {"addressseeMobilephone", &KXCIDeliverInfo::addressseeMobilephone},
    {"addresseeProvince", &KXCIDeliverInfo::addresseeProvince},
    {"addresseeCity", &KXCIDeliverInfo::addresseeCity},
    {"addresseeTown", &KXCIDeliverInfo::addresseeTown},
    {"addresseeDetails", &KXCIDeliverInfo::addresseeDetails},
    {"insuredAddresseeDetails", &KXCIDeliverInfo::insuredAddresseeDetails},
};
}  // namespace

fnd::Value KXCIDeliverInfo::toDictionary() const {
    fnd::Value d = fnd::Value::object();
    for (const auto& [key, member] : kDeliverFields) putIfSet(d, key, this->*member);
    return d;
}

std::shared_ptr<KXCIDeliverInfo> KXCIDeliverInfo::fromDictionary(const fnd::Value& dict) {
    if (!dict.is_object()) return nullptr;
    auto info = create();
    // A value that is no text leaves only its own field unset; the rest of the record is still
    // read.
    for (const auto& [key, member] : kDeliverFields) (*info).*member = httpkit::textAt(dict, key);
    return info;
}
