#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/RWBaseRequest.h"

// One picture of a hotel; a field that is not a text stays empty.
class KXHotelPictureInfo {
public:
    std::string hotelImageId, imageType, desc, bigUrl, midUrl, extenedInfo, address;
    static KXHotelPictureInfo initWithDataInfo(const fnd::Value& dict);
};

// The pictures of a hotel, in reply order; unset when "data" is no list or an empty one.
class KXHotelImageResponse : public RWBaseResponse {
public:
    FND_CREATE(KXHotelImageResponse)
    std::optional<std::vector<KXHotelPictureInfo>> imageList;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Asks the hotel service, through the gateway proxy, for a hotel's pictures.
class KXHotelImageRequest : public RWBaseRequest {
public:
    FND_CREATE(KXHotelImageRequest)
    KXHotelImageRequest();
    std::string hotelId;  // the hotel's product id

    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
