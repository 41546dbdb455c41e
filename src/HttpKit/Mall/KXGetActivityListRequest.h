#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Mall/KXActivityCategory.h"
#include "core/RWBaseRequest.h"

// An activity's categories (children one level deep) and its title.
class KXGetActivityListResponse : public RWBaseResponse {
public:
    FND_CREATE(KXGetActivityListResponse)
    std::vector<std::shared_ptr<KXActivityCategory>> categoryArray;
    std::string title;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The category list of an activity, asked the way its goods are; the parameter text's pairs come
// last, never over a field of the signed envelope.
class KXGetActivityListRequest : public RWBaseRequest {
public:
    FND_CREATE(KXGetActivityListRequest)
    KXGetActivityListRequest();
    std::optional<std::string> activityCode;
    int64_t pageNo = 1;
    int64_t pageSize = 10;
    std::optional<std::string> reqParam;

    static std::shared_ptr<KXGetActivityListRequest> initReqWithParamStr(const std::optional<std::string>& params) {
        auto r = create();
        r->reqParam = params;
        return r;
    }
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
