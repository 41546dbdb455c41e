#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

class KXMallCartShopUpdateResponse : public RWBaseResponse {
public:
    FND_CREATE(KXMallCartShopUpdateResponse)
    bool isUpdate = false;  // "data" read as a boolean when it is a text
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Changes a cart line's quantity, or (editType "02") replaces its SKU by another of the product.
class KXMallCartShopUpdateRequest : public RWBaseRequest {
public:
    FND_CREATE(KXMallCartShopUpdateRequest)
    KXMallCartShopUpdateRequest();
    std::optional<std::string> productSKUId;
    std::optional<std::string> quantity;
    std::optional<std::string> editType;
    std::optional<std::string> anotherSKUId;  // sent as "newProductSKUId"
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
