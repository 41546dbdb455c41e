#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Insurance/KXCIBaseReq.h"
#include "HttpKit/Insurance/KXCICarInfoFillType.h"

// The vehicle inputs the server asks for in the insured city, and the session of the quotation.
class KXCIGetCarFillInfoListResp : public RWBaseResponse {
public:
    FND_CREATE(KXCIGetCarFillInfoListResp)
    std::optional<std::string> infoKey;
    std::optional<std::string> sessionId;
    std::optional<fnd::Value> packageTypeMap;
    KXCIFillTypeList carInfoAllList;
    // The inputs the vehicle form shows, in the fixed order; the same records as above.
    KXCIFillTypeList carInfoShowList;
    std::optional<std::string> vichelSearchKey;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Sends the owner record (reqParam) and gets the vehicle inputs.
class KXCIGetCarFillInfoListReq : public KXCIBaseReq {
public:
    FND_CREATE(KXCIGetCarFillInfoListReq)
    KXCIGetCarFillInfoListReq();
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
