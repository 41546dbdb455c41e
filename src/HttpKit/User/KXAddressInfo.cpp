/*
 * Reads delivery addresses from three JSON layouts into one set of fields, then derives display
 * texts, a completeness check and the region to send back. The list layout brings province, city
 * and area under their own keys, while the two order layouts bring one tab-separated region text
 * that splitRegionName takes apart. The text builders work from whichever of these fields were
 * filled.
 */
#include "HttpKit/User/KXAddressInfo.h"

#include <vector>

#include "HttpKit/HttpKitSupport.h"

namespace {

bool addressHas(const std::optional<std::string>& s) { return s && !s->empty(); }

// Empty parts are kept, so the count is one more than the number of tabs: "A\t\tB" gives three
// parts and an empty text gives one empty part.
std::vector<std::string> tabParts(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t tab = text.find('\t', start);
        parts.push_back(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return parts;
}

// Accepts the flag as a boolean, a text or a number, where any non-zero number is true. A missing
// key or another JSON type counts as false.
bool addressFlag(const fnd::Value& dict, const char* key) {
    const fnd::Value* v = fnd::child(dict, key);
    if (!v) return false;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_string()) return fnd::boolValue(v->get<std::string>());
    if (v->is_number()) return v->get<double>() != 0;
    return false;
}

}  // namespace

std::shared_ptr<KXAddressInfo> KXAddressInfo::initWithDictionary(const fnd::Value& dict) {
    auto a = create();
    // A value that is not an object gives a blank address, not a null pointer.
    if (!dict.is_object()) return a;
    auto text = [&dict](const char* key) { return httpkit::textAt(dict, key); };
    a->addr_id = text("addressId");
    a->consignee = text("consignee");
    a->regionId = text("regionId");
    a->regionName = text("regionName");
    a->provinceId = text("provinceId");
    a->provinceName = text("provinceName");
    a->cityId = text("cityId");
    a->cityName = text("cityName");
    a->areaId = text("areaId");
    a->areaName = text("areaName");
    a->address = text("address");
    a->phoneMobile = text("phoneMobile");
    a->province = text("province");
    a->city = text("city");
    a->region = text("region");
    a->mobile = text("mobile");
    a->realName = text("realName");
    a->isDefault = addressFlag(dict, "isDefault");
    // The named area replaces the region's id and name together, so the pair keeps describing the
    // same place.
    if (addressHas(a->areaName)) {
        a->regionId = a->areaId;
        a->regionName = a->areaName;
    }
    return a;
}

void KXAddressInfo::initWithDataInfo(const fnd::Value& info) {
    if (!info.is_object()) return;
    addr_id = httpkit::textAt(info, "addr_id");
    consignee = httpkit::textAt(info, "consignee");
    regionId = httpkit::textAt(info, "region_id");
    regionName = httpkit::textAt(info, "region_name");
    address = httpkit::textAt(info, "address");
    phoneMobile = httpkit::textAt(info, "phone_mob");
    // "telephone" is only a fallback for a missing or empty "phone_mob".
    if (!addressHas(phoneMobile)) phoneMobile = httpkit::textAt(info, "telephone");
    splitRegionName(false);
}

void KXAddressInfo::initWithOrderAddrInfo(const fnd::Value& info) {
    if (!info.is_object()) return;
    addr_id = httpkit::textAt(info, "addr_id");
    consignee = httpkit::textAt(info, "realName");
    regionId = httpkit::textAt(info, "region");
    regionName = httpkit::textAt(info, "regionName");
    address = httpkit::textAt(info, "address");
    phoneMobile = httpkit::textAt(info, "mobile");
    splitRegionName(true);
}

void KXAddressInfo::splitRegionName(bool lastPartIsCity) {
    // Cleared before the split, so names from an earlier fill cannot survive. A region text with
    // other than two or three parts leaves all three unset, and only regionName then holds the
    // region.
    provinceName.reset();
    cityName.reset();
    areaName.reset();
    if (!regionName) return;
    auto parts = tabParts(*regionName);
    if (parts.size() == 2) {
        provinceName = parts[0];
        cityName = lastPartIsCity ? parts.back() : parts[1];
    } else if (parts.size() == 3) {
        provinceName = parts[0];
        cityName = parts[1];
        areaName = parts[2];
    }
}

std::string KXAddressInfo::fullRegion() const {
    std::string out;
    for (const auto* part : {&provinceName, &cityName})
        if (addressHas(*part)) out += **part;
    if (addressHas(areaName))
        out += *areaName;
    else if (addressHas(regionName) && regionName != cityName)  // a city without areas is its own region
        out += *regionName;
    return out;
}

// Of the three readers only initWithDictionary fills areaId and cityId, so an address freshly
// built from an order form returns nothing here.
std::optional<std::string> KXAddressInfo::sentRegionId() const { return addressHas(areaId) ? areaId : cityId; }

// Tests areaId, not areaName, so that the name comes from the same level as the id chosen by
// sentRegionId.
std::optional<std::string> KXAddressInfo::sentRegionName() const { return addressHas(areaId) ? areaName : cityName; }

std::string KXAddressInfo::fullAddress() const { return fullRegion() + address.value_or(""); }

std::optional<std::string> KXAddressInfo::displayForInvoice() const {
    if (!addressHas(consignee)) return std::nullopt;
    // The separating spaces stay even when the region or street is missing, so a receiver "R"
    // alone gives two spaces and "R".
    return regionName.value_or("") + " " + address.value_or("") + " " + *consignee;
}

std::optional<std::string> KXAddressInfo::checkValid() const {
    // Any one of the three names is enough to count as a region. The checks run in the order
    // region, receiver, street, phone, and the first failure decides the message.
    if (!addressHas(provinceName) && !addressHas(cityName) && !addressHas(regionName)) return "请设置配送区域";
    if (!addressHas(consignee)) return "请完善收货人";
    if (!addressHas(address)) return "请完善收货地址";
    if (!addressHas(phoneMobile)) return "请输入正确的电话号码";
    return std::nullopt;
}
