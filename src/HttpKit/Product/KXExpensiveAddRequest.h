#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/RWBaseRequest.h"
#include "platform/gfx/Image.h"

// Reply of the claim application; the form reads the status.
class KXExpensiveAddResponse : public RWBaseResponse {
public:
    FND_CREATE(KXExpensiveAddResponse)
};

// A price-guarantee ("贵就赔") claim on one order line: explanation, pictures, the other shop's link.
class KXExpensiveAddRequest : public RWBaseRequest {
public:
    FND_CREATE(KXExpensiveAddRequest)
    KXExpensiveAddRequest();
    std::optional<std::string> orderCode, productCode, productSkuCode, desc, compare_url;
    std::vector<gfx::Image> imgs;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
