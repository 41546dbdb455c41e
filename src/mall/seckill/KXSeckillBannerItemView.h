#pragma once
#include <memory>

#include "HttpKit/Mall/KXSeckillActivityModel.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"

// One time-slot tab of the flash sales: begin date and time and the status name; red when selected.
class KXSeckillBannerItemView : public ui::Control {
public:
    explicit KXSeckillBannerItemView(const gfx::Rect& frame = {});
    static std::shared_ptr<KXSeckillBannerItemView> initWithFrame(const gfx::Rect& frame) {
        return std::make_shared<KXSeckillBannerItemView>(frame);
    }
    std::shared_ptr<KXSeckillActivityModel> activity;
    std::shared_ptr<ui::Label> date, time, state;
    void setActivity(const std::shared_ptr<KXSeckillActivityModel>& a);
    void setSelected(bool selected) override;
};
