/*
 * Lists six rows and keeps the base's defaults for the rest, so the page has no notice and no
 * footer button.
 */
#pragma once
#include "mall/returns/KXGoodsRetStatViewController.h"

// Under the seller's review.
class KXGoodsRetVerifingViewController : public KXGoodsRetStatViewController {
    FND_CREATE(KXGoodsRetVerifingViewController)
protected:
    std::vector<Row> rows() const override {
        return {Row::Progress, Row::Status, Row::ServiceType, Row::Quantity, Row::Description, Row::Photos};
    }
};
