/*
 * Opens the coupon bill screen against the sandbox server and checks what its first page, its
 * later pages, its filters and its share button leave behind, in the controller's fields and on
 * the screen. A test signs in, may script a reply, then calls open(), which builds a new
 * controller and returns once its first load has ended. The month headings depend on the fixture's
 * manual clock, so a test that needs another month moves the clock before opening. Two tests need
 * no screen at all: they fill a bill cell and a points cell directly and read their labels.
 */
#include "member/MemberPagesTestEnv.h"

#include "HttpKit/User/KXPointLogInfo.h"
#include "kit/loading/KXNullView.h"
#include "kit/widgets/KXKXMallOrderListFilterView.h"
#include "member/KXCoinAccountCell.h"
#include "member/KXCoinAccoutViewController.h"
#include "member/KXPointLogCell.h"
#include "platform/foundation/Calendar.h"
#include "platform/services/ServiceLog.h"
#include "platform/ui/Label.h"
#include "sandbox/lib/Scripted.h"

namespace {
constexpr const char* kCouponPath = "/user/queryUserVirtualAccountTradeStream.action";
constexpr const char* kSharePath = "/mall/v2/api/help/getExperienceUrl";
// 2026-06-15 10:00 in Shanghai: the month keys' day.
constexpr double kMidJune = 1781488800.0;
// 2026-01-10 10:00 in Shanghai: 张伟's history (2025-08-02 to 2026-01-01) spans this month and the
// months of the year before.
constexpr double kEarlyJanuary = 1768010400.0;
}  // namespace

class CouponBillTest : public MemberPagesTestEnv {
protected:
    // GoogleTest constructs the fixture before it calls SetUp, so the app that SetUp starts
    // already finds the fixed clock.
    CouponBillTest() { clock = std::make_shared<fnd::ManualClock>(kMidJune); }
    std::shared_ptr<KXCoinAccoutViewController> bill;
    // A fatal assertion in this helper leaves only the helper: the calling test runs on with the
    // controller as it stands.
    void open() {
        bill = KXCoinAccoutViewController::create();
        show(bill);
        ASSERT_TRUE(untilSettled([&] { return !bill->isLoading; }));
    }
    bool idle() const { return !bill->isLoading; }
    // Counts records over all months, not sections, so a page of 20 adds 20 however its records
    // spread over the months.
    size_t rows() const {
        size_t n = 0;
        for (const auto& [key, list] : bill->sortDataList) n += list.size();
        return n;
    }
};

TEST_F(CouponBillTest, MonthKeysNameThisMonthThisYearsMonthsAndEarlierYears) {
    const fnd::Calendar calendar = fnd::Calendar::current();
    struct Case {
        std::optional<fnd::Date> date;
        const char* key;
    };
    // The dates sit on the edges of a month: the first instant of June is already the current
    // month, and the last second of March is still March. A missing date yields zeros for year and
    // month and must not crash.
    const Case cases[] = {
        {calendar.date(2026, 6, 1, 0, 0, 0), "本月"},
        {calendar.date(2026, 3, 31, 23, 59, 59), "3月"},
        {calendar.date(2026, 1, 1), "1月"},
        {calendar.date(2015, 12, 24), "2015年12月"},
        {std::nullopt, "0年0月"},
    };
    for (const Case& c : cases) EXPECT_EQ(KXCoinAccoutViewController::monthKey(c.date), c.key);
}

TEST_F(CouponBillTest, PagesOfTwentyGroupByMonthAcrossPages) {
    // Has to come before open(), because the headings are worked out against this day: January
    // 2026 becomes "本月", and December 2025 gets its year since it lies in an earlier one.
    clock->set(kEarlyJanuary);
    signIn("100861");
    open();
    EXPECT_EQ(bill->title(), "现金券账单");
    EXPECT_EQ(rows(), 20u);
    ASSERT_FALSE(bill->keysArray.empty());
    EXPECT_EQ(bill->keysArray.front(), "本月");
    EXPECT_EQ(driver().drawnTextFault("本月"), "");
    EXPECT_EQ(driver().drawnTextFault("订单返现"), "");
    auto rec = server->lastRequest(kCouponPath);
    // Without a filter the field is left out altogether, not sent empty.
    EXPECT_FALSE(rec->data.contains("tradeType"));
    EXPECT_EQ(rec->data["accountType"], "100");
    EXPECT_EQ(rec->data["pageSize"], "20");
    // Remembers the month in which page 1 stopped, since page 2 may continue it.
    std::string lastKeyOfPage1 = bill->keysArray.back();
    size_t lastCount = bill->sortDataList[lastKeyOfPage1].size();

    // Pages of 20, 20 and 7 records make the 47. The short page 3 does not end the paging; only
    // the empty page 4 clears hasMore, hence three requests after the first.
    size_t asked = scrollToEnd(
        *bill->tableView, kCouponPath, [&] { return idle(); }, [&] { return !bill->hasMore; });
    EXPECT_EQ(asked, 3u) << "pages 2, 3 and the empty page 4";
    EXPECT_EQ(rows(), 47u);
    EXPECT_FALSE(bill->hasMore);
    // Page 2 went on filling the month page 1 ended in: its section grew, no second section of it.
    EXPECT_GT(bill->sortDataList[lastKeyOfPage1].size(), lastCount);
    EXPECT_EQ(std::count(bill->keysArray.begin(), bill->keysArray.end(), lastKeyOfPage1), 1);
    // The keys hold the order of the sections and the map their records, so both must have the
    // same size; a month listed twice would make the key list longer.
    EXPECT_EQ(bill->keysArray.size(), bill->sortDataList.size());
    EXPECT_EQ(std::vector<std::string>(bill->keysArray.begin(), bill->keysArray.begin() + 2),
              (std::vector<std::string>{"本月", "2025年12月"}));
}

TEST_F(CouponBillTest, AmountsSignAndColourFollowTheExactAmount) {
    struct Case {
        const char* amount;
        const char* shown;
        bool red;
    };
    // The fractions matter: cut to whole numbers, 0.50 and -0.30 would both be 0 and lose sign and
    // colour. Zero has no sign and takes the green of the negative amounts.
    const Case cases[] = {{"20", "+20", true},
                          {"-20", "-20", false},
                          {"0", "0", false},
                          {"0.50", "+0.50", true},
                          {"-0.30", "-0.30", false}};
    for (const Case& c : cases) {
        auto cell = KXCoinAccountCell::create("CoinAccountIdentifier");
        auto record = KXCoinAccount::create();
        record->tradeAmount = c.amount;
        record->tradeDescription = "订单返现";
        record->createdTime = "2026-06-01 10:00:00";
        cell->setCoinData(record);
        EXPECT_EQ(cell->coinLabel->text(), c.shown);
        EXPECT_EQ(cell->coinLabel->textColor(), c.red ? gfx::Color::red() : gfx::Color::green()) << c.amount;
        EXPECT_EQ(cell->coinLabel->frame(), record->coinLabelF());
        // The same record again changes nothing; a new record is applied.
        cell->coinLabel->setText("x");
        // The marker "x" survives only if the cell recognises the record it already shows and
        // leaves its labels alone.
        cell->setCoinData(record);
        EXPECT_EQ(cell->coinLabel->text(), "x");
    }
}

TEST_F(CouponBillTest, FiltersSendTheirTypeAndAChangeDuringALoadNeverMixesLists) {
    signIn("100861");
    open();
    auto tapFilter = [&](const char* title) { ASSERT_TRUE(tapText(title)) << title; };
    tapFilter("支出");
    ASSERT_TRUE(untilSettled([&] { return idle(); }));
    // The controller keeps the filter as a number, 1 for expenses and 2 for income, while the
    // request carries it as "01" or "02".
    EXPECT_EQ(bill->filterType, 1);
    EXPECT_EQ(server->lastRequest(kCouponPath)->data["tradeType"], "01");
    for (const auto& [key, list] : bill->sortDataList)
        for (const auto& r : list) EXPECT_EQ(r->tradeType, "01");

    // "收入" while the expense page is late: the late page is dropped, the income list is income only.
    server->script(kCouponPath, sandbox::Scripted::delayed(std::chrono::milliseconds(1500)), 1);
    // Starts the expense load that is to be overtaken. The script counts for one request, so the
    // income request after it is answered without the delay.
    bill->reloadOrderData();
    ASSERT_TRUE(bill->isLoading);
    tapFilter("收入");
    ASSERT_TRUE(untilSettled([&] { return idle() && rows() > 0; }));
    // Waits past the 1.5 second delay, so that the late expense page would have shown up in the
    // rows by the checks below.
    driver().wait(3);
    EXPECT_EQ(bill->filterType, 2);
    EXPECT_EQ(server->lastRequest(kCouponPath)->data["tradeType"], "02");
    EXPECT_EQ(rows(), 20u);
    for (const auto& [key, list] : bill->sortDataList)
        for (const auto& r : list) EXPECT_EQ(r->tradeType, "02") << r->tradeDescription.value_or("");
    // One loaded page leaves the number at 2. Had the dropped page counted too, it would stand
    // higher and the next load would skip a page.
    EXPECT_EQ(bill->pageNumber, 2);
    EXPECT_FALSE(hubShowing());

    // A tap on the filter already chosen sends nothing.
    size_t asked = requestCount(kCouponPath);
    tapFilter("收入");
    driver().wait(1);
    EXPECT_EQ(requestCount(kCouponPath), asked);
}

TEST_F(CouponBillTest, EmptyAndFailedFirstPages) {
    struct Case {
        const char* member;
        // Without a script the sandbox answers from the member's own data.
        std::optional<sandbox::Scripted> script;
        // An empty text means that no hint is expected, so the null view must stay hidden.
        const char* text;
        bool touchable;
        bool late = false;  // the reply comes after the transport gave up
    };
    // A lost connection is the only failure that offers a touch to reload. An HTTP error or an
    // unreadable body gets a fixed text, a refusing status shows the server's own description, and
    // a body that is a bare list counts as an empty page.
    const Case cases[] = {
        {"100863", std::nullopt, "亲，暂无现金券账单信息～", false},  // no coupons, no movement
        {"100861", sandbox::Scripted::drop(), "由于网络原因加载失败，请点击重新加载", true, true},
        // Status 0 passes as a reply without records.
        {"100861", sandbox::Scripted::reply("0", "账单服务维护中"), "亲，暂无现金券账单信息～", false},
        {"100861", sandbox::Scripted::reply("918", "请升级"), "", false},  // handled centrally
        {"100861", sandbox::Scripted::drop(), "由于网络原因加载失败，请点击重新加载", true},
        {"100861", sandbox::Scripted::http(500), "服务器请求异常", false},
        {"100861", sandbox::Scripted::raw("not json"), "服务器请求异常", false},
        {"100861", sandbox::Scripted::reply("500", "账单服务维护中"), "账单服务维护中", false},
        {"100861", sandbox::Scripted::withJson(nlohmann::ordered_json::array({1})), "亲，暂无现金券账单信息～", false},
        {"100861", sandbox::Scripted::reply("-1", "您的账号已在其他设备登录"), "", false},  // handled centrally
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A script left from the case before would otherwise answer this one.
        server->clearScripts();
        signIn(c.member);
        if (c.script) server->script(kCouponPath, c.late ? timedOut(kCouponPath) : *c.script);
        seam->calls.clear();
        open();
        endTimeOuts();
        EXPECT_FALSE(bill->isLoading);
        // In the centrally handled cases the seam has recorded calls, and the last must ask for
        // the indicator to go. With no calls recorded, the screen itself must have taken it down.
        if (!seam->calls.empty())
            EXPECT_EQ(seam->calls.back(), "dismiss");
        else
            EXPECT_FALSE(hubShowing());
        // The seam only records the dismissal, so an indicator still up would spill into the next
        // case.
        KXLoadHubView::reset();
        if (!*c.text) {
            EXPECT_TRUE(bill->nullView->isHidden());
            continue;
        }
        EXPECT_FALSE(bill->nullView->isHidden());
        EXPECT_EQ(bill->nullView->descInfo(), c.text);
        EXPECT_EQ(bill->nullView->needTouch(), c.touchable);
        EXPECT_EQ(driver().drawnTextFault(c.text), "");
    }
}

TEST_F(CouponBillTest, ShareAsksOnceAndWorksAgainAfterwards) {
    signIn("100861");
    open();
    sdk::ServiceLog::clear();
    // The delay keeps the first request under way while the second tap lands, so that tap must be
    // swallowed by isShare.
    server->script(kSharePath, sandbox::Scripted::delayed(std::chrono::milliseconds(300)), 1);
    ASSERT_TRUE(tapText("分享"));
    ASSERT_TRUE(tapText("分享"));
    ASSERT_TRUE(untilSettled([&] { return !bill->isShare; }));
    EXPECT_EQ(requestCount(kSharePath), 1u);
    EXPECT_EQ(sent(kSharePath, "type"), "1");
    EXPECT_EQ(sent(kSharePath, "user_id"), "100861");
    std::vector<std::string> sheets;
    for (const auto& e : sdk::ServiceLog::entries())
        if (e.rfind("share.sheet", 0) == 0) sheets.push_back(e);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_NE(sheets[0].find("platforms=qq,wxsession,wxtimeline,sina"), std::string::npos) << sheets[0];

    // A refusal must also clear isShare, or the button would stay dead. The request count at the
    // end proves it: one for the double tap, one refused, one after the alert is closed.
    server->script(kSharePath, sandbox::Scripted::reply("500", "分享活动已结束"), 1);
    ASSERT_TRUE(tapText("分享"));
    ASSERT_TRUE(untilSettled([&] { return !bill->isShare; }));
    EXPECT_EQ(alertMessage(), "分享活动已结束");
    closeAlert();
    ASSERT_TRUE(tapText("分享"));
    ASSERT_TRUE(untilSettled([&] { return !bill->isShare; }));
    EXPECT_EQ(requestCount(kSharePath), 3u);
}

TEST_F(CouponBillTest, PointsLogRowShowsTimePointsAndDescription) {
    auto cell = KXPointLogCell::create();
    KXPointLogInfo info;
    info.created = "0";
    info.points = "50";
    info.logs = "完成首单奖励积分，感谢您对锦葵坊的支持，积分可在积分商城兑换礼品";
    // The second argument picks the sign: 1 puts a plus before the points, 2 shows them bare, and
    // any other value tested leaves the label as it was. The 7 below therefore still reads "50"
    // from the call before it.
    cell->setList(info, 1);
    // The time is in epoch seconds and shown in Shanghai time, so 0 becomes eight in the morning.
    EXPECT_EQ(cell->TimeLab->text(), "1970-01-01 08:00:00");
    EXPECT_EQ(cell->NameLab->text(), "+50");
    cell->setList(info, 2);
    EXPECT_EQ(cell->NameLab->text(), "50");
    cell->setList(info, 7);
    EXPECT_EQ(cell->NameLab->text(), "50") << "another type leaves the points";
    EXPECT_EQ(cell->VauleLab->frame().y(), 32);
    EXPECT_GT(cell->VauleLab->frame().height(), 20) << "the description takes the lines it needs";
}
