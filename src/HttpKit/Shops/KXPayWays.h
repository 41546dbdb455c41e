#pragma once
#include <optional>
#include <string>

#include "core/RWBaseResponse.h"
#include "platform/foundation/Object.h"

// The record of one redeemed merchant voucher; every field a text.
class KXPayWays : public fnd::Object, public RWResponseResolve {
public:
    FND_CREATE(KXPayWays)
    std::optional<std::string> status, order_id, order_sn, voucher_code, voucher_name, merchant_id, merchant_name,
        order_amount, points, buyer_id, created;
    void initWithDataInfo(const fnd::Value& info) override;
};
