/*
 * Turns a list of activities into equally wide tabs and marks one as selected. setItems builds
 * new, unselected tabs and leaves selectedIdx alone, so setSelectedIdx has to follow it, as it
 * does in setCurrentItem. A tap marks the tab first and then runs the callback.
 */
#include "mall/seckill/KXSeckillBannerView.h"

#include <algorithm>

KXSeckillBannerView::KXSeckillBannerView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::whiteLevel(0.01));
}

void KXSeckillBannerView::setItems(const std::vector<std::shared_ptr<KXSeckillActivityModel>>& list) {
    if (set_ && list == items) return;
    set_ = true;
    items = list;
    for (auto& v : itemViews_) v->removeFromSuperview();
    itemViews_.clear();
    const size_t n = std::min<size_t>(list.size(), 3);
    if (n == 0) return;
    const double w = bounds().width(), h = bounds().height();
    // Neighbours are 2 points apart: three tabs in 320 points are (320 - 4) / 3, about 105.3 wide.
    const double slot = (w - 2.0 * static_cast<double>(n - 1)) / static_cast<double>(n);
    auto self = std::static_pointer_cast<KXSeckillBannerView>(shared_from_this());
    for (size_t i = 0; i < n; ++i) {
        auto v = KXSeckillBannerItemView::initWithFrame({static_cast<double>(i) * (slot + 2), 0, slot, h});
        v->setActivity(list[i]);
        // Tags count from 1; itemClick takes 1 off to get the index.
        v->tag = static_cast<int>(i) + 1;
        v->addTarget(self, &KXSeckillBannerView::itemClick, ui::ControlEvent::TouchUpInside);
        addSubview(v);
        itemViews_.push_back(v);
    }
}

void KXSeckillBannerView::setSelectedIdx(int idx) {
    selectedIdx = idx;
    for (size_t i = 0; i < itemViews_.size(); ++i) itemViews_[i]->setSelected(static_cast<int>(i) == idx);
}

void KXSeckillBannerView::itemClick(ui::Control& slot) {
    setSelectedIdx(slot.tag - 1);
    if (didSelectItemAtIndex) didSelectItemAtIndex(slot.tag - 1);
}

void KXSeckillBannerView::setCurrentItem(const std::shared_ptr<KXSeckillActivityModel>& activity) {
    if (selectedIdx < 0 || selectedIdx >= static_cast<int>(items.size())) return;
    // The change is made in a copy, since setItems would see no difference if items itself were
    // altered first.
    auto list = items;
    list[static_cast<size_t>(selectedIdx)] = activity;
    setItems(list);
    setSelectedIdx(selectedIdx);
}
