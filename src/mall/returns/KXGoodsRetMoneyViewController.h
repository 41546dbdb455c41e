/*
 * Gives the refund page its notice and row order; the cells come from the base page.
 */
#pragma once
#include "mall/returns/KXGoodsRetStatViewController.h"

// The refund under way or done.
class KXGoodsRetMoneyViewController : public KXGoodsRetStatViewController {
    FND_CREATE(KXGoodsRetMoneyViewController)
public:
    // Status 8 selects the completed text; any other status reads as a refund still under way.
    std::string warning() const override {
        return refundStatus == 8 ? "退款已按照原支付方式返还，请注意查收。"
                                 : "退款中，我们将在一个工作日内为您退款，请耐心等待。";
    }

protected:
    std::vector<Row> rows() const override {
        return {Row::Progress, Row::Status,      Row::Warning, Row::ServiceType,
                Row::Quantity, Row::Description, Row::Photos};
    }
};
