#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Insurance/KXCIBaseReq.h"

// "data"."paymentUrl" when it is a text.
class KXCIGetPaymentURLResponse : public RWBaseResponse {
public:
    FND_CREATE(KXCIGetPaymentURLResponse)
    std::optional<std::string> paymentURL;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The address of the insurer's payment page for one order. The envelope carries the signed-in
// member's own id, as every request does.
class KXCIGetPaymentURLRequest : public KXCIBaseReq {
public:
    FND_CREATE(KXCIGetPaymentURLRequest)
    KXCIGetPaymentURLRequest();
    std::string sessionid, insuredName, policyNo;
    void setSessionid(std::string s) { sessionid = std::move(s); }
    void setInsuredName(std::string s) { insuredName = std::move(s); }
    void setPolicyNo(std::string s) { policyNo = std::move(s); }
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
