/*
 * Declares the order card and the delegate through which it reports a tap on its pay button.
 */
#pragma once
#include <memory>
#include <string>

#include "HttpKit/Insurance/KXCIOrderDetail.h"
#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Button;
class Label;
class View;
}  // namespace ui
class KXCIOrderListCell;

class KXCIOrderListCellDelegate {
public:
    virtual ~KXCIOrderListCellDelegate() = default;
    // Does nothing by default, so a delegate overrides it only to act on payment.
    virtual void didPaymentCIOrder(const std::shared_ptr<KXCIOrderDetail>&) {}
};

// One car-insurance order: plate, order number, product and amount, and "付款" while it awaits payment.
class KXCIOrderListCell : public KXBaseLineCell {
public:
    static constexpr const char* kReuseIdentifier = "CIOrderListCellId";
    explicit KXCIOrderListCell(std::string reuseIdentifier = kReuseIdentifier);
    static std::shared_ptr<KXCIOrderListCell> create();

    // Change it through setOrder; a direct assignment leaves the labels as they were and makes
    // setOrder skip that same order afterwards.
    std::shared_ptr<KXCIOrderDetail> order;
    // Weak, as the screen that acts as delegate also owns the table holding the cards.
    std::weak_ptr<KXCIOrderListCellDelegate> delegate;
    std::shared_ptr<ui::Label> carNOLab, orderIdLab, productTypeLab, orderAmoutLab;
    std::shared_ptr<ui::Button> handleBtn;

    void setOrder(const std::shared_ptr<KXCIOrderDetail>& o);
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> captions_[4];
    std::shared_ptr<ui::View> band_, topLine_, bottomLine_;
};
