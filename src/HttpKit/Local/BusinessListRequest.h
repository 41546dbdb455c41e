#pragma once
#include <cstdint>
#include <string>

#include "core/RWBaseRequest.h"

// An unsigned field set of merchants of a city; no screen sends it and it has no address.
class BusinessListRequest : public RWBaseRequest {
public:
    FND_CREATE(BusinessListRequest)
    std::string cityName;
    int64_t pageIndex = 0;
    int64_t pageSize = 0;
    std::string latitude;
    std::string lontitude;
    int64_t CategoryId = 0;
    int64_t AreaId = 0;
    int64_t sortType = 0;

    fnd::Value* getJsonDictionary() override;
};
