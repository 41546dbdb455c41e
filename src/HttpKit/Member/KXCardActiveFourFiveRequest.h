#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/KXUserInfo.h"
#include "core/RWBaseRequest.h"

// Steps four and five in one call: personal data and the gift insurance; the
// reply carries the new member record.
class KXCardActiveFourFiveResponse : public RWBaseResponse {
public:
    FND_CREATE(KXCardActiveFourFiveResponse)
    std::shared_ptr<KXUserInfo> userinfo;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

class KXCardActiveFourFiveRequest : public RWBaseRequest {
public:
    FND_CREATE(KXCardActiveFourFiveRequest)
    KXCardActiveFourFiveRequest();
    std::optional<std::string> memberCardNumber, realName, gender, certificateNumber, birthday, password, isBuyPolicy,
        policyType, certificateCode;
    int64_t activeType = 0;
    // 1 男, 0 女, sent the way every form sends it.
    void setSex(int sex);
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
