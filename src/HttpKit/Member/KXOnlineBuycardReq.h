#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/Money.h"
#include "core/RWBaseRequest.h"

// Step 2: the card order. The amount is read in double precision; an amount
// that is not a number leaves both the text and the value empty.
class KXOnlineBuyCardResp : public RWBaseResponse {
public:
    FND_CREATE(KXOnlineBuyCardResp)
    std::optional<std::string> order_id, order_no, order_name, pay_total;
    std::optional<double> payTotalValue;
    std::optional<Money> payTotalMoney;  // the same amount exactly, for paying it
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

class KXOnlineBuycardReq : public RWBaseRequest {
public:
    FND_CREATE(KXOnlineBuycardReq)
    KXOnlineBuycardReq();
    std::optional<std::string> cardPrice, productSkuCode, birthday, hasPolicy, idCardNum, idCardType, invitationCode,
        name, phone, policyType, sex;
    // 1 男, 0 女, sent the way every form sends it.
    void setSexValue(int value);
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

// The fixed card product of every purchase.
inline constexpr const char* kCardPurchasePrice = "100";
inline constexpr const char* kCardPurchaseSku = "CARD0000001";
