#pragma once
#include <memory>
#include <string>

#include "HttpKit/Insurance/KXCIBaseReq.h"

// Status and message only.
class KXCISendCheckResponse : public RWBaseResponse {
public:
    FND_CREATE(KXCISendCheckResponse)
};

// Has the insurer send the SMS check code of a quotation session.
class KXCISendCheckRequest : public KXCIBaseReq {
public:
    FND_CREATE(KXCISendCheckRequest)
    KXCISendCheckRequest();
    std::string sessionId;
    void setSessionId(std::string s) { sessionId = std::move(s); }
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
