#pragma once
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

class KXGetHelpResponse : public RWBaseResponse {
public:
    FND_CREATE(KXGetHelpResponse)
    fnd::Value helpDic = fnd::Value::object();  // a copy of "data" when it is a dictionary
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The help texts of a version from the mall portal, through the gateway proxy.
class KXGetHelpRequest : public RWBaseRequest {
public:
    FND_CREATE(KXGetHelpRequest)
    KXGetHelpRequest();
    std::optional<std::string> version_no, type;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
