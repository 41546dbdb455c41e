#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/User/KXMslselectionInfo.h"
#include "core/RWBaseRequest.h"

// The regions under one parent, in the server's order.
class KXGetMslselectionResponse : public RWBaseResponse {
public:
    FND_CREATE(KXGetMslselectionResponse)
    std::vector<std::shared_ptr<KXMslselectionInfo>> selectionArray;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The member centre's region query: the children of one region ("0" for the provinces).
class KXGetMslselectionRequest : public RWBaseRequest {
public:
    // Nothing while no member is signed in: no region query is made then.
    static std::shared_ptr<KXGetMslselectionRequest> create();
    KXGetMslselectionRequest();

    std::optional<std::string> userid;
    std::optional<std::string> pid;

    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
