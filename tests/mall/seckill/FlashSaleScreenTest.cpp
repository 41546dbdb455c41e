#include <set>

#include "HttpKit/Mall/KXSeckillGoodsListRequest.h"
#include "kit/loading/KXNullView.h"
#include "mall/home/KXSecondKillViewController.h"
#include "mall/product/KXProductDetailViewController.h"
#include "mall/seckill/KXSeckillBannerView.h"
#include "mall/seckill/KXSeckillGoodsListViewController.h"
#include "mall/seckill/KXSeckillTimeView.h"
#include "platform/ui/Application.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "sandbox/lib/Scripted.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "support/AppTestEnv.h"

// The flash sales against the sandbox's activities, on the manual clock.
class FlashSaleScreenTest : public AppTestEnv {
protected:
    static constexpr const char* kList = "/seckill/getSeckillActivityList.action";
    static constexpr const char* kGoods = "/seckill/getSeckillActivityProductList.action";
    std::shared_ptr<KXSecondKillViewController> screen;

    void open(std::optional<std::string> activity = std::nullopt) {
        show(ui::ViewController::create());
        screen = KXSecondKillViewController::create();
        screen->activityId = std::move(activity);
        nav->pushViewController(screen, false);
        settle();
    }
    std::shared_ptr<KXSeckillGoodsListViewController> list(int i) {
        return std::dynamic_pointer_cast<KXSeckillGoodsListViewController>(
            screen->contentControllers[static_cast<size_t>(i)]);
    }
    std::shared_ptr<KXSeckillGoodsListViewController> showing() { return list(screen->currentIdx); }
    // Until no activity or goods request is out and every list that loaded has its rows.
    void settle() {
        untilSettled([&] {
            if (screen->loading) return false;
            for (auto& c : screen->contentControllers) {
                auto l = std::dynamic_pointer_cast<KXSeckillGoodsListViewController>(c);
                if (l && (l->isLoading || l->addRemindIsLoading)) return false;
            }
            return loadingDone() || centrallyDismissed();
        });
        if (centrallyDismissed()) {
            KXLoadHubView::reset();
            seam->calls.clear();
        }
    }
    bool centrallyDismissed() {
        return std::find(seam->calls.begin(), seam->calls.end(), "dismiss") != seam->calls.end();
    }
    bool seen(const std::string& text) {
        auto v = driver().findByText(text);
        return v && driver().isVisible(*v) && driver().checkDrawnText(*v).empty();
    }
    std::shared_ptr<ui::Button> buttonOfRow(int row) {
        auto cell =
            std::dynamic_pointer_cast<KXLimitTimeBuyCell>(showing()->tableView->cellForRowAtIndexPath({0, row}));
        return cell ? cell->actionBtn : nullptr;
    }
};

TEST_F(FlashSaleScreenTest, ShowsThreeSlotsAndTheRunningListFirst) {
    signIn("100861");
    open();
    EXPECT_EQ(screen->title(), "限时秒杀");
    ASSERT_EQ(screen->activities.size(), 3u);
    ASSERT_EQ(screen->bannerView->itemViews().size(), 3u);
    EXPECT_EQ(screen->contentControllers.size(), 3u);
    EXPECT_EQ(screen->bannerView->selectedIdx, 0);
    EXPECT_TRUE(screen->bannerView->itemViews()[0]->isSelected());
    EXPECT_TRUE(seen("结束倒计时"));
    EXPECT_EQ(showing()->dataArr.size(), 20u);
    EXPECT_TRUE(seen(*showing()->dataArr[0]->productName));
    EXPECT_FALSE(hubShowing());
    // The slot that has not begun: reminders, and its begin time.
    ASSERT_TRUE(driver().tap(*screen->bannerView->itemViews()[1]));
    settle();
    driver().wait(1);
    EXPECT_EQ(screen->currentIdx, 1);
    EXPECT_TRUE(seen("秒杀预告"));
    EXPECT_TRUE(seen("01月01号 10:00开抢"));
    EXPECT_TRUE(seen("提醒我"));
}

TEST_F(FlashSaleScreenTest, APushedActivityOpensItsSlot) {
    open(std::string("SK02"));
    EXPECT_EQ(screen->currentIdx, 1);
    EXPECT_EQ(screen->bannerView->selectedIdx, 1);
    open(std::string("NONE"));
    EXPECT_EQ(screen->currentIdx, 0);
}

TEST_F(FlashSaleScreenTest, SwipingSelectsTheSlotAndLoadsMorePages) {
    open();
    auto first = showing();
    // Dragged to its end: 45 goods come in pages of 20, 20 and 5, an empty page hides the footer, and
    // drags at the end ask for nothing more.
    EXPECT_EQ(scrollToEnd(
                  *first->tableView, kGoods, [&] { return !first->isLoading && loadingDone(); },
                  [&] { return first->loadMoreFooter->isHidden(); }),
              3u);
    EXPECT_EQ(first->dataArr.size(), 45u);
    EXPECT_EQ(first->pageNo, 3) << "the empty page moved nothing on";
    // A swipe to the next list selects its slot.
    driver().drag({300, 400}, {40, 400}, 0.3, 12);
    driver().wait(1);
    settle();
    EXPECT_EQ(screen->currentIdx, 1);
    EXPECT_EQ(screen->bannerView->selectedIdx, 1);
}

TEST_F(FlashSaleScreenTest, RemindersKeepEveryLoadedPageAndSendOnce) {
    signIn("100861");
    open(std::string("SK01"));
    // Two pages of the running list, then the coming slot's reminder.
    ASSERT_TRUE(driver().tap(*screen->bannerView->itemViews()[1]));
    settle();
    auto coming = showing();
    ASSERT_EQ(coming->activity->activityId, "SK02");
    ASSERT_EQ(coming->dataArr.size(), 20u);
    auto button = buttonOfRow(0);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->currentTitle(), "提醒我");
    const std::string product = *coming->dataArr[0]->productCode;
    // Two quick taps: one request.
    coming->addRemindWithBtn(*button);
    coming->addRemindWithBtn(*button);
    settle();
    EXPECT_EQ(requestCount("/seckill/addRemind.action"), 1u);
    EXPECT_EQ(coming->dataArr.size(), 20u);
    EXPECT_EQ(coming->dataArr[0]->isHaveReminded, 1);
    EXPECT_EQ(buttonOfRow(0)->currentTitle(), "取消提醒");
    coming->cancelRemindWithBtn(*buttonOfRow(0));
    settle();
    EXPECT_EQ(sent("/seckill/cancelRemind.action", "data").find("remindId") != std::string::npos, true);
    EXPECT_EQ(coming->dataArr[0]->isHaveReminded, 0);
    EXPECT_EQ(*coming->dataArr[0]->productCode, product);

    // On a list of several pages a reminder change reads all of them again.
    ASSERT_TRUE(driver().tap(*screen->bannerView->itemViews()[0]));
    settle();
    auto running = showing();
    running->getMoreSeckillGoodsListData();
    settle();
    ASSERT_EQ(running->dataArr.size(), 40u);
    const auto first = running->dataArr[0], last = running->dataArr[39];
    const size_t reads = requestCount(kGoods);
    running->isRemindReq = true;
    running->getData();
    settle();
    // Page by page at the usual size: a server's cap on the page size loses nothing.
    EXPECT_EQ(requestCount(kGoods), reads + 2);
    EXPECT_NE(sent(kGoods, "data").find("\"pageNo\":\"2\""), std::string::npos);
    EXPECT_NE(sent(kGoods, "data").find("\"pageSize\":\"20\""), std::string::npos);
    ASSERT_EQ(running->dataArr.size(), 40u);
    EXPECT_EQ(*running->dataArr[0]->productCode, *first->productCode);
    EXPECT_EQ(*running->dataArr[39]->productCode, *last->productCode);
    EXPECT_FALSE(running->isLoading);
    EXPECT_EQ(running->pageNo, 2);
    // A failed read keeps the rows.
    server->script(kGoods, sandbox::Scripted::http(500), 1);
    running->isRemindReq = true;
    running->getData();
    settle();
    EXPECT_EQ(running->dataArr.size(), 40u);
    // So does a failure on a later page.
    server->script(kGoods, sandbox::Scripted::delayed(std::chrono::milliseconds(0)), 1);  // page 1 comes
    server->script(kGoods, sandbox::Scripted::reply("500", "系统繁忙"), 1);
    running->isRemindReq = true;
    running->getData();
    settle();
    EXPECT_EQ(running->dataArr.size(), 40u);
    EXPECT_FALSE(running->isRemindReq);
    EXPECT_FALSE(running->isLoading);
}

// The coming slot has three pages: scrolling loads them one after another and stops at the end; a
// reminder set on a later page reads every loaded page again and keeps its rows.
TEST_F(FlashSaleScreenTest, TheComingSlotPagesToItsEndAndARemindKeepsEveryPage) {
    signIn("100861");
    open(std::string("SK02"));
    auto coming = showing();
    ASSERT_EQ(coming->activity->activityId, "SK02");
    const size_t total = server->catalogue().home().at("seckillActivities").at(1).at("goods").size();
    ASSERT_GT(total, 40u);
    EXPECT_EQ(coming->dataArr.size(), 20u);
    auto scrollToEnd = [&] {
        auto& t = *coming->tableView;
        t.setContentOffset({0, std::max(0.0, t.contentSize().height - t.frame().height() + 44)});
        driver().wait(0.2);
        settle();
    };
    // The reads of this slot's goods (the pager also loads its neighbours' lists).
    auto comingReads = [&] {
        size_t n = 0;
        for (const auto& r : server->requestsTo(kGoods))
            if (r.field("data").find("\"SK02\"") != std::string::npos) ++n;
        return n;
    };
    const size_t reads = comingReads();
    scrollToEnd();
    EXPECT_EQ(coming->dataArr.size(), 40u);
    scrollToEnd();
    EXPECT_EQ(coming->dataArr.size(), total);
    // Past the end an empty page hides the footer; no further page is asked for.
    scrollToEnd();
    EXPECT_EQ(comingReads(), reads + 3);
    EXPECT_TRUE(coming->loadMoreFooter->isHidden());
    scrollToEnd();
    EXPECT_EQ(coming->dataArr.size(), total);
    EXPECT_EQ(comingReads(), reads + 3);

    // A reminder on the second page, tapped as a member does.
    const int row = 30;
    coming->tableView->scrollToRowAtIndexPath({0, row}, ui::TableViewScrollPosition::Middle, false);
    driver().wait(0.5);
    auto button = buttonOfRow(row);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->currentTitle(), "提醒我");
    const std::string product = *coming->dataArr[row]->productCode;
    const std::string first = *coming->dataArr.front()->productCode, last = *coming->dataArr.back()->productCode;
    ASSERT_TRUE(driver().tap(*button));
    settle();
    EXPECT_EQ(sent("/seckill/addRemind.action", "data").find(product) != std::string::npos, true);
    ASSERT_EQ(coming->dataArr.size(), total);
    EXPECT_EQ(*coming->dataArr.front()->productCode, first);
    EXPECT_EQ(*coming->dataArr.back()->productCode, last);
    EXPECT_EQ(*coming->dataArr[row]->productCode, product);
    EXPECT_EQ(coming->dataArr[row]->isHaveReminded, 1);
    EXPECT_FALSE(coming->isLoading);
    driver().wait(0.5);
    ASSERT_TRUE(buttonOfRow(row));
    EXPECT_EQ(buttonOfRow(row)->currentTitle(), "取消提醒");
    EXPECT_TRUE(seen("取消提醒"));
}

TEST_F(FlashSaleScreenTest, ARunningRowOpensItsProduct) {
    open();
    auto row = showing()->dataArr[1];
    showing()->actionWithBtn(*buttonOfRow(1));
    driver().wait(1);
    auto detail = top<KXProductDetailViewController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->goodsId, row->productCode);
}

TEST_F(FlashSaleScreenTest, ACountdownReachingZeroReloadsTheActivities) {
    open(std::string("SK02"));
    const size_t loads = requestCount(kList);
    EXPECT_EQ(screen->activities[1]->activityStatus, "20");
    // The coming slot begins at 10 o'clock: two hours on the clock.
    driver().wait(2 * 3600 + 1);
    EXPECT_TRUE(until([&] { return requestCount(kList) > loads; }));
    settle();
    ASSERT_EQ(screen->activities.size(), 3u);
    // It runs and comes first; the night's slot has ended and waits for 20 o'clock.
    EXPECT_EQ(screen->activities[0]->activityId, "SK02");
    EXPECT_EQ(screen->activities[0]->activityStatus, "30");
    EXPECT_EQ(screen->bannerView->itemViews()[0]->state->text(), "抢购中");
    EXPECT_EQ(screen->activities[2]->activityId, "SK01");
}

TEST_F(FlashSaleScreenTest, PullDownReplacesTheActivityOfTheListThatLoaded) {
    open();
    auto second = list(1);
    second->view();  // loaded beside the first when the pager lays out its neighbours
    settle();
    // The second list refreshes while the first slot shows: only the second activity changes.
    clock->set(clock->now() + 10);
    second->reloadData();
    settle();
    EXPECT_EQ(screen->currentIdx, 0);
    EXPECT_EQ(screen->activities[0]->activityId, "SK01");
    EXPECT_EQ(screen->activities[1]->activityId, "SK02");
    EXPECT_EQ(screen->activities[1], second->activity);
    EXPECT_NE(screen->activities[1]->serviceCurrentTime, screen->activities[0]->serviceCurrentTime);
}

TEST_F(FlashSaleScreenTest, FailuresToastAndKeepTheLists) {
    struct Case {
        const char* name;
        sandbox::Scripted failure;
        bool toast;
    };
    std::vector<Case> cases = {
        {"http 500", sandbox::Scripted::http(500), true},
        {"not json", sandbox::Scripted::raw("<html>busy</html>"), true},
        {"array", sandbox::Scripted::withJson(nlohmann::ordered_json::array()), true},
        {"status 0", sandbox::Scripted::reply("0", "系统繁忙"), true},
        {"dropped", sandbox::Scripted::drop(), true},
        {"-1", sandbox::Scripted::reply("-1", "您的账号在别处登录"), false},
        {"918", sandbox::Scripted::reply("918", "不是正式会员"), false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->script(kList, c.failure, 1);
        open();
        if (c.toast) EXPECT_FALSE(toastText().empty());
        EXPECT_FALSE(hubShowing());
        EXPECT_EQ(screen->contentControllers.size(), 3u);
        EXPECT_TRUE(screen->activities.empty());
        ui::AlertView::removeAll();
        ui::Hud::hideAll();
        // Works again: the next load shows the slots.
        screen->loadActivity();
        settle();
        EXPECT_EQ(screen->activities.size(), 3u);
    }
    // An empty answer: the blank page with its notice.
    server->script(kList, sandbox::Scripted::withJson(fnd::Value{{"status", "200"}, {"data", fnd::Value::array()}}), 1);
    screen->loadActivity();
    settle();
    ASSERT_TRUE(screen->nullView);
    EXPECT_FALSE(screen->nullView->isHidden());
    EXPECT_TRUE(seen(KXSecondKillViewController::kEmptyText));
    EXPECT_TRUE(screen->bannerView->itemViews().empty());
}

// A goods page that fails, first or later, adds nothing and leaves nothing busy; a pull-down
// retries.
TEST_F(FlashSaleScreenTest, FailedGoodsPagesLeaveNothingBusy) {
    struct GoodsFault {
        const char* name;
        sandbox::Scripted failure;
        bool late = false;  // the reply comes after the transport gave up
    };
    const GoodsFault faults[] = {
        {"http 500", sandbox::Scripted::http(500)},
        {"not json", sandbox::Scripted::raw("<html>busy</html>")},
        {"array", sandbox::Scripted::withJson(nlohmann::ordered_json::array())},
        {"status 0", sandbox::Scripted::reply("0", "系统繁忙")},
        {"-1", sandbox::Scripted::reply("-1", "您的账号在别处登录")},
        {"918", sandbox::Scripted::reply("918", "不是正式会员")},
        {"dropped", sandbox::Scripted::drop()},
        {"time-out", sandbox::Scripted::drop(), true},
    };
    signIn("100861");
    for (const auto& f : faults) {
        SCOPED_TRACE(f.name);
        // Every slot's list reads its first page: all of them fail.
        auto failGoods = [&] { server->script(kGoods, f.late ? timedOut(kGoods) : f.failure); };
        auto healed = [&] {
            server->clearScripts();
            endTimeOuts();
        };
        failGoods();
        open();
        healed();
        auto goods = showing();
        EXPECT_TRUE(goods->dataArr.empty());
        EXPECT_FALSE(goods->isLoading);
        EXPECT_FALSE(goods->refreshHeader->isRefreshing());
        // -1 and 918 end the read without a reply for the list: the member is sent elsewhere.
        const bool central = std::string(f.name) == "-1" || std::string(f.name) == "918";
        if (!central) EXPECT_TRUE(goods->loadMoreFooter->isHidden());
        EXPECT_FALSE(hubShowing());
        // The pull-down reads page 1 again.
        goods->reloadData();
        settle();
        ASSERT_EQ(goods->dataArr.size(), 20u);
        // A later page that fails keeps the loaded rows.
        failGoods();
        goods->getMoreSeckillGoodsListData();
        settle();
        healed();
        EXPECT_EQ(goods->dataArr.size(), 20u);
        EXPECT_FALSE(goods->isLoading);
        EXPECT_FALSE(goods->loadMoreFooter->isRefreshing());
        ui::AlertView::removeAll();
        ui::Hud::hideAll();
    }
}

// A load-more that ends without its page (failed, cancelled, answered by the app, overtaken by a
// pull-down) adds nothing, leaves the footer ready and idle, and the next load-more asks for the same
// page: no page is skipped or shown twice.
TEST_F(FlashSaleScreenTest, ALoadMoreEndedWithoutItsPageLeavesTheFooterReadyForThatPage) {
    struct Case {
        const char* name;
        std::optional<sandbox::Scripted> reply;
        std::function<void(KXSeckillGoodsListViewController&)> meanwhile;
    };
    const std::vector<Case> cases = {
        {"dropped", sandbox::Scripted::drop(), nullptr},
        {"status 0", sandbox::Scripted::reply("0", "系统繁忙"), nullptr},
        {"cancelled", std::nullopt, [](KXSeckillGoodsListViewController& l) { l.secKillGoodsListReq->cancel(); }},
        {"pulled down meanwhile", std::nullopt,
         [](KXSeckillGoodsListViewController& l) { l.refreshHeader->beginRefreshing(); }},
        {"answered by the app", sandbox::Scripted::reply("918", "不是正式会员"), nullptr},
    };
    signIn("100861");
    open();
    auto goods = showing();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        goods->reloadData();
        settle();
        ASSERT_EQ(goods->dataArr.size(), 20u);
        if (c.reply) server->script(kGoods, *c.reply, 1);
        goods->loadMoreFooter->beginRefreshing();
        ASSERT_TRUE(goods->isLoading);
        if (c.meanwhile) c.meanwhile(*goods);
        settle();
        server->clearScripts();
        EXPECT_EQ(goods->dataArr.size(), 20u);
        EXPECT_FALSE(goods->isLoading);
        EXPECT_FALSE(goods->loadMoreFooter->isRefreshing());
        EXPECT_FALSE(goods->loadMoreFooter->isHidden()) << "the member can load the page again";
        EXPECT_FALSE(hubShowing());
        ui::AlertView::removeAll();
        ui::Hud::hideAll();

        goods->loadMoreFooter->beginRefreshing();
        settle();
        EXPECT_NE(sent(kGoods, "data").find("\"pageNo\":\"2\""), std::string::npos) << sent(kGoods, "data");
        ASSERT_EQ(goods->dataArr.size(), 40u);
        std::set<std::string> codes;
        for (auto& g : goods->dataArr) codes.insert(g->productCode.value_or(""));
        EXPECT_EQ(codes.size(), 40u) << "no row twice";
        EXPECT_FALSE(goods->loadMoreFooter->isRefreshing());
    }
}

TEST_F(FlashSaleScreenTest, BecomingActiveReloadsOnlyTheVisibleList) {
    open();
    auto visible = showing();
    auto hidden = list(2);
    const size_t before = requestCount(kGoods);
    fnd::NotificationCenter::defaultCenter().post(ui::kApplicationDidBecomeActiveNotification);
    settle();
    EXPECT_EQ(requestCount(kGoods), before + 1);
    auto data = fnd::json::parse(server->lastRequest(kGoods)->field("data"));
    EXPECT_EQ((*data)["activityId"], visible->activity->activityId.value_or(""));
    (void)hidden;
}
