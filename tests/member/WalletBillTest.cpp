/*
 * Drives the account-balance page against the sandbox server and checks its paging, the colour of
 * its amounts and what it shows when a page is empty or fails. A test signs a member in, may
 * script the replies for the wallet path, opens the page and waits until isLoading drops before it
 * looks at the list, the empty view or the alert. Scripts, alerts and recorded calls live outside
 * the page, so the loop that opens it again and again clears them first. Later pages are loaded
 * either by scrolling the table to its end or by calling reloadMoreData() directly.
 */
#include "member/MemberPagesTestEnv.h"

#include "kit/loading/KXNullView.h"
#include "member/KXAccountBalanceCell.h"
#include "member/KXAccountBalanceViewController.h"
#include "platform/ui/Label.h"
#include "sandbox/lib/Scripted.h"

namespace {
constexpr const char* kWalletPath = "/user/queryUserCashAccountTradeStream.action";
}

class WalletBillTest : public MemberPagesTestEnv {
protected:
    std::shared_ptr<KXAccountBalanceViewController> bill;
    // Replaces bill with a fresh page on each call, so a test may open several in turn. A failed
    // ASSERT in here leaves only open(); the calling test runs on.
    void open() {
        bill = KXAccountBalanceViewController::create();
        show(bill);
        ASSERT_TRUE(untilSettled([&] { return !bill->isLoading; }));
    }
};

TEST_F(WalletBillTest, PagesOfTenEndAtTheFirstEmptyPage) {
    signIn("100861");
    open();
    EXPECT_EQ(bill->title(), "账户余额");
    EXPECT_EQ(bill->tableView->numberOfRowsInSection(0), 10);
    EXPECT_EQ(driver().drawnTextFault("银行卡充值"), "");
    EXPECT_EQ(server->lastRequest(kWalletPath)->data["pageSize"], "10");

    // open() has already fetched page 1. The 23 records come as 10, 10 and 3, and the short third
    // page does not end the list: hasMore drops only when a page brings no record at all, hence
    // the fourth request.
    size_t asked = scrollToEnd(
        *bill->tableView, kWalletPath, [&] { return !bill->isLoading; }, [&] { return !bill->hasMore; });
    EXPECT_EQ(asked, 3u) << "pages 2, 3 and the empty page 4";
    EXPECT_EQ(server->lastRequest(kWalletPath)->data["pageNo"], "4");
    EXPECT_EQ(bill->banlanceAccountList.size(), 23u);
    EXPECT_FALSE(bill->hasMore);
    // The empty last page must not bring up the empty view, because there are rows to show.
    EXPECT_FALSE(bill->tableView->isHidden());
    EXPECT_TRUE(bill->nullView->isHidden());
    EXPECT_FALSE(hubShowing());
}

TEST_F(WalletBillTest, AmountColourFollowsTheExactAmount) {
    struct Case {
        const char* amount;
        bool red;
    };
    // 0.50 is income though its integer part is 0; -0.30 a spend.
    const Case cases[] = {{"-30", false}, {"50", true}, {"0.50", true}, {"0", false}, {"-0.30", false}};
    // One cell takes all five records in turn, so a colour left from the record before would show:
    // the 0 that follows 0.50 has to turn from red back to green.
    auto cell = KXAccountBalanceCell::create("AccountBalanceID");
    for (const Case& c : cases) {
        KXAccountBalance record;
        record.tradeAmount = c.amount;
        record.tradeDescription = "描述";
        cell->setData(record);
        EXPECT_EQ(cell->coinLabel->text(), c.amount) << "no sign added";
        EXPECT_EQ(cell->coinLabel->textColor(), c.red ? gfx::Color::red() : gfx::Color::green()) << c.amount;
        EXPECT_EQ(cell->infoTextLabel->text(), "描述");
    }
}

TEST_F(WalletBillTest, EmptyAndFailedFirstPages) {
    struct Case {
        const char* member;
        // With nullopt nothing is scripted and the server answers from its own records.
        std::optional<sandbox::Scripted> script;
        const char* nullText;  // "" when the empty view stays hidden
        bool touchable;
        const char* alert;
    };
    // Only the dropped connection offers a touch to reload. An HTTP error, a body that is not JSON
    // and an array in place of an object look like an empty account, while refusals with status 0
    // or 500 raise their own text as an alert and leave the empty view hidden.
    const Case cases[] = {
        {"100863", std::nullopt, "亲，暂无余额信息～", false, ""},  // no wallet, no movement
        {"100861", sandbox::Scripted::drop(), "由于网络原因加载失败，请点击重新加载", true, ""},
        {"100861", sandbox::Scripted::http(500), "亲，暂无余额信息～", false, ""},
        {"100861", sandbox::Scripted::raw("<html>"), "亲，暂无余额信息～", false, ""},
        {"100861", sandbox::Scripted::reply("0", "账单服务维护中"), "", false, "账单服务维护中"},
        {"100861", sandbox::Scripted::reply("500", "系统繁忙，请稍后再试"), "", false, "系统繁忙，请稍后再试"},
        {"100861", sandbox::Scripted::withJson(nlohmann::ordered_json::array({1, 2})), "亲，暂无余额信息～", false, ""},
        {"100861", sandbox::Scripted::reply("-1", "您的账号已在其他设备登录"), "", false, ""},
        {"100861", sandbox::Scripted::reply("918", "您还不是正式会员"), "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nullText + std::string(" / ") + c.alert);
        // Scripts and alerts of the case before have to go first. The recorded calls are cleared
        // after signing in, so that what seam->calls holds later comes from opening the page.
        server->clearScripts();
        ui::AlertView::removeAll();
        signIn(c.member);
        if (c.script) server->script(kWalletPath, *c.script);
        seam->calls.clear();
        open();
        EXPECT_FALSE(bill->isLoading);
        // After a -1 or 918 the app takes the indicator down (the seam records it).
        if (!seam->calls.empty())
            EXPECT_EQ(seam->calls.back(), "dismiss");
        else
            EXPECT_FALSE(hubShowing());
        // The indicator's state is shared by the pages, so it is reset before the next case checks
        // it.
        KXLoadHubView::reset();
        EXPECT_TRUE(bill->banlanceAccountList.empty());
        // Looks at the first character: for "" that is the terminating zero, which picks the
        // hidden-view branch.
        if (*c.nullText) {
            EXPECT_FALSE(bill->nullView->isHidden());
            EXPECT_EQ(bill->nullView->descInfo(), c.nullText);
            EXPECT_EQ(bill->nullView->needTouch(), c.touchable);
            EXPECT_EQ(driver().drawnTextFault(c.nullText), "");
        } else {
            EXPECT_TRUE(bill->nullView->isHidden());
        }
        EXPECT_EQ(alertMessage(), *c.alert ? c.alert : "<none>");
    }
    // A touch on the network failure asks for page 1 again, which now arrives.
    server->clearScripts();
    // The count of 1 limits the drop to a single request; without it the reload after the touch
    // would be dropped too.
    server->script(kWalletPath, sandbox::Scripted::drop(), 1);
    open();
    ASSERT_TRUE(bill->nullView->needTouch());
    ASSERT_TRUE(driver().tap(*bill->nullView));
    // Not loading is also true before the touch has started a request, so the wait asks for
    // records as well.
    ASSERT_TRUE(untilSettled([&] { return !bill->isLoading && !bill->banlanceAccountList.empty(); }));
    EXPECT_EQ(server->lastRequest(kWalletPath)->data["pageNo"], "1");
    EXPECT_TRUE(bill->nullView->isHidden());
}

TEST_F(WalletBillTest, ALaterPageThatFailsIsAskedAgainOrEndsTheList) {
    signIn("100861");
    open();
    // A refused later page: the alert, the rows stay, the same page is asked for again.
    server->script(kWalletPath, sandbox::Scripted::reply("500", "系统繁忙"), 1);
    bill->reloadMoreData();
    ASSERT_TRUE(untilSettled([&] { return !bill->isLoading; }));
    EXPECT_EQ(alertMessage(), "系统繁忙");
    closeAlert();
    EXPECT_EQ(bill->banlanceAccountList.size(), 10u);
    // The page number moves on only when a page has arrived. The refused page 2 is asked for as 2
    // again, and its ten records take the list from 10 to 20.
    bill->reloadMoreData();
    ASSERT_TRUE(untilSettled([&] { return !bill->isLoading; }));
    EXPECT_EQ(server->lastRequest(kWalletPath)->data["pageNo"], "2");
    EXPECT_EQ(bill->banlanceAccountList.size(), 20u);
    // A transport failure on a later page ends the list where it is.
    server->script(kWalletPath, sandbox::Scripted::drop(), 1);
    bill->reloadMoreData();
    ASSERT_TRUE(untilSettled([&] { return !bill->isLoading; }));
    EXPECT_FALSE(bill->hasMore);
    // Counted after the failed request, so an unchanged count shows that reloadMoreData() sends
    // nothing once hasMore is false.
    size_t asked = requestCount(kWalletPath);
    bill->reloadMoreData();
    EXPECT_EQ(requestCount(kWalletPath), asked);
    EXPECT_EQ(bill->banlanceAccountList.size(), 20u);
}
