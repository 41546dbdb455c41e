/*
 * Shows two pictures side by side and passes a tap on one to the delegate as its item. The
 * constructor builds the views, the first layout pass connects the taps, and setItems loads the
 * pictures. Button tags 1 and 2 tie each button to the item at index tag minus one.
 */
#include "mall/home/KXMallHomeBrandAdsCell.h"

#include "mall/home/HomeCellSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"

KXMallHomeBrandAdsCell::KXMallHomeBrandAdsCell() : ui::CollectionViewCell("brandAds") {
    setBackgroundColor(gfx::Color::white());
    button1 = mallhome::pictureButton({});
    button1->tag = 1;
    button1->testId = "mallhome.brandday-1";
    button2 = mallhome::pictureButton({});
    button2->tag = 2;
    button2->testId = "mallhome.brandday-2";
    line_ = mallhome::lineView({});
    contentView()->addSubview(button1);
    contentView()->addSubview(button2);
    contentView()->addSubview(line_);
}

void KXMallHomeBrandAdsCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    // Layout runs many times, so the flag keeps the tap handlers from being added again.
    if (!bound_) {
        bound_ = true;
        for (auto& b : {button1, button2})
            b->addTarget(self<KXMallHomeBrandAdsCell>(), &KXMallHomeBrandAdsCell::checkItemDetail,
                         ui::ControlEvent::TouchUpInside);
    }
    auto b = bounds();
    // The 24 points are three gaps of 8: at width 320 each button is 148 wide, at x 8 and 164.
    double w = (b.width() - 24) / 2;
    button1->setFrame({8, 8, w, b.height() - 16});
    button2->setFrame({8 + w + 8, 8, w, b.height() - 16});
    line_->setFrame({0, b.height() - 1, b.width(), 1});
}

void KXMallHomeBrandAdsCell::setItems(const std::vector<std::shared_ptr<KXMallHomeItem>>& items) {
    if (items == items_) return;
    items_ = items;
    std::shared_ptr<ui::Button> buttons[] = {button1, button2};
    for (size_t i = 0; i < 2 && i < items_.size(); ++i)
        if (items_[i] && items_[i]->pictureUrl)
            ui::ImageLoader::shared().setButtonImage(buttons[i], *items_[i]->pictureUrl);
}

void KXMallHomeBrandAdsCell::checkItemDetail(ui::Control& sender) {
    int t = sender.tag;
    // With a single item, tag 2 gives index 1, which is out of range, so the tap is dropped.
    if (t < 1 || static_cast<size_t>(t - 1) >= items_.size()) return;
    if (auto d = delegate.lock()) d->checkProductDetail(items_[static_cast<size_t>(t - 1)]);
}
