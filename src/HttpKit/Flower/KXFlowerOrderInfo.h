#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseResponse.h"

// A flower order of the flower service. Status codes: 1 not paid, 2 paid, 6 cancelled
// (what an unpaid order becomes when it times out).
class KXFlowerOrderInfo : public fnd::Object, public RWResponseResolve {
public:
    FND_CREATE(KXFlowerOrderInfo)
    std::optional<std::string> orderID, order_id, order_no;
    int64_t order_status = 0;
    bool hasStatus = false;  // the reply named a status as text

    void initWithDataInfo(const fnd::Value& info) override;
};
