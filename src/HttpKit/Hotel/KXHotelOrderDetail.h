#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// A hotel order as the server returns it. Status codes: 32 awaiting payment, 64 paid,
// 8 cancelled (what an unpaid order becomes when it times out).
class KXHotelOrderDetail : public fnd::Object {
public:
    FND_CREATE(KXHotelOrderDetail)
    std::optional<std::string> orderId, orderCode, orderTotalAmount;
    int64_t status = 0;
    bool hasStatus = false;  // the reply named a status at all

    static std::shared_ptr<KXHotelOrderDetail> initWithDictionary(const fnd::Value& dict);
};
