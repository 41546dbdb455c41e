#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// A flight order as the server returns it. Status codes: 1 awaiting payment, 2 paid and
// awaiting the ticket, 512 cancelled (what an unpaid order becomes when it times out).
class KXFlightOrder : public fnd::Object {
public:
    FND_CREATE(KXFlightOrder)
    std::optional<std::string> orderId, orderCode, statusDesc;
    int64_t status = 0;
    bool hasStatus = false;  // the reply named a status at all

    static std::shared_ptr<KXFlightOrder> initWithDictionary(const fnd::Value& dict);
};
