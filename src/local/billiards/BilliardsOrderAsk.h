#pragma once
#include <functional>
#include <memory>
#include <string>

#include "HttpKit/Local/BuyDrinksRequest.h"
#include "HttpKit/Local/GNBilliardsOrderInfo.h"

namespace billiards {

// Asks for a table's order with its drinks, replacing `request`'s earlier ask. `got` hears the order
// only while `owner` lives; a failure is told in a toast.
void askOrderInfo(std::shared_ptr<BuyDrinksRequest>& request, const std::shared_ptr<const void>& owner,
                  const std::string& merchantId, const std::string& orderId,
                  std::function<void(std::shared_ptr<GNBilliardsOrderInfo>)> got);

}  // namespace billiards
