#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Mall/KXMallCategoryInfo.h"
#include "core/RWBaseRequest.h"

// The category tree's root (with its children of any depth) when "data" is a dictionary.
class KXGoodCategoryResponse : public RWBaseResponse {
public:
    FND_CREATE(KXGoodCategoryResponse)
    std::shared_ptr<KXMallCategoryInfo> category;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The category tree (level 4, no id) or the children of one category (level 2 with its id), by GET.
class KXGoodCategoryRequest : public RWBaseRequest {
public:
    FND_CREATE(KXGoodCategoryRequest)
    KXGoodCategoryRequest();
    std::optional<std::string> category_id;
    int64_t level = 0;
    int64_t page = 0, num_per_page = 0;  // kept, never sent
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
