#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

class KXCancelFavoriteGoodsResponse : public RWBaseResponse {
public:
    FND_CREATE(KXCancelFavoriteGoodsResponse)
    bool result = false;  // "data"."result" only when it is a JSON true or false
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Removes one product from the member's favourites; the fields go beside the envelope's own.
class KXCancelFavoriteGoodsRequest : public RWBaseRequest {
public:
    FND_CREATE(KXCancelFavoriteGoodsRequest)
    KXCancelFavoriteGoodsRequest();
    std::optional<std::string> goods_id, userid;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
