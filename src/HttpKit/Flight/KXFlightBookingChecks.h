#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/Money.h"
#include "core/RWBaseRequest.h"
#include "platform/foundation/Object.h"

namespace httpkit {
class ModelReader;
}

// The stock of a cabin SKU with its child and infant prices; every amount exact.
class KXFlightSKUStock : public fnd::Object {
    FND_CREATE(KXFlightSKUStock)
public:
    int64_t stock = 0;
    Money childSinglePrice, childCabinTypePrice, childPoints, childAirportTax, childFuelTax;
    Money babyFee, babyPrice, babyPoints;
    Money singlePrice;
    std::optional<std::string> returnAmount;  // cash back of one adult ticket
    Money cabinTypePrice, points, airportTax, fuelTax;

    // Nothing when "data" is no dictionary or a field has a value of the wrong kind.
    static std::shared_ptr<KXFlightSKUStock> fromDictionary(const fnd::Value& dict);
};

class KXFlightStockResponse : public RWBaseResponse {
    FND_CREATE(KXFlightStockResponse)
public:
    std::shared_ptr<KXFlightSKUStock> skuStock;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The stock, child and infant prices of one cabin SKU.
class KXFlightStockReqeust : public RWBaseRequest {
    FND_CREATE(KXFlightStockReqeust)
public:
    KXFlightStockReqeust();
    std::optional<std::string> skuId;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

// The price of posting the reimbursement voucher, in money and cash coupons.
class KXFlightGetJourneyPriceResp : public RWBaseResponse {
    FND_CREATE(KXFlightGetJourneyPriceResp)
public:
    Money price, point;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

class KXFlightGetJourneyPriceReq : public RWBaseRequest {
    FND_CREATE(KXFlightGetJourneyPriceReq)
public:
    KXFlightGetJourneyPriceReq();
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

// Whether a cabin sells child tickets, asked of the flight service directly; no screen sends it.
class KXCheckChildTicketResponse : public RWBaseResponse {
    FND_CREATE(KXCheckChildTicketResponse)
public:
    bool hasChildrenTicket() const { return hasChildrenTicket_; }
    Money single_price, airport_tax, fuel_tax, cPoint, bbPrice, bbFee, bbPoint;
    void initWithJsonDictionary(const fnd::Value& dict) override;

private:
    bool hasChildrenTicket_ = false;
};

class KXCheckChildTicketReqeust : public RWBaseRequest {
    FND_CREATE(KXCheckChildTicketReqeust)
public:
    KXCheckChildTicketReqeust();
    std::optional<std::string> flight_date, org_city, dst_city, cabin_code, flight_no;
    std::optional<std::string> pass_type = std::string("CH");
    int32_t source = 0;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
