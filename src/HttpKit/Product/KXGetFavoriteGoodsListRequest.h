#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Member/KXMallFavouriteItem.h"
#include "core/RWBaseRequest.h"

class KXGetFavoriteGoodsListResponse : public RWBaseResponse {
public:
    FND_CREATE(KXGetFavoriteGoodsListResponse)
    // "data"."items", an element that does not map left out; nothing when "data" is not a
    // dictionary or "items" not a list.
    std::optional<std::vector<std::shared_ptr<KXMallFavouriteItem>>> goodsList;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The member's favourites, a page at a time; the fields go beside the envelope's own.
class KXGetFavoriteGoodsListRequest : public RWBaseRequest {
public:
    FND_CREATE(KXGetFavoriteGoodsListRequest)
    KXGetFavoriteGoodsListRequest();
    int64_t page = 0;
    int64_t num_per_page = 10;
    std::optional<std::string> userid, productid;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
