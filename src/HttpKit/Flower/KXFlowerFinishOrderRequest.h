#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Flower/KXFlowerOrderInfo.h"
#include "core/RWBaseRequest.h"

// The created order: the first element of "data" when that is a non-empty list.
class KXFlowerFinishOrderResponse : public RWBaseResponse {
public:
    FND_CREATE(KXFlowerFinishOrderResponse)
    std::shared_ptr<KXFlowerOrderInfo> orderInfo;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Creates a flower order. Every field rides at the envelope's top level; the flower itself,
// its quantity, price and card message travel as the one element of "orderItemList".
class KXFlowerFinishOrderRequest : public RWBaseRequest {
public:
    FND_CREATE(KXFlowerFinishOrderRequest)
    KXFlowerFinishOrderRequest();
    std::optional<std::string> itemTotalAmount, discountAmount, orderTotalAmount, discountDescription, isNeedInvoice,
        invoiceType, invoiceTitle, productSKUCode;
    int64_t quantity = 0;
    std::optional<std::string> price, bless, deliveryTime;
    bool isAnonymous = false;
    std::optional<std::string> invoicePhone, invoiceReasonId, invoiceAddress, isEnterprise, presentName, presentPhone,
        receiverName, receiverPhone, receiverAddress, receiverZipCode, provinceId, provinceName, cityId, cityName,
        regionId, regionName;

    // The one order item: SKU, quantity, price, card message.
    fnd::Value orderItem() const;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
