#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

class KXMallAddFavoriteResponse : public RWBaseResponse {
public:
    FND_CREATE(KXMallAddFavoriteResponse)
    // "data"."result" when "data" is a dictionary and "result" a JSON boolean.
    bool result = false;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Adds a product to the signed-in member's favourites.
class KXMallAddFavoriteRequest : public RWBaseRequest {
public:
    FND_CREATE(KXMallAddFavoriteRequest)
    KXMallAddFavoriteRequest();
    std::optional<std::string> goodsId, userid;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
