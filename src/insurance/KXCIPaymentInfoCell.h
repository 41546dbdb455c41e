/*
 * Declares the cell that shows an order's key figures on the payment confirmation.
 */
#pragma once
#include <memory>
#include <string>

#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Label;
}

// The order's number, product, amount and cash coupons on the payment confirmation.
class KXCIPaymentInfoCell : public KXBaseLineCell {
public:
    static constexpr const char* kReuseIdentifier = "paymentInfoCell";
    explicit KXCIPaymentInfoCell(std::string reuseIdentifier = kReuseIdentifier);
    static std::shared_ptr<KXCIPaymentInfoCell> create() { return std::make_shared<KXCIPaymentInfoCell>(); }

    // Filled from outside; the cell itself sets only their font, colour and place.
    std::shared_ptr<ui::Label> orderNoLabel, productLabel, orderAmountLabel, orderPointLabel;
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> captions_[4];
};
