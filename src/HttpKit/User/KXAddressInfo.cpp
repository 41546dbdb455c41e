#include "HttpKit/User/KXAddressInfo.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXAddressInfo> KXAddressInfo::initWithDictionary(const fnd::Value& dict) {
    auto a = create();
    if (!dict.is_object()) return a;
    auto text = [&dict](const char* key) { return httpkit::textAt(dict, key); };
    a->addr_id = text("addressId");
    a->consignee = text("consignee");
    a->regionId = text("regionId");
    a->regionName = text("regionName");
    a->provinceName = text("provinceName");
    a->cityName = text("cityName");
    a->areaId = text("areaId");
    a->areaName = text("areaName");
    a->address = text("address");
    a->phoneMobile = text("phoneMobile");
    a->mobile = text("mobile");
    a->realName = text("realName");
    if (fnd::hasLength(a->areaName)) {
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
    if (!fnd::hasLength(phoneMobile)) phoneMobile = httpkit::textAt(info, "telephone");
}

std::string KXAddressInfo::fullRegion() const {
    std::string out;
    for (const auto* part : {&provinceName, &cityName, &areaName})
        if (*part) out += **part;
    return out;
}
