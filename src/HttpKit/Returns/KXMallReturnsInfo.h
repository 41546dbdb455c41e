#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Order/KXMallOrderSummary.h"

// Statuses of an older return or exchange case on the mall portal.
namespace returnstatus {
constexpr int32_t kReviewing = 0;
constexpr int32_t kApproved = 1;
constexpr int32_t kRefused = 2;
constexpr int32_t kProcessing = 3;
constexpr int32_t kExchanging = 4;
constexpr int32_t kExchanged = 5;
constexpr int32_t kBuyerSent = 6;
constexpr int32_t kRefunding = 7;
constexpr int32_t kRefunded = 8;
}  // namespace returnstatus

// One case of the older return and exchange flow: one line of a mall order sent back for the money
// (type 1) or for a new item (type 2). Its lines, read from "goods_info", are in orderItemLines.
class KXMallReturnsInfo : public KXMallOrderSummary {
public:
    FND_CREATE(KXMallReturnsInfo)
    std::optional<std::string> refund_id;  // "rec_id"
    std::optional<std::string> return_sn;
    std::optional<std::string> buyer_id;
    std::optional<std::string> seller_user_name;
    int64_t refund_type = 0;  // 1 return, 2 exchange
    std::optional<std::string> refund_desc;
    int32_t refund_status = 0;
    std::vector<fnd::Value> attachments;  // dictionaries with the small picture's address under "thumb"
    std::optional<std::string> invoice_no;
    std::optional<std::string> express_company;
    double ship_time = 0;
    std::optional<std::string> seller_express_company;
    std::optional<std::string> seller_invoice_no;
    std::optional<std::string> seller_ship_time;
    std::optional<std::string> buyer_confirm_time;
    double created = 0;
    std::optional<std::string> return_to;
    std::optional<std::string> return_to_tel;
    std::optional<std::string> return_to_name;
    std::optional<std::string> exchange_order_id;
    // The exchange order's code, which the order detail loads by (the portal sends it beside the id).
    std::optional<std::string> exchange_order_sn;
    std::optional<std::string> refund_remark;
    std::optional<std::string> remark;  // the seller's remark, shown as the refusal reason

    int32_t refundStatus() const { return refund_status; }
    // "审核中" ... "已退款"; "联系客服" for a status outside 0 to 8.
    std::string statusDesc() const override;

    // Mapped from one portal dictionary; nothing when a field meets a value of the wrong kind.
    static std::shared_ptr<KXMallReturnsInfo> fromJson(const fnd::Value& dict);
};
