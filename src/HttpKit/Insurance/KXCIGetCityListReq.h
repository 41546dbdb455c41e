#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Insurance/KXCIBaseReq.h"
#include "HttpKit/Insurance/KXCICityInfo.h"

// The region whose children are asked for; none asks for the provinces.
class KXCIGetCityListParam : public KXCIRecord {
public:
    static std::shared_ptr<KXCIGetCityListParam> create() { return std::make_shared<KXCIGetCityListParam>(); }
    std::optional<std::string> parentId;
    fnd::Value toDictionary() const override;
};

class KXCIGetCityListResp : public RWBaseResponse {
public:
    FND_CREATE(KXCIGetCityListResp)
    std::vector<std::shared_ptr<KXCICityInfo>> cityList;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// One level of the insurance regions.
class KXCIGetCityListReq : public KXCIBaseReq {
public:
    FND_CREATE(KXCIGetCityListReq)
    KXCIGetCityListReq();
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
