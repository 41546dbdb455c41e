/*
 * Keeps the activities, their tab views and the selected index of a tab strip together, and
 * reports taps through a callback.
 */
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "HttpKit/Mall/KXSeckillActivityModel.h"
#include "mall/seckill/KXSeckillBannerItemView.h"
#include "platform/ui/View.h"

// The row of up to three time-slot tabs above the flash-sale lists.
class KXSeckillBannerView : public ui::View {
public:
    explicit KXSeckillBannerView(const gfx::Rect& frame = {});
    static std::shared_ptr<KXSeckillBannerView> initWithFrame(const gfx::Rect& frame) {
        return std::make_shared<KXSeckillBannerView>(frame);
    }
    // The full list as given, which may be longer than the row of tabs.
    std::vector<std::shared_ptr<KXSeckillActivityModel>> items;
    std::function<void(int)> didSelectItemAtIndex;
    // Counts from 0. A value that matches no tab, such as -1, leaves them all unselected.
    int selectedIdx = 0;
    const std::vector<std::shared_ptr<KXSeckillBannerItemView>>& itemViews() const { return itemViews_; }

    void setItems(const std::vector<std::shared_ptr<KXSeckillActivityModel>>& list);
    void setSelectedIdx(int idx);
    void setDidSelectItemAtIndex(std::function<void(int)> cb) { didSelectItemAtIndex = std::move(cb); }
    void itemClick(ui::Control& slot);
    void setCurrentItem(const std::shared_ptr<KXSeckillActivityModel>& activity);

private:
    std::vector<std::shared_ptr<KXSeckillBannerItemView>> itemViews_;
    // False until the first setItems, so that call is carried out even if its list equals the
    // initial empty one.
    bool set_ = false;
};
