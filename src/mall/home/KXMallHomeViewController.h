#pragma once
#include <memory>
#include <vector>

#include "kit/PlaceholderScreen.h"
#include "kit/TabContainer.h"
#include "mall/home/KXMallHomeItem.h"

// The mall home, root of the first tab.
class KXMallHomeViewController : public PlaceholderScreen {
    FND_CREATE(KXMallHomeViewController)
public:
    KXMallHomeViewController() : PlaceholderScreen("商城") {}

    std::weak_ptr<TabContainer> baseViewController;

    // Tab roots show the bar when they appear.
    void viewWillAppear(bool animated) override {
        PlaceholderScreen::viewWillAppear(animated);
        if (auto b = baseViewController.lock()) b->setTabbarShow(true);
    }

    // Drops the home data in memory and loads the home page again.
    virtual void reloadAllData() { ++reloadCount; }
    // Opens the item's destination on the home's navigation stack.
    virtual void checkProductDetail(const std::shared_ptr<KXMallHomeItem>& item) { checkedItems.push_back(item); }

    // What the stand-in was asked (until the mall home lands).
    int reloadCount = 0;
    std::vector<std::shared_ptr<KXMallHomeItem>> checkedItems;
};
