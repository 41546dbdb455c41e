/*
 * Declares the GET that praises a comment; the base collects its fields through putQueryFields.
 */
#pragma once
#include <cstdint>
#include <string>

#include "HttpKit/Local/OrderCentreFormRequest.h"

// The member's praise of a comment.
class PraiseRequest : public MerchantQueryRequest {
public:
    FND_CREATE(PraiseRequest)
    std::string UserId;
    // Turned into text when sent; if left unset it goes out as "0".
    int64_t CommentId = 0;

    static constexpr const char* kPath = "/Merchants/FavoritComment";
    void putQueryFields(fnd::Value& query) const override;
};
