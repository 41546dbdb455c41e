#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Insurance/KXCIBaseReq.h"

// The page asked for of the model search.
class KXCIQueryCarTypeListParam : public KXCIRecord {
public:
    static std::shared_ptr<KXCIQueryCarTypeListParam> create() { return std::make_shared<KXCIQueryCarTypeListParam>(); }
    std::optional<std::string> keyword;
    std::optional<int64_t> pageSize, pageNo;
    fnd::Value toDictionary() const override;
};

// One model of the insurer's catalogue.
class KXCICarBrandInfo {
public:
    std::optional<std::string> typeCode, typeDescription;
};

class KXCIQueryCarTypeListResp : public RWBaseResponse {
public:
    FND_CREATE(KXCIQueryCarTypeListResp)
    std::vector<KXCICarBrandInfo> typeList;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// One page of the car model search.
class KXCIQueryCarTypeListReq : public KXCIBaseReq {
public:
    FND_CREATE(KXCIQueryCarTypeListReq)
    KXCIQueryCarTypeListReq();
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
