#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Product/KXComparePriceModel.h"
#include "core/RWBaseRequest.h"

class KXComparePriceResponse : public RWBaseResponse {
public:
    FND_CREATE(KXComparePriceResponse)
    // From "data" when it is a dictionary; nothing otherwise.
    std::shared_ptr<KXComparePriceModel> comparePriceModel;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The same product's prices on other shopping platforms.
class KXComparePriceRequest : public RWBaseRequest {
public:
    FND_CREATE(KXComparePriceRequest)
    KXComparePriceRequest();
    std::optional<std::string> productId;
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
