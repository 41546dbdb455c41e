#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "HttpKit/Taxi/KXTaxiOrder.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/ui/Control.h"
#include "taxi/KXTaxiOrderListCellDelegate.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

// One taxi order: date, car kind, state, start and destination; unfinished rides awaiting payment
// also show the fare and "去付款".
class KXTaxiOrderListCell : public KXBaseLineCell {
public:
    static constexpr const char* kReuseIdentifier = "KXTaxiOrderListCellID";
    explicit KXTaxiOrderListCell(std::string reuseIdentifier = kReuseIdentifier);
    static std::shared_ptr<KXTaxiOrderListCell> create(std::string reuseIdentifier = kReuseIdentifier) {
        return std::make_shared<KXTaxiOrderListCell>(std::move(reuseIdentifier));
    }

    std::shared_ptr<ui::Label> dateLab, taxiTypeLab, orderStatusLab, startAddressLab, endAddressLab, taxiMoneyTitleLab,
        taxiMoneyLab;
    std::shared_ptr<ui::View> orderStatus, lineView;
    std::weak_ptr<KXTaxiOrderListCellDelegate> delegate;

    // Made on first use.
    const std::shared_ptr<ui::Button>& goToPayMoneyBtn();

    void setCellInfoWithModel(const KXTaxiOrder& order);
    // 10 "进行中", 20 "未完成", 30 "已完成", 40 "已关闭"; no text for any other state.
    void setShowOrderStatusText(int64_t status);
    void setCellCompleteType();
    void setCellOtherStatusTypeWithPartsIsHiden(bool hidden);
    void gotoPay(ui::Control&);

private:
    std::shared_ptr<ui::Button> payButton_;
};
