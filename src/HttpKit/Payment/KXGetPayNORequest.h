#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/Money.h"
#include "core/RWBaseRequest.h"
#include "platform/services/LaunchServices.h"

// The payment server's answer to a confirmation: the trade number, the bank-card
// transaction number, the amount still to pay in cash, the wallet service's notify
// address and the WeChat pay request.
class KXGetPayNOResponse : public RWBaseResponse {
public:
    FND_CREATE(KXGetPayNOResponse)
    std::optional<std::string> tradeItemCode, ylPrepayNo, cashAmount, notifyUrl;
    std::shared_ptr<sdk::PayReq> wxPayInfo = std::make_shared<sdk::PayReq>();
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Tells the payment server the chosen channel and the part taken from the wallet.
class KXGetPayNORequest : public RWBaseRequest {
public:
    FND_CREATE(KXGetPayNORequest)
    KXGetPayNORequest();
    // The business type the confirmation sends for a cashier type ("" outside 1 to 9).
    static std::string businessTypeFor(int64_t cashierType);

    std::optional<std::string> orderId, orderCode, channelCode, cardNumber;
    Money walletAmount;  // 0 when the wallet is not used
    Money orderAmount;

    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
