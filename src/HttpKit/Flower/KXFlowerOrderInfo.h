#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/Money.h"
#include "core/RWBaseResponse.h"

// A flower order as the flower service keeps it: what the order submission answers and what the
// cashier reads back after a payment. Status codes as the order list's (1 not paid, 2 paid,
// 6 cancelled: what an unpaid order becomes when it times out).
class KXFlowerOrderInfo : public fnd::Object, public RWResponseResolve {
public:
    FND_CREATE(KXFlowerOrderInfo)
    std::optional<std::string> orderID, order_id, order_no, created, receiver_name, receiver_phone, province, city,
        district, receiver_address, user_name;
    Money pay_total, total_amount;  // "orderTotalAmount", exactly
    int64_t order_status = 0;
    int64_t order_type = 0;
    // The reply named a status as a whole number: only then is order_status a finding.
    bool hasStatus = false;
    // "orderCash" of an order read back: what is still to pay, when the service names it.
    std::optional<std::string> orderCash;

    // What the cashier asks for: the amount still due when it is above zero, else the total.
    Money amountDue() const;

    void initWithDataInfo(const fnd::Value& info) override;
};
