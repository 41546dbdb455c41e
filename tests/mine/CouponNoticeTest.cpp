#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "kit/AppShell.h"
#include "kit/TabContainer.h"
#include "local/merchant/BusinessMapViewController.h"
#include "mine/KXNormalLeakViewController.h"
#include "platform/services/LaunchServices.h"
#include "platform/services/ServiceLog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "support/AppTestEnv.h"

namespace {

// Keeps the selected indexes in order instead of switching tabs, so a test notices a tab selected
// twice as well as a wrong one.
struct NoticeTabs : TabContainer {
    std::vector<uint64_t> selected;
    void setTabbarShow(bool) override {}
    void setCurrentSelectIndex(uint64_t index) override { selected.push_back(index); }
    // back() on an empty vector is undefined, so 0 stands for the time before the first selection.
    uint64_t currentSelectIndex() const override { return selected.empty() ? 0 : selected.back(); }
    void setStatusAtIndex(bool, uint64_t) override {}
};

// Hands out the same container on each call, which is how a test can read what the app selected.
struct NoticeShell : AppShell {
    std::shared_ptr<NoticeTabs> tabs = std::make_shared<NoticeTabs>();
    std::shared_ptr<TabContainer> tabContainer() override { return tabs; }
};

}  // namespace

// The not-enough-coupons notice.
class CouponNoticeTest : public AppTestEnv {
protected:
    std::shared_ptr<NoticeShell> shell = std::make_shared<NoticeShell>();

    void SetUp() override {
        AppTestEnv::SetUp();
        AppShell::setShared(shell);
        sdk::ServiceLog::clear();
    }
    void TearDown() override {
        // The shared shell is global and would be found by later tests, so it goes before the base
        // environment is torn down.
        AppShell::setShared(nullptr);
        AppTestEnv::TearDown();
    }
    // Scrolls the notice to its buttons, as a member does on a small screen.
    void toNoticeButtons() {
        auto go = driver().findByTestId("normalLeak.go");
        ASSERT_TRUE(go);
        // The button lies in the panel and the panel in the scroll view, hence two steps up. With
        // any other nesting the cast gives null and the next assertion stops here.
        auto scroller = std::dynamic_pointer_cast<ui::ScrollView>(go->superview()->superview());
        ASSERT_TRUE(scroller);
        // A content height of 700 in bounds of 500 scrolls to 200; content that fits would give a
        // negative offset, which max() turns into 0.
        scroller->setContentOffset({0, std::max(0.0, scroller->contentSize().height - scroller->bounds().height())});
        driver().wait(0.1);
    }
};

TEST_F(CouponNoticeTest, TheNoticeExplainsAndGoesToTheEarnTab) {
    show(ui::ViewController::create());
    // A second page lies under the notice so that the button is seen to return to the root: three
    // pages become one, where a plain pop would leave two.
    nav->pushViewController(ui::ViewController::create(), false);
    auto notice = KXNormalLeakViewController::create();
    nav->pushViewController(notice, false);
    driver().wait(0.5);
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_EQ(driver().drawnTextFault("亲, 您的现金券不足"), "");
    EXPECT_EQ(driver().drawnTextFault(KXNormalLeakViewController::kBody), "");
    // The page scrolls to the white panel's end, which is never above the screen's bottom edge.
    auto go = driver().findByTestId("normalLeak.go");
    ASSERT_TRUE(go);
    auto scroller = std::dynamic_pointer_cast<ui::ScrollView>(go->superview()->superview());
    ASSERT_TRUE(scroller);
    EXPECT_DOUBLE_EQ(scroller->contentSize().height, go->superview()->frame().maxY());
    EXPECT_GE(go->superview()->frame().maxY(), notice->view()->bounds().height());
    scroller->setContentOffset({0, scroller->contentSize().height - scroller->bounds().height()});
    driver().wait(0.1);
    for (const char* text : {"取消", "去赚现金券"}) EXPECT_EQ(driver().drawnTextFault(text), "") << text;
    ASSERT_TRUE(tapText("去赚现金券"));
    driver().wait(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(shell->tabs->selected, (std::vector<uint64_t>{2}));
    EXPECT_FALSE(nav->isNavigationBarHidden());
}

TEST_F(CouponNoticeTest, InsideTheMapTabTheMapSelectsTheEarnTabWhenShownAgain) {
    auto map = BusinessMapViewController::create();
    // The map page gets the container that the shell hands out too, so a selection by either way
    // lands in one list, and {2} below means it happened once.
    map->baseViewController = shell->tabs;
    show(map);
    auto notice = KXNormalLeakViewController::create();
    nav->pushViewController(notice, false);
    driver().wait(0.5);
    toNoticeButtons();
    ASSERT_TRUE(tapText("去赚现金券"));
    driver().wait(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(shell->tabs->selected, (std::vector<uint64_t>{2}));
    EXPECT_FALSE(map->isNormalLeakViewController);
    // Cancel only pops.
    nav->pushViewController(KXNormalLeakViewController::create(), false);
    driver().wait(0.5);
    toNoticeButtons();
    ASSERT_TRUE(tapText("取消"));
    driver().wait(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // The one selection is still that of the first notice; Cancel added none.
    EXPECT_EQ(shell->tabs->selected.size(), 1u);
}
