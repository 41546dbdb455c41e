#pragma once
#include "mall/returns/KXGoodsRetStatViewController.h"

// The exchange under way or done, with a way to the order that brings the new item.
class KXGoodsRetExchangeViewController : public KXGoodsRetStatViewController {
    FND_CREATE(KXGoodsRetExchangeViewController)
public:
    std::string warning() const override {
        return refundStatus == 5 ? "您的换货服务已完成，详情请至订单中心查看。"
                                 : "卖家正在帮您换货，详情请至订单中心查看。";
    }
    void applyAction();

    std::optional<std::string> footerTitle() const override { return "查看订单"; }
    void footerAction() override { applyAction(); }

protected:
    std::vector<Row> rows() const override {
        return {Row::Progress, Row::Status,      Row::Warning, Row::ServiceType,
                Row::Quantity, Row::Description, Row::Photos};
    }
};
