#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseResponse.h"

// A delivery address: receiver, region (province, city, area), street and phone, and
// whether it is the member's default. Built from three JSON forms: the address list's,
// the mall order's and the order centre's. A copy is fully independent.
class KXAddressInfo : public fnd::Object, public RWResponseResolve {
public:
    FND_CREATE(KXAddressInfo)
    std::optional<std::string> addr_id, consignee, regionId, regionName, provinceId, provinceName, cityId, cityName,
        areaId, areaName, address, phoneMobile, province, city, region, mobile, realName;
    bool isDefault = false;

    // The list form (address list, add and update replies): keys bear the field names, except
    // "addressId" for addr_id; an area, when named, becomes the region.
    static std::shared_ptr<KXAddressInfo> initWithDictionary(const fnd::Value& dict);
    // The mall order form ("deliveryAddressPO").
    void initWithDataInfo(const fnd::Value& info) override;
    // The order centre's form.
    void initWithOrderAddrInfo(const fnd::Value& info);

    std::shared_ptr<KXAddressInfo> copy() const { return std::make_shared<KXAddressInfo>(*this); }

    // Province, city, then area (or the region name without an area), without separators.
    std::string fullRegion() const;
    // fullRegion followed directly by the street.
    std::string fullAddress() const;
    std::string addressDetail() const { return fullRegion(); }
    // "region street receiver", or nothing without a receiver.
    std::optional<std::string> displayForInvoice() const;
    // The message of the first missing part, or nothing when the address is complete.
    std::optional<std::string> checkValid() const;
    // The region sent back to the server: the area, or the city for a city without areas.
    std::optional<std::string> sentRegionId() const;
    std::optional<std::string> sentRegionName() const;

private:
    // Names the province, city and area from a region text of tab-separated parts.
    void splitRegionName(bool lastPartIsCity);
};
