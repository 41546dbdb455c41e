#pragma once
#include <functional>
#include <memory>

#include "HttpKit/Mall/KXSeckillActivityModel.h"
#include "mall/seckill/CCCountTimer.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The countdown strip of a flash-sale activity, counted from the server's own times: a running
// activity shows its status and counts down to its end; a coming one shows its begin time and counts
// down, unseen, to its begin. The end callback tells the owner that the activity changed state.
class KXSeckillTimeView : public ui::View {
public:
    explicit KXSeckillTimeView(const gfx::Rect& frame = {});
    ~KXSeckillTimeView() override;

    std::shared_ptr<KXSeckillActivityModel> activity;
    double timeInterval = 0;
    std::function<void()> timeEndCallback;
    std::shared_ptr<CCCountTimer> timer;
    std::shared_ptr<ui::Label> state, timeLab, hour, minute, second, startingDate;

    void setActivity(const std::shared_ptr<KXSeckillActivityModel>& a);
    void setTimeEndCallback(std::function<void()> cb) { timeEndCallback = std::move(cb); }
    void setTimeInterval(double seconds);
    void setViewWithStarted();
    void setViewWithWaiting();
    void configTimeLab(ui::Label& label);

private:
    void showCount(int64_t remaining);
};
