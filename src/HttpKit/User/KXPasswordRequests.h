#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

// Password recovery, step 1: checks the phone and sends the SMS code.
class KXForGetResponse : public RWBaseResponse {
public:
    FND_CREATE(KXForGetResponse)
    fnd::Value dic = fnd::Value::object();  // the reply's "data" dictionary
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

class KXForGetRequest : public RWBaseRequest {
public:
    FND_CREATE(KXForGetRequest)
    KXForGetRequest();
    std::optional<std::string> phone_mob;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

// Password recovery, step 2: the new password with the SMS code.
class KXNewPassWordResponse : public RWBaseResponse {
public:
    FND_CREATE(KXNewPassWordResponse)
};

class KXNewPassWordRequest : public RWBaseRequest {
public:
    FND_CREATE(KXNewPassWordRequest)
    KXNewPassWordRequest();
    std::optional<std::string> phone_mob, phone_code, newpassword;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

// Password change of the signed-in member.
class KXModifyPasswordRespone : public RWBaseResponse {
public:
    FND_CREATE(KXModifyPasswordRespone)
    bool success = false;
    std::string msg;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

class KXModifyPasswordRequest : public RWBaseRequest {
public:
    FND_CREATE(KXModifyPasswordRequest)
    KXModifyPasswordRequest();
    std::optional<std::string> user_id, password_old, password_new;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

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
