#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseResponse.h"

// A delivery address as mall orders carry it. Stands in until the address book lands and
// replaces it: only what the order records read.
class KXAddressInfo : public fnd::Object, public RWResponseResolve {
public:
    FND_CREATE(KXAddressInfo)
    std::optional<std::string> addr_id, consignee, regionId, regionName, provinceName, cityName, areaId, areaName,
        address, phoneMobile, mobile, realName;
    // The region picks of a form: names and ids of province, city and area (areaName/areaId above),
    // and the codes a stored address carries (province, city, region), which win when set.
    std::optional<std::string> provinceId, cityId, province, city, region;
    // Province, city and area names joined without separator, each only when present.
    std::string fullRegion() const;

    // The list form: keys bear the field names, except "addressId" for addr_id; an area, when
    // named, becomes the region.
    static std::shared_ptr<KXAddressInfo> initWithDictionary(const fnd::Value& dict);
    // The portal form ("addr_id", "consignee", "region_id", "region_name", "address", "phone_mob"
    // else "telephone").
    void initWithDataInfo(const fnd::Value& info) override;
};
