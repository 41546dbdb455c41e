#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Insurance/KXCIBaseReq.h"

// The insurer's declaration: "data"."insuranceStatement" when it is a text.
class KXCIGetDeclarationResponse : public RWBaseResponse {
public:
    FND_CREATE(KXCIGetDeclarationResponse)
    std::optional<std::string> statement;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Asks for the insurance declaration "投保声明"; it sends no business data.
class KXCIGetDeclarationRequest : public KXCIBaseReq {
public:
    FND_CREATE(KXCIGetDeclarationRequest)
    KXCIGetDeclarationRequest();
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
