/*
 * Supplies the notice and the row order for goods on their way back; the base page builds the
 * cells.
 */
#pragma once
#include "mall/returns/KXGoodsRetStatViewController.h"

// Goods sent back; the seller is confirming receipt.
class KXGoodsRetBuyerSentViewController : public KXGoodsRetStatViewController {
    FND_CREATE(KXGoodsRetBuyerSentViewController)
public:
    std::string warning() const override { return "物品已寄出，请及时关注物流信息，商家收到货物将会退回货款。"; }

protected:
    // The two Sent rows are filled by the base pageCell from the returns record.
    std::vector<Row> rows() const override {
        return {Row::Progress,    Row::Status,   Row::Warning,     Row::SentExpress, Row::SentWaybill,
                Row::ServiceType, Row::Quantity, Row::Description, Row::Photos};
    }
};
