/*
 * Checks the blank page and the loading view that a host view can show in place of content.
 * Configuring a host without data creates its blank page or reuses it, with picture, text and
 * reload button chosen by type and error; configuring it with data takes the page away. Starting
 * to load adds a loading view unless a visible blank page is in the way, and ending hides it at
 * once and detaches it shortly after. Much of this happens after a delay, so the tests run the
 * app's clock with the driver before checking.
 */
#include <gtest/gtest.h>

#include "kit/loading/EaseBlankPageView.h"
#include "kit/loading/EaseLoadingView.h"
#include "kit/loading/ViewCommonPages.h"
#include "platform/testing/App.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

class BlankPageTest : public ::testing::Test {
protected:
    std::unique_ptr<testing::App> app;
    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<ui::View> host;

    void SetUp() override {
        app = std::make_unique<testing::App>();
        screen = ui::ViewController::create();
        app->setRoot(screen);
        host = ui::View::create(gfx::Rect{0, 64, 320, 504});
        screen->view()->addSubview(host);
    }
    // A loading view still attached is stopped and given time to finish while the app is alive,
    // since its steps run on the app's clock. Only then are the views released, and the app last.
    void TearDown() override {
        if (auto lv = loadingView(*host)) {
            lv->stopAnimating();
            app->driver().wait(0.5);
        }
        host.reset();
        screen.reset();
        app.reset();
    }
    testing::Driver& driver() { return app->driver(); }
};

TEST_F(BlankPageTest, DataBeforeAnyBlankPageMakesNone) {
    // With data and no page yet there is nothing to remove, and the call must not create a page
    // just to hide it.
    configBlankPageHasDataHasErrorReloadButtonBlock(*host, 0, true, std::nullopt, nullptr);
    EXPECT_EQ(blankPageView(*host), nullptr);
    EXPECT_TRUE(host->subviews().empty());
}

TEST_F(BlankPageTest, OnePageIsReusedBroughtToFrontAndReconfigured) {
    configBlankPageHasDataHasErrorReloadButtonBlock(*host, 9, false, std::nullopt, nullptr);
    auto page = blankPageView(*host);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->frame(), gfx::Rect(0, 0, 320, 504));
    EXPECT_NE(driver().findByText("暂无订单信息"), nullptr);
    // A sibling added on top gives the next configuration something to move the page in front of.
    host->addSubview(ui::View::create(gfx::Rect{0, 0, 10, 10}));
    for (int i = 0; i < 3; ++i) configBlankPageHasDataHasErrorReloadButtonBlock(*host, 1, false, std::nullopt, nullptr);
    EXPECT_EQ(blankPageView(*host), page);
    EXPECT_EQ(host->subviews().back(), page) << "in front again";
    // Four configurations have run by now, so leftovers from earlier ones would show here as extra
    // subviews.
    EXPECT_EQ(page->subviews().size(), 2u) << "one picture, one label";
    EXPECT_NE(driver().findByText("网络异常，请检查网络状态"), nullptr);
    // The button is not made until an error calls for one, so it can be null on a page that has
    // only shown plain texts.
    EXPECT_EQ(page->reloadButton, nullptr);

    configBlankPageHasDataHasErrorReloadButtonBlock(*host, 1, true, std::nullopt, nullptr);
    EXPECT_EQ(page->superview(), nullptr) << "data takes the page away";
    EXPECT_EQ(blankPageView(*host), page) << "and keeps it for next time";
}

TEST_F(BlankPageTest, PicturesAndTextsByTypeAndError) {
    struct Case {
        int type;
        bool error;
        const char* text;
        bool button;
    } cases[] = {
        {1, false, "网络异常，请检查网络状态", false},
        {1, true, "网络异常,请检查网络状态", true},
        {0, false, "暂无商家数据，敬请期待", false},
        {0, true, "数据异常,加载失败\n请点击重新加载", true},
        {2, false, "获取定位信息失败，请选择一个城市\n或者打开定位服务后重试", false},
        {3, true, "定位失败，请检查网络状态\n或者在设置打开定位服务后重试", true},
        {6, false, "此球台正被使用\n请选择其他球台", false},
        {8, true, "请打开定位后点击“重试”重新加载数据", true},
        {9, true, "数据异常,加载失败\n请点击重新加载", true},
    };
    // All cases run on the same host and page, so each also checks that the one before left
    // nothing behind. After type 1 with an error, for example, type 0 without one must hide the
    // button again.
    for (auto& c : cases) {
        std::optional<fnd::Error> error;
        if (c.error) error = fnd::Error{"网络请求出现异常", -1};
        // A block is passed in every case, so whether the page holds one afterwards depends on the
        // error and not on the caller.
        configBlankPageHasDataHasErrorReloadButtonBlock(*host, c.type, false, error, [](ui::View&) {});
        auto page = blankPageView(*host);
        EXPECT_EQ(page->tipLabel->text(), c.text) << c.type << " " << c.error;
        bool shown = page->reloadButton && !page->reloadButton->isHidden();
        EXPECT_EQ(shown, c.button) << c.type;
        EXPECT_EQ(static_cast<bool>(page->reloadButtonBlock), c.button) << "the block is kept only with the button";
    }
}

TEST_F(BlankPageTest, ReloadTakesThePageAwayAndCallsBackLater) {
    int reloads = 0;
    ui::View* sender = nullptr;
    configBlankPageHasDataHasErrorReloadButtonBlock(*host, 0, false, fnd::Error{"网络请求出现异常", -1},
                                                    [&](ui::View& s) {
                                                        ++reloads;
                                                        sender = &s;
                                                    });
    auto page = blankPageView(*host);
    EXPECT_TRUE(driver().tap(*page->reloadButton));
    EXPECT_EQ(page->superview(), nullptr);
    // The page goes at once but the block runs later. Code that reloads must not expect the
    // callback within the tap itself.
    EXPECT_EQ(reloads, 0);
    driver().wait(0.25);
    EXPECT_EQ(reloads, 1);
    // The block is handed the button that was tapped, not the page.
    EXPECT_EQ(sender, page->reloadButton.get());

    // A page shown again without an error drops the earlier block.
    configBlankPageHasDataHasErrorReloadButtonBlock(*host, 0, false, fnd::Error{"x", 1},
                                                    [&](ui::View&) { reloads += 10; });
    configBlankPageHasDataHasErrorReloadButtonBlock(*host, 0, false, std::nullopt, [&](ui::View&) { reloads += 100; });
    EXPECT_TRUE(page->reloadButton->isHidden());
    // The hidden button cannot be tapped, so its handler is called directly. A count still at 1
    // shows that neither the old block, which adds 10, nor the new one, which adds 100, was kept.
    page->reloadButtonClicked(*page->reloadButton);
    driver().wait(0.25);
    EXPECT_EQ(reloads, 1);
}

TEST_F(BlankPageTest, LoadingStaysAwayWhileABlankPageShows) {
    configBlankPageHasDataHasErrorReloadButtonBlock(*host, 0, false, std::nullopt, nullptr);
    beginLoading(*host);
    EXPECT_EQ(loadingView(*host), nullptr);

    // Only a visible page blocks loading. Hidden but still attached, it no longer counts.
    blankPageView(*host)->setHidden(true);
    beginLoading(*host);
    auto lv = loadingView(*host);
    ASSERT_NE(lv, nullptr);
    EXPECT_EQ(lv->superview(), host);
    EXPECT_EQ(lv->frame(), host->bounds());
    EXPECT_TRUE(lv->isLoading());
    endLoading(*host);
    EXPECT_TRUE(lv->isHidden());
    driver().wait(0.3);
    EXPECT_EQ(lv->superview(), nullptr);
}

TEST_F(BlankPageTest, TheContainerIsTheLastTableView) {
    EXPECT_EQ(blankPageContainer(*host), host);
    auto table = ui::TableView::create(gfx::Rect{0, 0, 320, 504});
    host->addSubview(table);
    // The plain view added after the table must not be chosen: the container is a table view when
    // there is one, and otherwise the host itself.
    host->addSubview(ui::View::create());
    EXPECT_EQ(blankPageContainer(*host), table);
    // A visible blank page inside the table keeps the loading view away.
    configBlankPageHasDataHasErrorReloadButtonBlock(*table, 0, false, std::nullopt, nullptr);
    // Loading is started on the host while the page sits in the table, so the check has to look in
    // the container and not only among the host's own subviews.
    beginLoading(*host);
    EXPECT_EQ(loadingView(*host), nullptr);
}

TEST_F(BlankPageTest, LoadingAnimationStepsTurnAndFade) {
    auto lv = EaseLoadingView::create(gfx::Rect{0, 0, 320, 504});
    host->addSubview(lv);
    EXPECT_EQ(lv->loopView->transform(), gfx::AffineTransform::identity());
    EXPECT_EQ(lv->monkeyView->alpha(), 1);
    lv->startAnimating();
    lv->startAnimating();  // one chain only
    // Starting takes the first step at once: the angle goes from 0 to 120 and the alpha from 1 to
    // 2/3. A second chain would have made the angle 240.
    EXPECT_DOUBLE_EQ(lv->loopAngle, 120);
    EXPECT_NEAR(lv->monkeyAlpha, 2.0 / 3, 1e-12);
    std::vector<double> alphas{lv->monkeyAlpha};
    for (int i = 0; i < 7; ++i) {
        driver().wait(0.25);
        alphas.push_back(lv->monkeyAlpha);
    }
    // Each wait of 0.25 covers one step of a third. The alpha falls below zero to -1/3 before it
    // turns and climbs back to 1.
    std::vector<double> expected{2.0 / 3, 1.0 / 3, 0, -1.0 / 3, 0, 1.0 / 3, 2.0 / 3, 1};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(alphas[i], expected[i], 1e-9) << i;
    // One step at the start and seven in the loop make 8 steps of 120 degrees. The angle is not
    // wrapped at 360.
    EXPECT_DOUBLE_EQ(lv->loopAngle, 960);

    lv->stopAnimating();
    driver().wait(0.3);
    EXPECT_EQ(lv->superview(), nullptr);
    // Stopping puts the angle and alpha back to their starting values, so the view can be started
    // again from the beginning.
    EXPECT_EQ(lv->loopAngle, 0);
    EXPECT_EQ(lv->monkeyAlpha, 1);
    EXPECT_GT(lv->alphaStep, 0);

    // Without a superview: one step, then the values are back.
    auto loose = EaseLoadingView::create(gfx::Rect{0, 0, 100, 100});
    // With no superview the chain ends by itself, without a call to stopAnimating.
    loose->startAnimating();
    driver().wait(0.3);
    EXPECT_EQ(loose->loopAngle, 0);
    EXPECT_EQ(loose->monkeyAlpha, 1);
}
