#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Shops/KXQRCodeGetShopCategory.h"
#include "core/RWBaseRequest.h"

class KXQRCodeGetShopCategoryResponse : public RWBaseResponse {
public:
    FND_CREATE(KXQRCodeGetShopCategoryResponse)
    // The first-level categories; nothing when "data" is no dictionary or does not map.
    const std::optional<std::vector<std::shared_ptr<KXQRCodeGetShopCategory>>>& shopCateList() const {
        return shopCateList_;
    }
    void initWithJsonDictionary(const fnd::Value& dict) override;

private:
    std::optional<std::vector<std::shared_ptr<KXQRCodeGetShopCategory>>> shopCateList_;
};

// The partner-shop categories of a city (all cities without one).
class KXQRCodeGetShopCategoryRequest : public RWBaseRequest {
public:
    FND_CREATE(KXQRCodeGetShopCategoryRequest)
    KXQRCodeGetShopCategoryRequest();
    std::optional<std::string> cityName;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
