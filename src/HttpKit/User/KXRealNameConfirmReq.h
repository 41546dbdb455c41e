#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

// Real-name registration: legal name and resident ID number, as JSON in "data".
class KXRealNameResponse : public RWBaseResponse {
public:
    FND_CREATE(KXRealNameResponse)
};

class KXRealNameConfirmReq : public RWBaseRequest {
public:
    FND_CREATE(KXRealNameConfirmReq)
    KXRealNameConfirmReq();
    std::optional<std::string> realName, certificateNumber, certificateCode;
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
