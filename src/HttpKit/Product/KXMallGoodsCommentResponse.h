#pragma once
#include "core/RWBaseResponse.h"

// An add-comment reply with a result flag; no request answers with it.
class KXMallGoodsCommentResponse : public RWBaseResponse {
public:
    FND_CREATE(KXMallGoodsCommentResponse)
    bool result = false;  // "data"."result" when a boolean or a number
    void initWithJsonDictionary(const fnd::Value& dict) override;
};
