#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/RWBaseRequest.h"

// One node of the flower category tree: a top-level type or one of its sub-categories.
class KXFlowerTypeInfo : public fnd::Object {
    FND_CREATE(KXFlowerTypeInfo)
public:
    std::optional<std::string> categoryId, categoryName, categoryPicUrl;
    std::vector<std::shared_ptr<KXFlowerTypeInfo>> children;

    // Every key optional; a value of a kind a field cannot take gives no record.
    static std::shared_ptr<KXFlowerTypeInfo> fromDictionary(const fnd::Value& dict);
};

// The category tree: its root, from "data" when that is a dictionary.
class KXFlowerTypeListResponse : public RWBaseResponse {
public:
    FND_CREATE(KXFlowerTypeListResponse)
    std::shared_ptr<KXFlowerTypeInfo> flowerInfo;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The flower shop's categories below one category, down to a depth ("level").
class KXFlowerTypeListRequest : public RWBaseRequest {
public:
    FND_CREATE(KXFlowerTypeListRequest)
    KXFlowerTypeListRequest();
    std::optional<std::string> categoryId, level;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
