/*
 * Maps one delivery option leniently: input that is no dictionary still gives an object, with its
 * defaults, instead of null.
 */
#include "HttpKit/Cart/KXExpressInfo.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXExpressInfo> KXExpressInfo::initWithDictionary(const fnd::Value& dict) {
    auto info = create();
    if (!dict.is_object()) return info;
    info->expressId = httpkit::textAt(dict, "id");
    info->expressName = httpkit::textAt(dict, "deliveryName");
    // Must come after the "deliveryName" read, which it overrides; an empty template name leaves
    // the earlier one standing.
    if (auto name = httpkit::textAt(dict, "template_name"); name && !name->empty()) info->expressName = name;
    info->is_default = fnd::boolValue(dict, "isMajor");
    if (auto available = httpkit::textAt(dict, "isAvailable"); available && !available->empty())
        info->is_support = fnd::boolValue(*available);
    if (auto fee = httpkit::textAt(dict, "deliveryFee")) info->price = Money::leading(*fee);
    return info;
}
