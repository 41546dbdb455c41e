#pragma once
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

// An activity's goods, asked with an item's parameter text. The least form the
// mall home needs; replaced by the full request when the activity list lands.
class KXActivityGoodsRequest : public RWBaseRequest {
    FND_CREATE(KXActivityGoodsRequest)
public:
    std::optional<std::string> paramStr;
    static std::shared_ptr<KXActivityGoodsRequest> initReqWithParamStr(const std::optional<std::string>& params) {
        auto r = create();
        r->paramStr = params;
        return r;
    }
};
