#pragma once
#include <cstdint>
#include <string>

#include "HttpKit/Local/OrderCentreFormRequest.h"

// The upload token of the comment photos' storage.
class QiNiuTokenRequest : public MerchantQueryRequest {
public:
    FND_CREATE(QiNiuTokenRequest)

    static constexpr const char* kPath = "/Merchants/Get7NiuUpToken";
};
