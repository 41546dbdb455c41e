/*
 * Holds a hotel room type and the rate plans offered for it as plain data filled from
 * dictionaries. Price and limit fields exist on both classes, and the room's copies come from the
 * room's own dictionary, not from the plan that selectIndex points at.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace httpkit {
// A declaration is enough, since readFields takes the reader by reference.
class ModelReader;
}

// One rate plan read by hand: a value that is not a text leaves its field cleared.
class KXHotelRatePlan {
public:
    std::optional<std::string> infoSource, code, roomTypeId, roomRatePlanName, paymentTypeCode;
    std::optional<std::string> guaranteeFeeCancelTime, createdTime;
    bool status = false;
    double totalFee = 0, averageFee = 0, averageOldFee = 0, point = 0, guaranteeFee = 0;
    int64_t stock = 0, minAmount = 0, minDays = 0, maxDays = 0;
    int64_t isInstantConfirmation = 0, productTypeCode = 0, isGuaranteeFeeCancel = 0;

    static KXHotelRatePlan initWithDataInfo(const fnd::Value& dict);
    // A threshold test: 2 gives false, 3 and 4 give true.
    bool isPrePay() const { return productTypeCode > 2; }
};

// A room type holding its own rate list.
class KXHotelRoom : public fnd::Object {
    FND_CREATE(KXHotelRoom)
public:
    KXHotelRoom() = default;

    std::optional<std::string> commonRoomTypeId, commonRoomTypeCode, roomTypeName, bigLogoUrl, midLogoUrl, smallLogoUrl,
        areaSize, floor, bedType, noSmoking, wifi, broadBand, desc, createdTime, updatedTime, occupancy, breakfastDesc,
        bedInfoDesc, broadnetDesc, HasSmokeCleanRoom;
    bool bedAdd = false, window = false;
    double bedAddFee = 0;
    int64_t standardOccupancy = 0, windowNumber = 0;
    std::optional<std::string> infoSource, code, roomRatePlanName, paymentTypeCode, guaranteeFeeCancelTime;
    bool status = false;
    double totalFee = 0, point = 0, averageFee = 0, averageOldFee = 0, guaranteeFee = 0;
    int64_t stock = 0, minAmount = 0, minDays = 0, maxDays = 0, isInstantConfirmation = 0, productTypeCode = 0,
            isGuaranteeFeeCancel = 0;
    // Held by value, so a pointer from selectRate() becomes invalid once this vector grows or is
    // cleared.
    std::vector<KXHotelRatePlan> rateList;
    int64_t selectIndex = 0;

    // The plan at selectIndex, or nothing past the list's end.
    const KXHotelRatePlan* selectRate() const;
    // Looks at the room's own code, not at the selected plan.
    bool isPrePay() const { return productTypeCode == 3; }

    static std::shared_ptr<KXHotelRoom> fromDictionary(const fnd::Value& dict);
    // Fills the room in place; problems show only in the reader's ok() afterwards.
    void readFields(httpkit::ModelReader& r);
};
