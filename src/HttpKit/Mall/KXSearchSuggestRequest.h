#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Mall/KXSearchSuggestItem.h"
#include "core/RWBaseRequest.h"

// The reply of the suggestion request: one item per suggested name, in the server's order.
class KXSearchSuggestResponse : public RWBaseResponse {
public:
    FND_CREATE(KXSearchSuggestResponse)
    std::vector<std::shared_ptr<KXSearchSuggestItem>> result;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Keyword suggestions for the text typed so far; "keyword" and "maxSize" ride in the envelope.
class KXSearchSuggestRequest : public RWBaseRequest {
public:
    FND_CREATE(KXSearchSuggestRequest)
    KXSearchSuggestRequest();
    std::optional<std::string> key;
    int64_t size = 10;
    void setKey(std::optional<std::string> k) { key = std::move(k); }
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
