#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Insurance/KXCIAreaAndDriverInfo.h"
#include "HttpKit/Insurance/KXCIBaseReq.h"
#include "HttpKit/Insurance/KXCIQuoteRequest.h"

class KXCIQuoteCalculateResponse : public RWBaseResponse, public KXCIQuoteLists {
public:
    FND_CREATE(KXCIQuoteCalculateResponse)
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The premium again, for the coverage, start dates, compulsory switch, driving area and named driver
// as the member set them.
class KXCIQuoteCalculateRequest : public KXCIBaseReq {
public:
    FND_CREATE(KXCIQuoteCalculateRequest)
    KXCIQuoteCalculateRequest();
    std::optional<std::string> fillTypeKey;
    KXCIFillTypeList fillTypeList;
    KXCIFillTypeList dateList;
    std::optional<std::string> sessionId;
    bool forceFlag = false;
    std::shared_ptr<KXCIAreaAndDriverInfo> areaAndDriverInfo;

    // The business data, or nothing while the session or the package is missing (then nothing is sent).
    std::optional<fnd::Value> businessData() const;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
