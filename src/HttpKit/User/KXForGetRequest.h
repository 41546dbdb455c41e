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
