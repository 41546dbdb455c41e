#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/RWBaseRequest.h"

// An identity-document type; a code reading as the integer 1 is the resident ID card.
class KXCardType {
public:
    std::optional<std::string> certifacateCode, certifacateName;

    static KXCardType fromDictionary(const fnd::Value& dict);
    // The default of every form before the list is loaded: "01" "身份证".
    static KXCardType residentIdCard();
    bool isResidentIdCard() const;
};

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
