#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Cart/KXMallCartShopInfo.h"
#include "HttpKit/Order/KXMallOrderSummary.h"
#include "core/Money.h"
#include "core/RWBaseRequest.h"

class KXMallSubmitOrderResponse : public RWBaseResponse {
public:
    FND_CREATE(KXMallSubmitOrderResponse)
    std::shared_ptr<KXMallOrderSummary> orderList;  // the one new order, from a "data" dictionary
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Places one mall order from the store groups of the order confirmation: per store its delivery
// option, message and chosen lines, and the order's amounts and delivery address.
class KXMallSubmitOrderRequest : public RWBaseRequest {
public:
    FND_CREATE(KXMallSubmitOrderRequest)
    KXMallSubmitOrderRequest();

    std::string userid;
    Money itemTotalAmount;  // the stores' totals (goods and freight)
    int64_t orderTbAmount = 0;
    Money orderTotalAmount;  // the same sum
    Money orderPayAmount;    // the same sum
    Money discountAmount;
    std::optional<std::string> discountDescription;
    bool isNeedInvoice = false;
    int invoiceType = 0;
    std::optional<std::string> invoiceTitle;
    Money deliveryFee;                                // the chosen options' freight; held, not sent
    std::optional<std::string> storeOrderItemPOList;  // JSON text of the store list
    std::optional<std::string> userAddressId;
    bool isCommonlyAddress = false;

    // The request for these groups, or none when a group has no delivery option (an option
    // without an id counts as none). `isSelectExpress` becomes true only when a request was built
    // from at least one group.
    static std::shared_ptr<KXMallSubmitOrderRequest> requestWithStoreListIsSelectExpress(
        const std::vector<std::shared_ptr<KXMallCartShopInfo>>& stores, bool* isSelectExpress);

    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
