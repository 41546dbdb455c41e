#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// The parameters of one taxi order, sent whole by the add-order request: the hailing screen fills
// the route and the car, the progress screen the member's id and phone just before sending.
class KXTaxiAddOrderParam : public fnd::Object {
public:
    FND_CREATE(KXTaxiAddOrderParam)
    std::optional<std::string> orderTotalAmount, userId, cityCode, cityName, ruleCode, ruleName, carTypeCode, comboId,
        callCarType, startTime, passengerPhone, startLatitude, startLongitude, startAddressName, startAddressDetail,
        endLatitude, endLongitude, endAddressName, endAddressDetail, currentLatitude, currentLongitude, mapType,
        smsPolicy;

    // Every set field under its name.
    fnd::Value dictionary() const;
};
