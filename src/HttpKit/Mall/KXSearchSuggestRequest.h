#pragma once
#include <memory>
#include <vector>

#include "HttpKit/Mall/KXSearchSuggestItem.h"
#include "core/RWBaseRequest.h"

// The reply of the suggestion request (the request itself comes with the search
// screen): one item per suggested name, in the server's order.
class KXSearchSuggestResponse : public RWBaseResponse {
public:
    FND_CREATE(KXSearchSuggestResponse)
    std::vector<std::shared_ptr<KXSearchSuggestItem>> result;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};
