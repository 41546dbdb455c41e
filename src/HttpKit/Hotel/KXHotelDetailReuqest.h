#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Hotel/KXHotelInfoDetail.h"
#include "core/RWBaseRequest.h"

// The hotel of a detail reply; nothing when "data" is no dictionary.
class KXHotelDetailResponse : public RWBaseResponse {
public:
    FND_CREATE(KXHotelDetailResponse)
    std::shared_ptr<KXHotelInfoDetail> hotelDetail;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// One hotel and its rate plans for a stay ("product/getProductInfo.action", business type "03").
// The stay travels as "expandedRequest" JSON text beside the envelope's fields.
class KXHotelDetailReuqest : public RWBaseRequest {
public:
    FND_CREATE(KXHotelDetailReuqest)
    KXHotelDetailReuqest();

    std::string productId;
    std::string startDate, endDate;              // "yyyy-MM-dd"
    std::optional<std::string> hotelId, status;  // never sent

    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
