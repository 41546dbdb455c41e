#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Money.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// One line of a flower order.
class KXFlowerOrderItem : public fnd::Object {
    FND_CREATE(KXFlowerOrderItem)
public:
    std::optional<std::string> productId, quantity, pictureSmallUrl, orderItemId, productDesc, packingDesc,
        pictureMiddleUrl, productName, bless, productCode, price, points, pictureBigUrl;
    static std::shared_ptr<KXFlowerOrderItem> initWithJson(const fnd::Value& dict);
};

// One address of a flower order: the receiver's (type "1") or the invoice's.
class KXOrderAddress : public fnd::Object {
    FND_CREATE(KXOrderAddress)
public:
    std::optional<std::string> realName, mobile, cityName, province, type, address, city, provinceName, region,
        regionName;
    static std::shared_ptr<KXOrderAddress> initWithJson(const fnd::Value& dict);
    // Province, city (when it is not the province itself), district and street run together,
    // then the person and the mobile number, each after a blank.
    std::string addressDesc() const;
};

// Order status codes of the flower shop.
namespace flowerorder {
inline constexpr int64_t kNotPaid = 1;
inline constexpr int64_t kPaid = 2;
inline constexpr int64_t kDelivering = 3;
inline constexpr int64_t kSigned = 4;
inline constexpr int64_t kCompleted = 5;
inline constexpr int64_t kCancelled = 6;
inline constexpr int64_t kReturned = 7;
inline constexpr int64_t kDeleted = -99;
// "订单状态: 未支付" ... for a known code, "" otherwise.
std::string statusLine(int64_t status);
}  // namespace flowerorder

// One entry of the gateway's flower order list.
class KXFlowerOrderSummary : public fnd::Object {
    FND_CREATE(KXFlowerOrderSummary)
public:
    std::optional<std::string> presentName, presentPhone, buyerNick, invoiceType, status, updatedTime;
    std::vector<std::shared_ptr<KXFlowerOrderItem>> orderItemPOList;
    std::optional<std::string> buyerMobile, orderTotalAmount, creationTime, orderTbAmount, orderShowStatus, orderCode,
        orderPayAmount, orderCash, walletAmount;
    bool walletStatus = false;
    std::optional<std::string> buyerId, invoiceTitle, invoiceCompany;
    std::string remark;  // "无" when the order has none
    std::optional<std::string> isEnterprise, orderId, shippingTime, orderType;
    std::optional<std::string> deliveryTime;  // seconds since 1970 as text ("deliveryTime")
    std::vector<std::shared_ptr<KXOrderAddress>> addressList;
    std::shared_ptr<KXOrderAddress> address, invoiceAddress;

    static std::shared_ptr<KXFlowerOrderSummary> initWithJson(const fnd::Value& dict);

    int64_t statusCode() const { return status ? fnd::longLongValue(*status) : 0; }
    int64_t orderTypeCode() const { return orderType ? fnd::longLongValue(*orderType) : 0; }
    // The line the list shows: the last one.
    std::shared_ptr<KXFlowerOrderItem> shownItem() const {
        return orderItemPOList.empty() ? nullptr : orderItemPOList.back();
    }
    // What the order costs in money, and what the payment order asks: the cash amount when it is
    // above zero, else the order's amount.
    Money payAmount() const { return Money::leading(orderPayAmount); }
    Money amountToPay() const;

    // Heights of the list row's parts, computed on first use and kept.
    double userMessageHeight();
    double addressHeight();
    double contentHeight();

private:
    double userMessageHeight_ = 0, addressHeight_ = 0, contentHeight_ = 0;
};
