#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Cart/KXExpressInfo.h"
#include "core/Money.h"
#include "core/RWBaseRequest.h"

// The delivery options of a request, in the server's order.
class KXGetExpressListResponse : public RWBaseResponse {
public:
    FND_CREATE(KXGetExpressListResponse)
    std::vector<std::shared_ptr<KXExpressInfo>> expressList;  // from "data" when it is a list
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The delivery options of one store for an address and the chosen goods, or (in the show-all mode)
// every express company the portal knows.
class KXGetExpressListRequest : public RWBaseRequest {
public:
    FND_CREATE(KXGetExpressListRequest)
    KXGetExpressListRequest();

    bool getAllExpressList() const { return getAllExpressList_; }
    // Switches the address between the store's options and all companies.
    void setGetAllExpressList(bool all);

    std::optional<std::string> address;  // the address id
    std::optional<std::string> storeId;
    // The store's goods amount; sent as exact decimal text ("12345.67"), so the freight is priced on
    // the amount the member sees.
    Money storeProductAmount;
    // Objects with the strings "productSKUId" and "quantity".
    fnd::Value productSKUQuantity = fnd::Value::array();

    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;

private:
    bool getAllExpressList_ = false;
};
