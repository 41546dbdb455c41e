/*
 * Lays out one taxi order row at fixed places and switches it between a finished form and an
 * unfinished one. The constructor builds everything except the pay button, which is made the first
 * time it is asked for. A user of the row picks the form with setCellCompleteType or
 * setCellOtherStatusTypeWithPartsIsHiden and fills in the texts with setCellInfoWithModel. A touch
 * on the pay button goes through gotoPay to the delegate.
 */
#include "taxi/KXTaxiOrderListCell.h"

#include "kit/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
std::shared_ptr<ui::Label> cellLabel(const gfx::Rect& frame, double size, const gfx::Color& color) {
    auto label = ui::Label::create(frame);
    label->setFont(gfx::Font::system(size));
    label->setTextColor(color);
    return label;
}
// A radius of 4 on a view 8 by 8 makes a full circle.
std::shared_ptr<ui::View> dot(double x, double y, const gfx::Color& color) {
    auto d = ui::View::create(gfx::Rect{x, y, 8, 8});
    d->setBackgroundColor(color);
    d->setCornerRadius(4);
    return d;
}
}  // namespace

KXTaxiOrderListCell::KXTaxiOrderListCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    double w = MainScreen::bounds().width();
    auto content = contentView();
    // The interface file's parts; the places the code fixes follow.
    dateLab = cellLabel({15, 8, 150, 22}, 13, gfx::Color::whiteLevel(0.5));
    taxiTypeLab = cellLabel({170, 9, 50, 22}, 12, gfx::Color::whiteLevel(0.4));
    taxiTypeLab->setTextAlignment(gfx::TextAlignment::Center);
    taxiTypeLab->setBorder(1, gfx::Color::gray());
    // Half the label's height of 22, so both ends are round.
    taxiTypeLab->setCornerRadius(11);
    orderStatus = ui::View::create(gfx::Rect{w - 90, 5, 70, 30});
    // The label takes its container's bounds, not its frame, because it is placed inside that
    // container.
    orderStatusLab = cellLabel(orderStatus->bounds(), 14, gfx::Color::rgb255(255, 59, 84));
    orderStatusLab->setTextAlignment(gfx::TextAlignment::Right);
    orderStatus->addSubview(orderStatusLab);
    // The address width grows with the screen: 265 at a width of 320, and 375 / 320 * 265, about
    // 310, at 375.
    double addressWidth = w / 320 * 265;
    startAddressLab = cellLabel({35, 38, addressWidth, 30}, 15, gfx::Color::whiteLevel(0.2));
    endAddressLab = cellLabel({35, 73, addressWidth, 30}, 15, gfx::Color::whiteLevel(0.2));
    lineView = ui::View::create(gfx::Rect{10, 110, w - 20, 1});
    lineView->setBackgroundColor(gfx::Color::whiteLevel(0.9));
    taxiMoneyTitleLab = cellLabel({15, 130, 60, 30}, 14, gfx::Color::whiteLevel(0.4));
    taxiMoneyTitleLab->setText("车费:");
    taxiMoneyLab = cellLabel({70, 130, 120, 30}, 16, gfx::Color::rgb255(255, 59, 84));
    // The two dots have no member of their own; they are made here and handed straight to the
    // content view. Each is centred on its address line: 49 + 4 and 38 + 15 both give 53, and 84 +
    // 4 and 73 + 15 both give 88.
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{
             dateLab, taxiTypeLab, orderStatus, startAddressLab, endAddressLab, lineView, taxiMoneyTitleLab,
             taxiMoneyLab, dot(18, 49, gfx::Color::rgb255(46, 184, 92)), dot(18, 84, gfx::Color::rgb255(255, 140, 40))})
        content->addSubview(v);
}

// Both form-setting methods call this, so even a row that only hides the button creates it. Later
// calls return the same button, which keeps the target from being added twice.
const std::shared_ptr<ui::Button>& KXTaxiOrderListCell::goToPayMoneyBtn() {
    if (!payButton_) {
        double w = MainScreen::bounds().width();
        payButton_ = ui::Button::createWithType(ui::ButtonType::Custom);
        payButton_->setFrame({w - 90, 130, 70, 30});
        payButton_->setTitleForState(std::string("去付款"), ui::ControlStateBit::Normal);
        payButton_->titleLabel()->setFont(gfx::Font::system(14));
        payButton_->titleLabel()->setTextAlignment(gfx::TextAlignment::Center);
        payButton_->setTitleColorForState(gfx::Color::red(), ui::ControlStateBit::Normal);
        payButton_->setBorder(1, gfx::Color::red());
        payButton_->setCornerRadius(6);
        payButton_->addTarget(self<KXTaxiOrderListCell>(), &KXTaxiOrderListCell::gotoPay,
                              ui::ControlEvent::TouchUpInside);
        contentView()->addSubview(payButton_);
    }
    return payButton_;
}

// Writes each text on every call, with an empty string for a missing name or time, so a reused row
// shows nothing from the order before. It does not touch which parts are visible; the two form
// methods do that.
void KXTaxiOrderListCell::setCellInfoWithModel(const KXTaxiOrder& order) {
    setShowOrderStatusText(order.status);
    taxiTypeLab->setText(order.ruleName.value_or(""));
    dateLab->setText(order.createdTime.value_or(""));
    startAddressLab->setText(order.startAddressName.value_or(""));
    endAddressLab->setText(order.endAddressName.value_or(""));
    taxiMoneyLab->setText("￥" + order.didiOrderTotalAmount.value_or(""));
}

void KXTaxiOrderListCell::setShowOrderStatusText(int64_t status) {
    switch (status) {
        case taxiorder::kInProgress:
            orderStatusLab->setText("进行中");
            break;
        case taxiorder::kAwaitingPayment:
            orderStatusLab->setText("未完成");
            break;
        case taxiorder::kFinished:
            orderStatusLab->setText("已完成");
            break;
        case taxiorder::kClosed:
            orderStatusLab->setText("已关闭");
            break;
        default:
            // A reused row never keeps an earlier order's state.
            orderStatusLab->setText("");
            break;
    }
}

// Sets the same seven properties as setCellOtherStatusTypeWithPartsIsHiden, so either form fully
// replaces the other on a reused row. A property added to one of them has to be added to the other
// as well.
void KXTaxiOrderListCell::setCellCompleteType() {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    setAccessoryType(ui::TableViewCellAccessoryType::None);
    userInteractionEnabled = false;
    lineView->setHidden(true);
    goToPayMoneyBtn()->setHidden(true);
    taxiMoneyTitleLab->setHidden(false);
    taxiMoneyLab->setHidden(false);
}

// The flag covers the separator line, the fare and the pay button together. The list passes true
// for a running ride, whose row is 120 high: the fare and the button start at 130 and would lie
// below it.
void KXTaxiOrderListCell::setCellOtherStatusTypeWithPartsIsHiden(bool hidden) {
    setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    selectionStyle = ui::TableViewCellSelectionStyle::Default;
    userInteractionEnabled = true;
    lineView->setHidden(hidden);
    goToPayMoneyBtn()->setHidden(hidden);
    taxiMoneyTitleLab->setHidden(hidden);
    taxiMoneyLab->setHidden(hidden);
}

// The cast relies on the sender being the pay button, the control this action is registered on.
// The delegate is held weakly, so a touch after it has gone does nothing.
void KXTaxiOrderListCell::gotoPay(ui::Control& button) {
    if (auto d = delegate.lock()) d->payTaxiMoneyWithBtn(static_cast<ui::Button&>(button));
}
