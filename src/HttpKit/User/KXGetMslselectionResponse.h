#pragma once
#include <memory>
#include <vector>

#include "HttpKit/User/KXMslselectionInfo.h"
#include "core/RWBaseResponse.h"

// The regions under one parent, in the server's order.
class KXGetMslselectionResponse : public RWBaseResponse {
public:
    FND_CREATE(KXGetMslselectionResponse)
    std::vector<std::shared_ptr<KXMslselectionInfo>> selectionArray;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};
