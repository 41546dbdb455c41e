#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

// The product search. Stands in until the product search lands: the address and a store's search.
class KXMallSearchGoodsRequest : public RWBaseRequest {
public:
    FND_CREATE(KXMallSearchGoodsRequest)
    KXMallSearchGoodsRequest();
    std::optional<std::string> searchType;  // "10" keyword or store
    std::optional<std::string> storeId;     // sent inside "expandedRequest"
    int64_t pageSize = 20;
    int64_t pageNo = 1;
    static std::shared_ptr<KXMallSearchGoodsRequest> initReqWithStoreId(const std::optional<std::string>& store) {
        auto r = create();
        r->storeId = store;
        return r;
    }
};
