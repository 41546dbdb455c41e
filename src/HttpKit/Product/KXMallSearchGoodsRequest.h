#pragma once
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

// The product search, made from an item's parameter text. The least form the
// mall home needs; replaced by the full request when the product list lands.
class KXMallSearchGoodsRequest : public RWBaseRequest {
    FND_CREATE(KXMallSearchGoodsRequest)
public:
    std::optional<std::string> paramStr;
    std::optional<std::string> searchType;  // "10" keyword or store, "20" category, "30" the third kind
    static std::shared_ptr<KXMallSearchGoodsRequest> initReqWithParamStr(const std::optional<std::string>& params) {
        auto r = create();
        r->paramStr = params;
        return r;
    }
};
