#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Mall/KXSeckillActivityModel.h"
#include "kit/RKBasePageViewController.h"

class KXSeckillBannerView;
class KXSeckillTimeView;
class KXSeckillService;
class KXNullView;

// The flash sales "限时秒杀": up to three time slots in a banner over one swipeable goods list per
// activity; a slot's countdown reaching zero loads the activities again.
class KXSecondKillViewController : public RKBasePageViewController {
    FND_CREATE(KXSecondKillViewController)
public:
    static constexpr const char* kEmptyText = "暂无秒杀活动";

    std::optional<std::string> activityId;
    std::vector<std::shared_ptr<KXSeckillActivityModel>> activities;
    std::shared_ptr<KXSeckillBannerView> bannerView;
    std::shared_ptr<KXSeckillTimeView> timeView;
    std::shared_ptr<KXSeckillService> seckillService;
    std::shared_ptr<KXNullView> nullView;
    bool loading = false;

    void loadView() override;
    void viewDidLoad() override;
    void loadActivity();
    void updateWithActivityListError(const std::optional<std::vector<std::shared_ptr<KXSeckillActivityModel>>>& list,
                                     const std::optional<std::string>& error);
    void showActivityWithIndex(int index);
    void didShowControllerAtIndex(int index) override;
};
