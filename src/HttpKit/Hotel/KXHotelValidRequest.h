#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/Money.h"
#include "core/RWBaseRequest.h"

// What the server says of a rate for the stay, the rooms and the arrival time: the amount to pay
// and the guarantee it asks. Values that are no text stay empty.
class KXHotelValidResponse : public RWBaseResponse {
public:
    FND_CREATE(KXHotelValidResponse)
    Money totalAmount;
    int64_t points = 0;
    int64_t productTypeCode = 0;
    Money guaranteeAmount;
    std::optional<std::string> guaranteeDescription, guaranteeCurrencyCode;
    std::optional<std::string> cancelStartTime, cancelEndTime, cancelAmount, cancelCurrencyCode;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The stock and guarantee check of one rate.
class KXHotelValidRequest : public RWBaseRequest {
public:
    FND_CREATE(KXHotelValidRequest)
    KXHotelValidRequest();
    std::optional<std::string> productSKUId, latestArrivalTime, roomNumber, customerNumber;
    std::optional<std::string> hotelProductId, hotelRoomTypeId;  // kept, not sent
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

// One guarantee rule (capitalised keys); texts only.
struct KXHotelGuaranteePayment {
    std::optional<std::string> GuaranteeCode, Start, End, Amount, CurrencyCode;
    static KXHotelGuaranteePayment initWithDataInfo(const fnd::Value& dict);
};
