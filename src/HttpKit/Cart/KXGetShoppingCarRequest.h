#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Cart/KXMallCartShopInfo.h"
#include "core/RWBaseRequest.h"

class KXMallCartShopResponse : public RWBaseResponse {
public:
    FND_CREATE(KXMallCartShopResponse)
    // The stores of "data"."productStoreArray" in reply order; absent when the reply holds none.
    std::optional<std::vector<std::shared_ptr<KXMallCartShopInfo>>> productsArray;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Loads the member's cart, grouped by store.
class KXGetShoppingCarRequest : public RWBaseRequest {
public:
    FND_CREATE(KXGetShoppingCarRequest)
    KXGetShoppingCarRequest();
    std::string productServiceVersion = "1.0.0";
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
