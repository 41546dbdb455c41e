#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"
#include "platform/gfx/Image.h"

class KXUserPortraitResponse : public RWBaseResponse {
public:
    FND_CREATE(KXUserPortraitResponse)
    // The stored picture's address: the first "data" element's "imageUrl" and "imageFileType".
    std::optional<std::string> imgURL;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Uploads a new avatar as a JPEG file part beside the envelope's fields.
class KXUserPortraitRequest : public RWBaseRequest {
public:
    FND_CREATE(KXUserPortraitRequest)
    KXUserPortraitRequest();
    std::optional<std::string> user_id;
    std::optional<gfx::Image> portrait;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
