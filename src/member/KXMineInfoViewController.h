#pragma once
#include <memory>
#include <string>

#include "kit/PlaceholderScreen.h"
#include "kit/TabContainer.h"

// The member centre ("我的"), root of the fourth tab. Stands in until the mine tab lands: a column
// of entries to the member pages that are built.
class KXMineInfoViewController : public PlaceholderScreen {
    FND_CREATE(KXMineInfoViewController)
public:
    KXMineInfoViewController() : PlaceholderScreen("我的") {}
    std::weak_ptr<TabContainer> baseViewController;

    // Tab roots show the bar when they appear.
    void viewWillAppear(bool animated) override {
        PlaceholderScreen::viewWillAppear(animated);
        if (auto b = baseViewController.lock()) b->setTabbarShow(true);
    }
    void viewDidLoad() override;

    // The entries: "账户余额", "现金券账单", "我的收藏", "官方公告", "设置".
    void openEntry(const std::string& name);
};
