#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Shops/KXQRCodeShop.h"
#include "core/RWBaseRequest.h"

class KXQRCodeGetShopListResponse : public RWBaseResponse {
public:
    FND_CREATE(KXQRCodeGetShopListResponse)
    // Nothing unless "data" is a dictionary whose "items" is a list.
    std::optional<std::vector<std::shared_ptr<KXQRCodeShop>>> shopList;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// One page of partner shops, by city or around a position, narrowed by category, in one of three
// orders. Sent through the gateway's proxy as one JSON body.
class KXQRCodeGetShopListRequest : public RWBaseRequest {
public:
    FND_CREATE(KXQRCodeGetShopListRequest)
    KXQRCodeGetShopListRequest();

    std::optional<std::string> cityName;
    int64_t pageNumber = 1;
    int64_t pageSize = 20;
    std::optional<std::string> merchant_cate_id;
    int64_t sort = 0;  // 0 smart ranking, 1 latest first, 2 nearest (the service's own order)
    std::optional<std::string> latitude;
    std::optional<std::string> lontitude;

    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
