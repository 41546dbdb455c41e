#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Product/KXProductSKU.h"

// One bookable rate plan of one room type for a stay. Its element's "expandedResponse" entries are
// lifted over the element before it is read.
class KXHotelSKU : public KXProductSKU {
    FND_CREATE(KXHotelSKU)
public:
    KXHotelSKU() = default;

    std::optional<std::string> commonRoomTypeId, roomTypeName, roomRatePlanName, productTypeCode;
    double averageFee = 0;  // per night, yuan; shown rounded, never summed
    int64_t status = 0;     // 0: not bookable now
    std::optional<std::string> midLogoUrl, bigLogoUrl, smallLogoUrl;
    std::optional<std::string> areaSize, bedType, floor;
    int64_t standardOccupancy = 0;
    int64_t wifi = 0, broadBand = 0;  // 1 free, 2 charged, other none
    int64_t numberOfBreakfast = 0;
    int64_t selectIndex = 0;  // the plan's place in its room type when opened

    // Stored as delivered.
    std::optional<std::string> commonRoomTypeCode, roomTypeCode, code;
    int64_t bedAdd = 0, windowNumber = 0, isInstantConfirmation = 0;
    double averageOldFee = 0;
    std::optional<std::string> startDate, endDate, createdTime, updatedTime, paymentTypeCode;
    int64_t minAmount = 0, minDays = 0, maxDays = 0;
    std::optional<std::string> guaranteeTypeCode;
    int64_t guaranteeFee = 0, isGuaranteeFeeCancel = 0, isSupportInvoice = 0;

    // Prepaid: the product type code reads as the integer 3 ("3", "03").
    bool isPrePay() const;

    // The plan of one reply element; nothing when it is no dictionary or does not map.
    static std::shared_ptr<KXHotelSKU> fromDictionary(const fnd::Value& element);
    void readFields(httpkit::ModelReader& r) override;
};
