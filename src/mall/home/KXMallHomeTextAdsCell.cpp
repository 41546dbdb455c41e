/*
 * Shows one text at a time and turns through the items by sliding the label down out of the cell
 * and bringing the next one in from above. setItems shows the first item and starts a repeating
 * timer when there are at least two. Each tick runs timerAction, which finds the current item in
 * the list and changes the text between the two slides.
 */
#include "mall/home/KXMallHomeTextAdsCell.h"

#include <algorithm>

#include "kit/KitImages.h"
#include "mall/home/HomeCellSupport.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/WindowTimer.h"

KXMallHomeTextAdsCell::KXMallHomeTextAdsCell() : ui::CollectionViewCell("text") {
    setBackgroundColor(gfx::Color::white());
    // Clipping hides the label while it is below or above the cell.
    setClipsToBounds(true);
    contentView()->setClipsToBounds(true);
    icon_ = ui::ImageView::create();
    icon_->setImage(kitImage("icon_home_ads"));
    icon_->setContentMode(ui::ContentMode::Center);
    adsLab = ui::Label::create();
    adsLab->setFont(gfx::Font::system(14));
    adsLab->setTextColor(gfx::Color::fromHex("555555"));
    line_ = mallhome::lineView({});
    contentView()->addSubview(icon_);
    contentView()->addSubview(adsLab);
    contentView()->addSubview(line_);
}

KXMallHomeTextAdsCell::~KXMallHomeTextAdsCell() {
    if (timer_) timer_->invalidate();
}

void KXMallHomeTextAdsCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    auto b = bounds();
    icon_->setFrame({20, 0, 14, b.height()});
    adsLab->setFrame({39, 0, b.width() - 34, b.height()});
    line_->setFrame({0, b.height() - 1, b.width(), 0.5});
}

void KXMallHomeTextAdsCell::setItems(const std::vector<std::shared_ptr<KXMallHomeItem>>& items) {
    if (items == items_) return;
    items_ = items;
    if (!items_.empty()) setCurrentItem(items_.front());
    if (items_.size() > 1) startTimming();
}

void KXMallHomeTextAdsCell::setCurrentItem(const std::shared_ptr<KXMallHomeItem>& item) {
    currentItem_ = item;
    adsLab->setText(item ? item->advertMessage.value_or("") : "");
}

void KXMallHomeTextAdsCell::startTimming() {
    // The old timer is ended first, so a second start does not leave two turning the text, and the
    // interval begins anew.
    if (timer_) timer_->invalidate();
    // A strong pointer in the block would close a ring of cell, timer and block, and the
    // destructor could not run.
    std::weak_ptr<KXMallHomeTextAdsCell> weak = self<KXMallHomeTextAdsCell>();
    timer_ = fnd::Timer::scheduled(kInterval, true, [weak](fnd::Timer&) {
        if (auto cell = weak.lock()) cell->timerAction();
    });
    ui::runWhileInWindow(*this, timer_.get());
}

// This can come before startTimming, when timer_ is still null.
void KXMallHomeTextAdsCell::didMoveToWindow() { ui::runWhileInWindow(*this, timer_.get()); }

void KXMallHomeTextAdsCell::timerAction() {
    auto it = std::find(items_.begin(), items_.end(), currentItem_);
    if (it == items_.end()) return;
    gfx::Rect f = adsLab->frame();
    double h = bounds().height();
    std::weak_ptr<KXMallHomeTextAdsCell> weak = self<KXMallHomeTextAdsCell>();
    auto label = adsLab;
    ui::View::animate(
        0.3,
        [label, f, h] {
            label->setFrame({f.x(), h, f.width(), f.height()});
        },
        [weak, f](bool) {
            auto cell = weak.lock();
            if (!cell) return;
            // Looked up afresh, since the list or the current item may have changed during the
            // slide. After the last item comes the first again.
            auto at = std::find(cell->items_.begin(), cell->items_.end(), cell->currentItem_);
            if (at == cell->items_.end()) return;
            ++at;
            cell->setCurrentItem(at == cell->items_.end() ? cell->items_.front() : *at);
            auto l = cell->adsLab;
            // The jump from below to above must not be animated, or the label would be seen
            // crossing the cell backwards.
            ui::View::performWithoutAnimation([l, f] { l->setFrame({f.x(), -f.height(), f.width(), f.height()}); });
            ui::View::animate(0.3, [l, f] { l->setFrame({f.x(), 0, f.width(), f.height()}); });
        });
}
