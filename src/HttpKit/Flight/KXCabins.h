#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/Money.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace httpkit {
class ModelReader;
}

// One cabin of a flight: its class, discount, taxes, where it is sold, what it allows and its
// refund and change texts. The search form also keeps its chosen class in one (`type`).
class KXCabins : public fnd::Object {
    FND_CREATE(KXCabins)
public:
    KXCabins() = default;

    std::optional<std::string> cabinId, flightId, cabinType, cabinCode, cabinName;
    int32_t type = 0;  // 0 any class ("不限"), 3 economy ("经济舱"), 1 first or business ("头等舱/商务舱")
    int64_t stock = 0;
    std::optional<std::string> discount;  // in tenths of the full fare; 10 or more is the full fare
    Money cabinTypePrice, singlePrice, roundFullPrice, profit, roundPrice, roundProfit;
    Money airportTax, fuelTax;  // of one adult ticket
    bool isChild = false;
    std::optional<std::string> extraData;
    int64_t optionset = 0;
    double updated = 0, expire = 0;
    int64_t sourceFrom = 0;  // 1 and 3: sold by the airline-ticket partner
    std::optional<std::string> alertedRule, refundRule, otherRule;
    bool supportJourney = false, supportChild = false, supportBaby = false;

    // A cabin of one dictionary; nothing when it does not map.
    static std::shared_ptr<KXCabins> fromDictionary(const fnd::Value& dict);
    void readFields(httpkit::ModelReader& r);
};
