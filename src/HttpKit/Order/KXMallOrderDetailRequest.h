#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Order/KXMallChildOrder.h"
#include "core/RWBaseRequest.h"

class KXMallOrderDetailResponse : public RWBaseResponse {
public:
    FND_CREATE(KXMallOrderDetailResponse)
    std::shared_ptr<KXMallChildOrder> orderDetail;  // "data" when it is a dictionary
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Reads one order (a child order's code) with its lines. An order known only by its id (an
// exchange's new order) is asked for by "orderId" instead.
class KXMallOrderDetailRequest : public RWBaseRequest {
public:
    FND_CREATE(KXMallOrderDetailRequest)
    KXMallOrderDetailRequest();
    std::optional<std::string> order_code;
    std::optional<std::string> order_id;  // sent only when there is no code
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
