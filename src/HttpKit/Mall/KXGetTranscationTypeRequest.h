#pragma once
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Mall/KXBusinessType.h"
#include "core/RWBaseRequest.h"

// The businesses the server supports; empty unless "data" is a list.
class KXGetTranscationTypeResponse : public RWBaseResponse {
public:
    FND_CREATE(KXGetTranscationTypeResponse)
    std::vector<std::shared_ptr<KXBusinessType>> supportTypes;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The list of businesses the server supports, asked in one JSON body whose
// "data" is an object with the client version.
class KXGetTranscationTypeRequest : public RWBaseRequest {
public:
    FND_CREATE(KXGetTranscationTypeRequest)
    KXGetTranscationTypeRequest();
    // The gateway base on port 80 unless the base names a port of its own.
    static std::string addressFor(const std::string& gatewayBase);
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
