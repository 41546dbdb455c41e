#pragma once
#include <cstdint>
#include <string>

#include "HttpKit/Local/OrderCentreFormRequest.h"

// One page of a merchant's comments (20 a page) by filter type.
class CommentListRequest : public MerchantQueryRequest {
public:
    FND_CREATE(CommentListRequest)
    std::string UserId;
    std::string MerId;
    int64_t Type = 0;
    int64_t PageIndex = 0;
    int64_t PageSize = 0;

    static constexpr const char* kPath = "/Merchants/Comments";
    void putQueryFields(fnd::Value& query) const override;
};
