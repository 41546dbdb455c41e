#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

// Only the base fields; callers read status.
class KXFlilghtCancelResponse : public RWBaseResponse {
    FND_CREATE(KXFlilghtCancelResponse)
};

// Cancels an unpaid flight order by its code.
class KXFlilghtCancelRequest : public RWBaseRequest {
    FND_CREATE(KXFlilghtCancelRequest)
public:
    KXFlilghtCancelRequest();
    std::optional<std::string> user_id, orderCode;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

// succ: "data" is a dictionary whose "code" reads 200.
class KXFlightDelOrderResponse : public RWBaseResponse {
    FND_CREATE(KXFlightDelOrderResponse)
public:
    bool succ = false;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Deletes a cancelled or refunded flight order by its id.
class KXFlightDelOrderRequest : public RWBaseRequest {
    FND_CREATE(KXFlightDelOrderRequest)
public:
    KXFlightDelOrderRequest();
    std::optional<std::string> order_id, user_id;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

class KXFlightInvoiceResponse : public RWBaseResponse {
    FND_CREATE(KXFlightInvoiceResponse)
};

// The voucher's postal delivery for an order, through the flight service. No screen sends it.
class KXFlightInvoiceRequest : public RWBaseRequest {
    FND_CREATE(KXFlightInvoiceRequest)
public:
    KXFlightInvoiceRequest();
    std::optional<std::string> user_id, order_no, passengers, contact, tel, zip_code, province, city, address;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
