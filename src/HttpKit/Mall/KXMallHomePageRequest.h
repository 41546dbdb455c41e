#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Mall/KXMallHomeBoard.h"
#include "core/RWBaseRequest.h"

// The home page's boards, in reply order; empty when "data" is not a non-empty
// list (a reply without fresh boards).
class KXMallHomePageResponse : public RWBaseResponse {
public:
    FND_CREATE(KXMallHomePageResponse)
    std::vector<std::shared_ptr<KXMallHomeBoard>> homeItems;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The mall home page: the boards named in boardCodes, sent beside the envelope fields.
class KXMallHomePageRequest : public RWBaseRequest {
public:
    FND_CREATE(KXMallHomePageRequest)
    KXMallHomePageRequest();
    std::optional<std::string> boardCodes;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
