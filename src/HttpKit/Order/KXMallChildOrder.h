#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Order/KXMallOrderItem.h"
#include "HttpKit/User/KXAddressInfo.h"

// The part of a mall order that one store fulfils, with its own code, status and lines.
class KXMallChildOrder : public fnd::Object {
public:
    FND_CREATE(KXMallChildOrder)
    std::optional<std::string> storeId;
    std::optional<std::string> storeName;
    std::optional<std::string> orderShowStatus;  // the server's status text
    std::optional<std::string> orderCode;
    std::optional<std::string> orderId;
    std::optional<std::string> orderTbAmount;
    std::optional<std::string> orderPayAmount;
    std::optional<std::string> orderActualAmount;
    std::optional<std::string> creationTime;
    int64_t status = 0;
    int64_t quantity = 0;
    std::vector<std::shared_ptr<KXMallOrderItem>> orderItemPOList;
    std::vector<std::shared_ptr<KXMallOrderItem>> returnOrderItemPOList;  // lines open to after-sale
    std::shared_ptr<KXAddressInfo> deliveryAddressPO;
    int32_t isEvaluable = 0;

    // Keys of the field names.
    static std::shared_ptr<KXMallChildOrder> initWithDictionary(const fnd::Value& dict);
};
