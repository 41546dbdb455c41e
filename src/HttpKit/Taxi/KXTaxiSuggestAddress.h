#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// One suggested address; the hailing screen keeps picked ones, as dictionaries, as its history.
class KXTaxiSuggestAddress : public fnd::Object {
public:
    FND_CREATE(KXTaxiSuggestAddress)
    std::optional<std::string> addressInput, address, addressDetail, latitude, longitude, cityCode, cityName;

    static std::shared_ptr<KXTaxiSuggestAddress> fromDictionary(const fnd::Value& dict);
    // The set fields under their names.
    fnd::Value dictionary() const;
};
