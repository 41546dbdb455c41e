#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// One item of a ride's fare.
class KXTaxiOrderFee : public fnd::Object {
public:
    FND_CREATE(KXTaxiOrderFee)
    std::optional<std::string> feeName, feeType, fee;
    static std::shared_ptr<KXTaxiOrderFee> fromDictionary(const fnd::Value& dict);
};

// The ride partner's live view of a ride: its status, the driver, the car and the fare.
class KXTaxiOrderView : public fnd::Object {
public:
    FND_CREATE(KXTaxiOrderView)
    std::optional<std::string> didiOrderStatus, driverCount, driverName, driverPhone, driverHeadPicUrl, driverLicence,
        driverCarType, driverLevel, driverOrderCount, didiOrderTotalAmount;
    std::vector<std::shared_ptr<KXTaxiOrderFee>> orderFee;  // the fare's items in order
    std::optional<std::string> didiOrderId, didiOrderType, didiOrderExtraInfo, cityCode, carTypeCode, passengerPhone,
        startAddressName, startAddressDetail, endAddressName, endAddressDetail, startLatitude, startLongitude,
        endLatitude, endLongitude, currentLatitude, currentLongitude, startTime, startChargeTime, endChargeTime,
        normalDistance;

    static std::shared_ptr<KXTaxiOrderView> fromDictionary(const fnd::Value& dict);
};
