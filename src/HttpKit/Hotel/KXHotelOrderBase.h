#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// The head of a hotel order: ids, status, amounts and orderer. Amounts and codes arrive as their
// decimal text and are kept so.
class KXHotelOrderBase : public fnd::Object {
public:
    FND_CREATE(KXHotelOrderBase)
    KXHotelOrderBase() = default;

    std::optional<std::string> updated, created;
    int32_t status = 0;
    bool hasStatus = false;  // the reply named a status at all
    std::optional<std::string> orderShowStatus;
    int32_t contract = 0;
    int64_t orderType = 0;  // 0 the account's own order, 1 an employee's (enterprise accounts)
    std::optional<std::string> orderCode, orderId, orderTotalAmount, productTypeCode, orderCash;
    std::optional<std::string> walletAmount, walletStatus, buyerNick, buyerId;

    // The text of the status; a listed code also stores its text, so later reads and copies agree.
    const std::string& orderStatusDesc();
    void setOrderStatusDesc(std::optional<std::string> text) { orderStatusDesc_ = std::move(text); }
    // Prepaid: the product type code reads as the integer 3.
    virtual bool isPrePay() const;

    // The head of one reply dictionary; nothing when it is no dictionary.
    static std::shared_ptr<KXHotelOrderBase> fromDictionary(const fnd::Value& dict);

protected:
    void readHead(const fnd::Value& dict);

private:
    std::optional<std::string> orderStatusDesc_;
    std::string statusText_;
};

// The listed status texts; nothing for a code the table does not list.
std::optional<std::string> hotelOrderStatusText(int32_t status);
