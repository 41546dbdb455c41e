#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

// Whether the payment server holds an order as paid: "0" awaiting payment, "1" paid,
// "2" closed (timed out or cancelled); with what is still due of an order awaiting payment and
// why a closed one closed.
class OrderPayStatusResponse : public RWBaseResponse {
public:
    FND_CREATE(OrderPayStatusResponse)
    std::optional<std::string> payStatus;
    std::optional<std::string> dueAmount;    // yuan, two decimals
    std::optional<std::string> closeReason;  // the words a member reads
    bool isPaid() const { return payStatus && *payStatus == "1"; }
    bool isClosed() const { return payStatus && *payStatus == "2"; }
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The payment server's own record of an order's payment: what the cashier reads before offering
// an order, and after a membership card purchase or upgrade, whose orders have no business server
// of their own.
class OrderPayStatusRequest : public RWBaseRequest {
public:
    FND_CREATE(OrderPayStatusRequest)
    OrderPayStatusRequest();
    std::optional<std::string> orderId, orderCode;
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
