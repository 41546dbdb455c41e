/*
 * Turns one portal dictionary into a return case and words its status for display. fromJson runs
 * the plain fields through one ModelReader, gives up if that reader reports a failure, and only
 * then builds the order lines from "goods_info". The line step depends on the order id read before
 * it.
 */
#include "HttpKit/Returns/KXMallReturnsInfo.h"

#include "HttpKit/HttpKitSupport.h"

std::string KXMallReturnsInfo::statusDesc() const {
    switch (refund_status) {
        case returnstatus::kReviewing:
            return "审核中";
        case returnstatus::kApproved:
            return "审核已通过";
        case returnstatus::kRefused:
            return "审核未通过";
        // Statuses 3, 4 and 6 share this text, so a status can't be told back from its wording;
        // code that must tell them apart has to compare refund_status.
        case returnstatus::kProcessing:
        case returnstatus::kExchanging:
        case returnstatus::kBuyerSent:
            return "正在处理";
        case returnstatus::kExchanged:
            return "已完成";
        case returnstatus::kRefunding:
            return "退款中";
        case returnstatus::kRefunded:
            return "已退款";
        default:
            return "联系客服";
    }
}

std::shared_ptr<KXMallReturnsInfo> KXMallReturnsInfo::fromJson(const fnd::Value& dict) {
    if (!dict.is_object()) return nullptr;
    auto info = create();
    httpkit::ModelReader r(dict);
    r.text("rec_id", info->refund_id);
    r.text("return_sn", info->return_sn);
    r.text("buyer_id", info->buyer_id);
    r.text("seller_user_name", info->seller_user_name);
    r.integer("refund_type", info->refund_type);
    r.text("refund_desc", info->refund_desc);
    int64_t status = 0;
    r.integer("refund_status", status);
    info->refund_status = static_cast<int32_t>(status);
    // Every element is kept: the pages show only those that are dictionaries, at their own places.
    r.list("attachments", [&info](const fnd::Value& a) {
        info->attachments.push_back(a);
        return true;
    });
    r.text("invoice_no", info->invoice_no);
    r.text("express_company", info->express_company);
    // Both times arrive as text and go through this one local before they become doubles; a time
    // that gives no text is stored as 0.
    std::optional<std::string> number;
    r.text("ship_time", number);
    info->ship_time = number ? fnd::doubleValue(*number) : 0;
    r.text("seller_express_company", info->seller_express_company);
    r.text("seller_invoice_no", info->seller_invoice_no);
    r.text("seller_ship_time", info->seller_ship_time);
    r.text("buyer_confirm_time", info->buyer_confirm_time);
    // Emptied between the two reads, so that a ship_time text can't end up in created if the
    // second read leaves the local untouched.
    number.reset();
    r.text("created", number);
    info->created = number ? fnd::doubleValue(*number) : 0;
    r.text("return_to", info->return_to);
    r.text("return_to_tel", info->return_to_tel);
    r.text("return_to_name", info->return_to_name);
    r.text("exchange_order_id", info->exchange_order_id);
    r.text("exchange_order_sn", info->exchange_order_sn);
    r.text("refund_remark", info->refund_remark);
    r.text("remark", info->remark);
    r.text("order_id", info->orderId);
    r.text("order_sn", info->orderCode);
    // One check covers all the reads above, so a single bad field drops the whole case rather than
    // leaving it half filled.
    if (!r.ok()) return nullptr;
    // The lines by the portal's own reader; the line ids the application needs carry the order.
    if (const fnd::Value* goods = fnd::child(dict, "goods_info"); fnd::isArray(goods))
        for (const auto& g : *goods) {
            auto line = KXMallOrderItem::withDataInfo(g);
            // Only a line without an order id takes the case's; one the line reader already set
            // stays.
            if (!line->orderId) line->orderId = info->orderId;
            info->orderItemLines.push_back(line);
        }
    return info;
}
