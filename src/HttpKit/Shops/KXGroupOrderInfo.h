#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Shops/KXGroupOrderDetailInfo.h"
#include "core/Money.h"
#include "core/RWBaseResponse.h"
#include "platform/foundation/Object.h"

// One order the member placed on the group-buy partner's site, as the gateway recorded it. Amounts
// are exact hundredths read from their decimal texts.
class KXGroupOrderInfo : public fnd::Object, public RWResponseResolve {
public:
    FND_CREATE(KXGroupOrderInfo)
    std::optional<std::string> localOrderId, buyerId, thirdOrderId, orderType, orderFrom, orderCreateTime;
    Money itemAmount, orderAmount, actualAmount;
    std::optional<std::string> payStatus, orderStatus;
    bool whetherTebi = false;  // the order's cash coupons were given already
    std::optional<std::string> whetherSettlement, orderUpdateTime, agencyId, companyId, promotersId;
    int32_t points = 0;  // cash coupons given for the order
    std::shared_ptr<KXGroupOrderDetailInfo> orderDetail;
    void initWithDataInfo(const fnd::Value& info) override;
};
