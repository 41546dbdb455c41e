#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Member/KXCardType.h"
#include "core/RWBaseRequest.h"

class KXCardTypeResponse : public RWBaseResponse {
public:
    FND_CREATE(KXCardTypeResponse)
    std::optional<std::vector<KXCardType>> cardList;  // nothing unless "data" is a non-empty array
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

class KXCardTypeRequest : public RWBaseRequest {
public:
    FND_CREATE(KXCardTypeRequest)
    KXCardTypeRequest();
    std::optional<std::string> applicationType = std::string("01");
    // What the list screen sends for a family of forms: type 2 (membership) "1", any other "2".
    static std::string applicationTypeForListType(int type);
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
