#pragma once
#include <cstdint>
#include <string>

#include "HttpKit/Local/OrderCentreFormRequest.h"

// Whether the member may comment on a merchant; no screen sends it.
class CheckUserCommentRequest : public MerchantQueryRequest {
public:
    FND_CREATE(CheckUserCommentRequest)
    std::string MerId;
    std::string UserId;

    static constexpr const char* kPath = "/Merchants/CheckUserComment";
    void putQueryFields(fnd::Value& query) const override;
};
