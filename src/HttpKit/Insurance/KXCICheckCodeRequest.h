#pragma once
#include <memory>
#include <string>

#include "HttpKit/Insurance/KXCIBaseReq.h"

// Status and message only.
class KXCICheckCodeResponse : public RWBaseResponse {
public:
    FND_CREATE(KXCICheckCodeResponse)
};

// Validates the SMS check code the member typed for a quotation session.
class KXCICheckCodeRequest : public KXCIBaseReq {
public:
    FND_CREATE(KXCICheckCodeRequest)
    KXCICheckCodeRequest();
    std::string sessionid, checkcode;
    void setSessionid(std::string s) { sessionid = std::move(s); }
    void setCheckcode(std::string c) { checkcode = std::move(c); }
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
