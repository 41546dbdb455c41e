#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Hotel/KXHotelOrderBase.h"
#include "core/RWBaseRequest.h"

// The cancelled order's head, from "result" when the server sends one.
class KXHotelOrderCancelResponse : public RWBaseResponse {
public:
    FND_CREATE(KXHotelOrderCancelResponse)
    std::shared_ptr<KXHotelOrderBase> order;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Cancels an open hotel order with the member's reason.
class KXHotelOrderCancelRequest : public RWBaseRequest {
public:
    // The reason a member's own cancel gives the hotel.
    static constexpr const char* kMemberReasonCode = "1";
    static constexpr const char* kMemberReason = "行程有变，不需要了";

    FND_CREATE(KXHotelOrderCancelRequest)
    KXHotelOrderCancelRequest();
    std::optional<std::string> orderId;
    std::optional<std::string> reasonCode = std::string(kMemberReasonCode);
    std::optional<std::string> reasonContent = std::string(kMemberReason);
    std::optional<std::string> order_id, cancel_reason, reason_content;  // never sent
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
