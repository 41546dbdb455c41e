/*
 * Puts the countdown strip, the slot tabs and the goods row on a bare host screen and checks their
 * texts, frames, colours and callbacks. Activities are built from plain time strings, and the
 * strip's count starts from the difference between the server time in the model and the slot's end
 * or begin. Moving the manual clock then drives the ticks, so hours pass without real waiting. The
 * row is filled again and again through one cell, and a recording delegate shows which action each
 * tap reached.
 */
#include "kit/MainScreen.h"
#include "mall/seckill/KXLimitTimeBuyCell.h"
#include "mall/seckill/KXSeckillBannerView.h"
#include "mall/seckill/KXSeckillTimeView.h"
#include "support/AppTestEnv.h"

// The countdown strip, the slot tabs and the goods row, on the manual clock.
class SeckillViewsTest : public AppTestEnv {
protected:
    std::shared_ptr<ui::ViewController> host;
    // Counts the end callbacks of the strips made by strip(), so a test can tell one call from a
    // repeated one.
    int ended = 0;
    void SetUp() override {
        AppTestEnv::SetUp();
        host = ui::ViewController::create();
        show(host);
    }
    // Begin and end are given to the minute, now to the second. A status other than "30" gets the
    // name of a coming slot.
    static std::shared_ptr<KXSeckillActivityModel> activity(const char* begin, const char* end, const char* now,
                                                            const char* status = "30") {
        auto a = KXSeckillActivityModel::create();
        a->activityId = std::string("SK");
        a->beginTime = std::string(begin);
        a->endTime = std::string(end);
        a->serviceCurrentTime = std::string(now);
        a->activityStatus = std::string(status);
        a->activityStatusName = std::string(std::string(status) == "30" ? "抢购中" : "即将开始");
        return a;
    }
    // The callback is set before any activity, because setActivity itself can call it when the end
    // has already passed.
    std::shared_ptr<KXSeckillTimeView> strip() {
        auto v = std::make_shared<KXSeckillTimeView>(gfx::Rect{0, 100, 320, 35});
        host->view()->addSubview(v);
        v->setTimeEndCallback([this] { ++ended; });
        return v;
    }
    // Needs a strip that shows a running slot: a coming one has no hour box to read.
    static std::string boxes(KXSeckillTimeView& v) {
        return v.hour->text() + ":" + v.minute->text() + ":" + v.second->text();
    }
    // True when the text is found, visible and drawn without a reported fault; checkDrawnText
    // answers an empty string when it has none.
    bool drawnWhole(const std::string& text) {
        auto v = driver().findByText(text);
        return v && driver().isVisible(*v) && driver().checkDrawnText(*v).empty();
    }
};

TEST_F(SeckillViewsTest, RunningStripCountsDownToTheEndOnce) {
    auto v = strip();
    // 3,726 s left: the first tick a second later shows 01:02:05.
    v->setActivity(activity("2026-01-01 07:00", "2026-01-01 09:02", "2026-01-01 07:59:54"));
    EXPECT_TRUE(drawnWhole("抢购中"));
    EXPECT_TRUE(drawnWhole("结束倒计时"));
    // The boxes stay at zero until the first tick.
    EXPECT_EQ(boxes(*v), "00:00:00");
    driver().wait(1);
    EXPECT_EQ(boxes(*v), "01:02:05");
    // One second of the 3,726 is already used, so these 3,725 bring the count exactly to zero.
    driver().wait(3725);
    EXPECT_EQ(boxes(*v), "00:00:00");
    EXPECT_EQ(ended, 1);
    // Time running on past zero must not call back a second time.
    driver().wait(5);
    EXPECT_EQ(ended, 1);
    // Hours are not wrapped at a day: 90,062 s left shows 25:01:01 after the first tick.
    v->setActivity(activity("2026-01-01 07:00", "2026-01-02 09:01", "2026-01-01 07:59:58"));
    driver().wait(1);
    EXPECT_EQ(boxes(*v), "25:01:01");
}

TEST_F(SeckillViewsTest, TheSameActivityAgainKeepsItsCountAndTheBeginIsRunning) {
    auto v = strip();
    auto a = activity("2026-01-01 08:00", "2026-01-01 10:00", "2026-01-01 08:00:00");
    v->setActivity(a);
    EXPECT_TRUE(drawnWhole("结束倒计时"));  // server time at the begin: running
    driver().wait(10);
    // Held to prove that setting the same activity keeps the timer object instead of starting a
    // new one.
    auto counter = v->timer;
    v->setActivity(a);
    EXPECT_EQ(v->timer, counter);
    driver().wait(1);
    // Two hours are 7,200 s; after 10 + 1 ticks 7,189 remain, which is 01:59:49. A restarted count
    // would show 01:59:59.
    EXPECT_EQ(boxes(*v), "01:59:49");
}

TEST_F(SeckillViewsTest, ComingStripShowsItsBeginAndEndsUnseen) {
    auto v = strip();
    v->setActivity(activity("2026-01-01 08:01", "2026-01-01 10:00", "2026-01-01 08:00:30", "20"));
    EXPECT_TRUE(drawnWhole("秒杀预告"));
    EXPECT_TRUE(drawnWhole("01月01号 08:01开抢"));
    EXPECT_FALSE(v->hour);
    // The count runs to the begin, not the end: 08:00:30 to 08:01 is 30 s, so nothing may happen
    // at 29 and the callback comes at 30.
    driver().wait(29);
    EXPECT_EQ(ended, 0);
    driver().wait(1);
    EXPECT_EQ(ended, 1);
}

TEST_F(SeckillViewsTest, APastEndNeverLeavesACounterWritingTheBoxes) {
    auto v = strip();
    v->setActivity(activity("2026-01-01 07:00", "2026-01-01 09:00", "2026-01-01 08:00:00"));
    driver().wait(2);
    // The server's time is past the end now: the end callback at once, and the old count stops.
    v->setActivity(activity("2026-01-01 07:00", "2026-01-01 09:00", "2026-01-01 09:00:30"));
    // No time has passed since the call, so the callback must have come from within setActivity.
    EXPECT_EQ(ended, 1);
    // Whatever the boxes hold now must stay; a change would mean the earlier count is still
    // ticking.
    const std::string shown = boxes(*v);
    driver().wait(5);
    EXPECT_EQ(boxes(*v), shown);
    EXPECT_EQ(ended, 1);
    // Exactly at the end counts as ended too.
    v->setActivity(activity("2026-01-01 07:00", "2026-01-01 09:00", "2026-01-01 09:00:00"));
    EXPECT_EQ(ended, 2);
    // Nothing: the texts clear and no count runs.
    v->setActivity(nullptr);
    EXPECT_EQ(v->state->text(), "");
    // Either no timer at all or a stopped one is accepted.
    EXPECT_FALSE(v->timer && v->timer->isRunning());
}

TEST_F(SeckillViewsTest, BannerSlotsShareTheWidthAndOneIsRed) {
    auto banner = KXSeckillBannerView::initWithFrame({0, 100, 320, 50});
    host->view()->addSubview(banner);
    std::vector<std::shared_ptr<KXSeckillActivityModel>> four;
    for (int i = 0; i < 4; ++i) four.push_back(activity("2026-01-01 20:00", "2026-01-01 22:00", "2026-01-01 08:00:00"));
    banner->setItems(four);
    // Four activities were given, but the banner shows at most three tabs.
    ASSERT_EQ(banner->itemViews().size(), 3u);
    // Three tabs with two gaps of 2 share 320, so each is 316 / 3 wide, about 105.33, and the
    // second starts one width and one gap in, at about 107.33.
    EXPECT_DOUBLE_EQ(banner->itemViews()[1]->frame().width(), (320 - 4) / 3.0);
    EXPECT_DOUBLE_EQ(banner->itemViews()[1]->frame().x(), (320 - 4) / 3.0 + 2);
    // Both texts come from the begin time, split into its day and its hour.
    EXPECT_EQ(banner->itemViews()[0]->date->text(), "01月01日");
    EXPECT_EQ(banner->itemViews()[0]->time->text(), "20:00");
    int tapped = -1;
    banner->setDidSelectItemAtIndex([&](int i) { tapped = i; });
    driver().wait(0.2);
    ASSERT_TRUE(driver().tap(*banner->itemViews()[2]));
    EXPECT_EQ(tapped, 2);
    // The tapped tab turns red and the first one has the dark grey of an unselected tab.
    EXPECT_EQ(banner->itemViews()[2]->backgroundColor(), gfx::Color::rgb255(225, 16, 33));
    EXPECT_EQ(banner->itemViews()[0]->backgroundColor(), gfx::Color::whiteLevel(0.18));
    // The tab's texts as the member reads them: a coming slot's status in two lines of two.
    banner->setItems({four[0], four[1], activity("2026-01-01 20:00", "2026-01-01 22:00", "2026-01-01 08:00:00", "20")});
    driver().runLoop();
    auto coming = banner->itemViews()[2];
    EXPECT_EQ(coming->state->text(), "即将开始");
    gfx::TextLayout drawn =
        coming->state->textLayout(coming->state->bounds().width(), coming->state->bounds().height());
    EXPECT_EQ(drawn.lineCount(), 2);
    // A Chinese character is as wide as the font size, so a line of two measures twice that, give
    // or take one point.
    EXPECT_NEAR(drawn.exactSize().width, 2 * coming->state->font().size, 1);
    for (const auto& text : {coming->date->text(), coming->time->text(), coming->state->text()}) {
        SCOPED_TRACE(text);
        // The tabs share the same date and time, so each text can match several views and all of
        // them are checked.
        auto views = driver().findAllByText(text);
        ASSERT_FALSE(views.empty());
        for (const auto& v : views) EXPECT_EQ(driver().checkDrawnText(*v), "");
    }
    banner->setItems({four[0]});
    ASSERT_EQ(banner->itemViews().size(), 1u);
    // A single tab has no gap to give up and takes the full width.
    EXPECT_DOUBLE_EQ(banner->itemViews()[0]->frame().width(), 320);
}

namespace {
// Records which delegate method each tap reached, in order.
struct RowListener : KXLimitTimeBuyCellDelegate {
    std::vector<std::string> calls;
    void addRemindWithBtn(ui::Button&) override { calls.push_back("add"); }
    void cancelRemindWithBtn(ui::Button&) override { calls.push_back("cancel"); }
    void actionWithBtn(ui::Button&) override { calls.push_back("action"); }
};
}  // namespace

TEST_F(SeckillViewsTest, RowFollowsTheStatusAndAReusedRowResets) {
    auto cell = KXLimitTimeBuyCell::create();
    cell->setFrame({0, 100, 320, 120});
    host->view()->addSubview(cell);
    auto listener = std::make_shared<RowListener>();
    cell->delegate = listener;
    auto m = KXSeckillGoodsListModel::create();
    m->productName = std::string("城野铝框拉杆箱");
    m->seckillPrice = std::string("370.00");
    m->marketPrice = std::string("489.50");
    m->point = 0;
    m->totalStock = 100;
    m->stock = 40;
    m->totalRemindNum = std::string("25");
    m->isShowSeckillIcon = std::string("1");
    cell->setCellInfoWithModelAndActivityStatus(m, std::string("30"));
    driver().wait(0.2);
    // Sold is total less remaining: 100 - 40 = 60. The stock text below shows the total of 100,
    // not the remaining 40.
    EXPECT_EQ(cell->alreadeMarkNumber->text(), "已抢60件");
    EXPECT_EQ(cell->actionBtn->currentTitle(), "立即抢购");
    EXPECT_EQ(cell->goodsPoints->text(), "+0现金券");
    EXPECT_EQ(cell->goodsStore->text(), "抢购库存: 100件");
    EXPECT_EQ(cell->goodsPrimeRatePrice->text(), "￥370.00");
    // The line over the market price must be exactly as wide as its label.
    EXPECT_DOUBLE_EQ(cell->lineView->frame().width(), cell->goodsPrice->frame().width());
    EXPECT_FALSE(cell->limitTimeBuyIcon->isHidden());
    EXPECT_TRUE(drawnWhole("城野铝框拉杆箱"));
    m->stock = 0;
    cell->setCellInfoWithModelAndActivityStatus(m, std::string("30"));
    EXPECT_EQ(cell->alreadeMarkNumber->text(), "已抢100件");
    EXPECT_EQ(cell->actionBtn->currentTitle(), "已抢完");
    // A sold-out row still accepts the tap and reports it as an ordinary action, the first entry
    // in the list checked below.
    ASSERT_TRUE(driver().tap(*cell->actionBtn));
    m->isHaveReminded = 1;
    // The icon was shown for "1"; this other value must hide it again on the same cell.
    m->isShowSeckillIcon = std::string("x");
    cell->setCellInfoWithModelAndActivityStatus(m, std::string("20"));
    EXPECT_EQ(cell->actionBtn->currentTitle(), "取消提醒");
    EXPECT_EQ(cell->actionBtn->currentTitleColor(), gfx::Color::rgb255(46, 148, 45));
    EXPECT_EQ(cell->alreadeMarkNumber->text(), "已有25人设置提醒");
    EXPECT_TRUE(cell->limitTimeBuyIcon->isHidden());
    ASSERT_TRUE(driver().tap(*cell->actionBtn));
    m->isHaveReminded = 0;
    cell->setCellInfoWithModelAndActivityStatus(m, std::string("20"));
    EXPECT_EQ(cell->actionBtn->currentTitle(), "提醒我");
    ASSERT_TRUE(driver().tap(*cell->actionBtn));
    // One call for each of the three taps: sold out gives action, reminded gives cancel, not
    // reminded gives add.
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"action", "cancel", "add"}));
    // The stock and a four-digit reminder count share part of their frames and stay apart there.
    m->totalStock = 40;
    m->totalRemindNum = std::string("4743");
    cell->setCellInfoWithModelAndActivityStatus(m, std::string("20"));
    driver().runLoop();
    // An empty string means the text was found drawn without a fault, so neither label spoils the
    // other.
    EXPECT_EQ(driver().drawnTextFault("抢购库存: 40件"), "");
    EXPECT_EQ(driver().drawnTextFault("已有4743人设置提醒"), "");
    // A status the row does not know shows nothing of the earlier use.
    cell->setCellInfoWithModelAndActivityStatus(m, std::string("40"));
    EXPECT_TRUE(cell->actionBtn->isHidden());
    EXPECT_EQ(cell->alreadeMarkNumber->text(), "");
    // Three calls are already recorded, so a fourth entry would mean that the hidden button still
    // reaches the delegate.
    EXPECT_FALSE(driver().tap(*cell->actionBtn) && !listener->calls.empty() && listener->calls.size() > 3);
}
