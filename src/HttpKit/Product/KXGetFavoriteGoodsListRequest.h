#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "HttpKit/Member/KXMallFavouriteItem.h"
#include "core/RWBaseRequest.h"

class KXGetFavoriteGoodsListResponse : public RWBaseResponse {
public:
    FND_CREATE(KXGetFavoriteGoodsListResponse)
    // "data"."items"; nothing when "data" is not a dictionary or "items" not a list.
    std::optional<std::vector<std::shared_ptr<KXMallFavouriteItem>>> goodsList;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The member's favourites, a page at a time. Stands in until the favourites page lands: the
// address and the reply only.
class KXGetFavoriteGoodsListRequest : public RWBaseRequest {
public:
    FND_CREATE(KXGetFavoriteGoodsListRequest)
    KXGetFavoriteGoodsListRequest();
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
