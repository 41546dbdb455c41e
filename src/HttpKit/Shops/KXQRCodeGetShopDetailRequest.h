#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

class KXQRCodeGetShopDetailResponse : public RWBaseResponse {
public:
    FND_CREATE(KXQRCodeGetShopDetailResponse)
    // Never filled: the request hands its reply text over unparsed.
    const std::optional<std::string>& shopDetail() const { return shopDetail_; }

private:
    std::optional<std::string> shopDetail_;
};

// A partner shop's description as an HTML fragment, asked for directly from the mall portal by GET.
// The description is public, and a GET's address is kept and cached, so it goes without the
// member's token.
class KXQRCodeGetShopDetailRequest : public RWBaseRequest {
public:
    FND_CREATE(KXQRCodeGetShopDetailRequest)
    KXQRCodeGetShopDetailRequest();
    int64_t merchant_id = 0;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
