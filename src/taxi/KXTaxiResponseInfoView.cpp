/*
 * Shows the driver's card: photo, name, car, score with stars, number of orders, and a button that
 * calls the driver. instanciate builds it from its interface file, awakeFromNib finishes the
 * styling and records the designed frames, and setOrderView fills it and may be called again as
 * the ride changes. The stored order view also supplies the number for phoneAction.
 */
#include "taxi/KXTaxiResponseInfoView.h"

#include <cmath>

#include "platform/foundation/Text.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StarRatingView.h"
#include "taxi/TaxiInterfaceFiles.h"

namespace {
float levelOf(const std::optional<std::string>& text) {
    return static_cast<float>(fnd::doubleValue(text.value_or("")));
}
}  // namespace

KXTaxiResponseInfoView::KXTaxiResponseInfoView(const gfx::Rect& frame) : CCNibLoadView(frame) {}

std::shared_ptr<KXTaxiResponseInfoView> KXTaxiResponseInfoView::instanciate() {
    // Has to come before the load, which needs the definitions.
    defineTaxiInterfaceFiles();
    return CCNibLoadView::instanciate<KXTaxiResponseInfoView>();
}

void KXTaxiResponseInfoView::awakeFromNib() {
    setBorder(1, gfx::Color::whiteLevel(0.9));
    setCornerRadius(3);
    // Half the width as radius turns a square photo into a circle; clipping cuts the image to it.
    photo->setCornerRadius(photo->frame().width() / 2);
    photo->setClipsToBounds(true);
    score->setBackgroundColor(gfx::Color::rgb255(255, 184, 90));
    score->setCornerRadius(2);
    score->setClipsToBounds(true);
    score->setTextAlignment(gfx::TextAlignment::Center);
    // Layout works from these recorded frames. Starting from the current ones would add another 10
    // on each pass: a score 30 wide would become 40, then 50, instead of staying at 40.
    scoreDesign_ = score->frame();
    orderCountDesign_ = orderCount->frame();
    rating = ui::StarRatingView::create(gfx::Rect{0, 0, 65, 10}, gfx::imageNamed("didistar"),
                                        gfx::imageNamed("didistars"), 5, 3);
    addSubview(rating);
    phoneButton->addTarget(self<KXTaxiResponseInfoView>(), &KXTaxiResponseInfoView::phoneAction,
                           ui::ControlEvent::TouchUpInside);
    setNeedsLayout();
}

void KXTaxiResponseInfoView::layoutSubviews() {
    CCNibLoadView::layoutSubviews();
    // Against the designed frames the score is a little wider and the count further right.
    const auto& s = scoreDesign_;
    score->setFrame({s.x(), s.y(), s.width() + 10, s.height()});
    const auto& c = orderCountDesign_;
    orderCount->setFrame({c.x() + 10, c.y(), c.width(), c.height()});
    rating->setFrame({car->frame().x(), s.y() + 5, 65, 10});
}

// Rounds up once the fraction is above 0.2: 4.1 gives 4 stars, 4.3 gives 5. The clamp keeps odd
// levels within 0 to 5, so 5.6 gives 5 and not 6.
int KXTaxiResponseInfoView::wholeStars(float level) {
    float whole = std::floor(level);
    int stars = static_cast<int>(whole) + (level - whole > 0.2f ? 1 : 0);
    return std::clamp(stars, 0, 5);
}

// A null view is stored too, which makes phoneAction do nothing, and the labels keep their text.
void KXTaxiResponseInfoView::setOrderView(std::shared_ptr<KXTaxiOrderView> view) {
    orderView_ = std::move(view);
    if (!orderView_) return;
    const auto& v = *orderView_;
    ui::ImageLoader::shared().setImage(photo, v.driverHeadPicUrl.value_or(""), gfx::imageNamed("loading"));
    name->setText(v.driverName.value_or(""));
    car->setText(v.driverLicence.value_or("") + " " + v.driverCarType.value_or(""));
    float level = levelOf(v.driverLevel);
    // The score keeps one decimal while the stars are whole, so a level of 4.3 reads 4.3 beside
    // five stars.
    score->setText(fnd::format("%.1f", static_cast<double>(level)));
    orderCount->setText(v.driverOrderCount.value_or("") + "单");
    rating->setRating(wholeStars(level));
    setNeedsLayout();
}

void KXTaxiResponseInfoView::phoneAction(ui::Control&) {
    if (!orderView_) return;
    std::string phone = orderView_->driverPhone.value_or("");
    auto alert = ui::AlertView::createWith("", "是否拨打电话" + phone, {}, "取消", {"确定"});
    // The number is captured by value, so the one dialled is the one shown, even if setOrderView
    // brings another driver while the alert is open.
    alert->showWithCompletion([phone](ui::AlertView&, int index) {
        if (index == 1) ui::Application::shared().openURL("tel://" + phone);
    });
}
