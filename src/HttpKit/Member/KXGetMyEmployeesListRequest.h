#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Member/KXEmployee.h"
#include "core/RWBaseRequest.h"

class KXGetMyEmployeesListResponse : public RWBaseResponse {
public:
    FND_CREATE(KXGetMyEmployeesListResponse)
    std::optional<std::vector<KXEmployee>> employees;  // nothing unless "data" is a non-empty array
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// A page of the account's employees from the mall portal, through the gateway proxy.
class KXGetMyEmployeesListRequest : public RWBaseRequest {
public:
    FND_CREATE(KXGetMyEmployeesListRequest)
    KXGetMyEmployeesListRequest();
    int64_t page = 1;
    int64_t pageSize = 20;
    std::optional<std::string> user_id;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
