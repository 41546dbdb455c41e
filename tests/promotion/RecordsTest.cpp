/*
 * Walks the records screen through its two tabs, its paging and the screens its rows lead to. open
 * reaches it from the home page and waits for the first page; row asks the controller for a cell
 * directly, while shownRow scrolls to a real one that can be tapped. Two ways of reaching the end
 * are used: scrollToEnd drags like a member, and a local helper reports a single scroll when the
 * number of requests matters. The pages asked for are read back from the server's request log,
 * which shows whether paging went on, stopped or repeated a page.
 */
#include <algorithm>

#include "kit/loading/KXLoadHubView.h"
#include "platform/ui/SegmentedControl.h"
#include "promotion/redpacket/KXRPPasswordRecvViewController.h"
#include "promotion/redpacket/KXRPRecvDetailViewController.h"
#include "promotion/redpacket/KXRedpacketRecordViewController.h"
#include "sandbox/lib/Scripted.h"
#include "tests/promotion/RedpacketTestEnv.h"

// The records of 张伟, whose fixture holds 29 received packets (19 opened, 737 cash coupons) and
// 24 sent ones (1428 cash coupons).
class RecordsTest : public RedpacketTestEnv {
protected:
    std::shared_ptr<KXRedpacketRecordViewController> records;

    // isLoading turning false marks the first page as handled, whether it brought rows or not, so
    // the tests can read totals and rows straight after this.
    void open(const std::string& memberId = "100861") {
        openHome(memberId);
        ASSERT_TRUE(tapText("我的红包"));
        records = waitTop<KXRedpacketRecordViewController>();
        ASSERT_TRUE(records);
        ASSERT_TRUE(untilSettled([&] { return !records->isLoading; }));
    }
    // The row as the list fills it (on screen or not).
    std::shared_ptr<KXRPRecordCell> row(int r) {
        // Goes to the controller's own data source method, so the row needs no place on screen but
        // must exist in the loaded list.
        return std::dynamic_pointer_cast<KXRPRecordCell>(records->cellForRowAtIndexPath(*records->tableView, {0, r}));
    }
    // The row's cell on screen, scrolled into view.
    std::shared_ptr<ui::TableViewCell> shownRow(int r) {
        records->tableView->scrollToRowAtIndexPath({0, r}, ui::TableViewScrollPosition::Middle, false);
        driver().wait(0.3);
        return records->tableView->cellForRowAtIndexPath({0, r});
    }
    // Drags the list up as a member does until its end is in view and the load it started is done.
    void scrollToEnd() {
        auto& t = *records->tableView;
        // The end is tested after the load, so rows just added push it away and the loop drags on:
        // one call may fetch several pages. The cap of 20 drags stops a list that keeps growing.
        // One point of slack absorbs rounding: with 750 of content and a frame of 450, an offset
        // of 299 is enough.
        for (int i = 0; i < 20; ++i) {
            driver().scroll(t, 0, 400);
            ASSERT_TRUE(untilSettled([&] { return !records->isLoading; }));
            if (t.contentOffset().y + t.frame().height() >= t.contentSize().height - 1) break;
        }
    }
    // Page numbers as sent, in the order of the requests since the log was last cleared.
    std::vector<std::string> pagesAsked(const char* path) {
        std::vector<std::string> out;
        for (const auto& r : server->requestsTo(path)) out.push_back(r.field("page"));
        return out;
    }
    void switchTab(int index) {
        auto& seg = *records->headerView().segment;
        // As in UIKit, choosing a segment from code is not a user action, so the ValueChanged
        // event that the screen listens for is sent by hand.
        seg.setSelectedSegmentIndex(index);
        seg.sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
    }
};

TEST_F(RecordsTest, TheReceivedTabShowsItsTotalsAndRows) {
    open();
    EXPECT_EQ(records->title(), "现金券红包");
    EXPECT_EQ(labelText("records.count"), "19");
    EXPECT_EQ(labelText("records.points"), "737");
    EXPECT_TRUE(shows("收到红包"));
    EXPECT_TRUE(shows("收到现金券"));
    // The list holds one page of 10, while the count above says 19: the header's totals come from
    // the reply and not from the rows loaded so far.
    ASSERT_EQ(records->recvList.size(), 10u);
    EXPECT_EQ(sent(kList, "num_per_page"), "10");
    struct Case {
        int row;
        const char *title, *amount, *status;
        bool badge, mark;
        double height;
    };
    // Row 1 is still waiting, so its amount is hidden and the badge shows; row 2 is a group packet
    // and bears the mark; row 6 has expired but keeps its amount.
    for (const Case& c : {Case{0, "李娜的红包", "8现金券", "已领取", false, false, 75},
                          Case{1, "王芳的红包", "", "未领取", true, false, 75},
                          Case{2, "李娜的红包", "22现金券", "已领取", false, true, 75},
                          Case{6, "李娜的红包", "23现金券", "已过期", false, false, 75}}) {
        SCOPED_TRACE(c.row);
        auto cell = row(c.row);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->textLabel()->text(), c.title);
        // A hidden label reads as "", which is how the waiting row's missing amount is written in
        // the table.
        EXPECT_EQ(cell->amountLab->isHidden() ? "" : cell->amountLab->text(), c.amount);
        EXPECT_EQ(cell->statusLab->text(), c.status);
        EXPECT_EQ(!cell->openBadge->isHidden(), c.badge);
        EXPECT_EQ(!cell->groupMark->isHidden(), c.mark);
        EXPECT_EQ(records->heightForRowAtIndexPath(*records->tableView, {0, c.row}), c.height);
    }
}

TEST_F(RecordsTest, PagesComeAtTheEndUntilAnEmptyOne) {
    open();
    scrollToEnd();
    scrollToEnd();
    EXPECT_EQ(records->recvList.size(), 29u);  // a page of 9 does not stop the paging
    scrollToEnd();
    // Pages 1 to 3 bring 10 + 10 + 9 rows. Page 4 comes back empty, and that alone ends the
    // paging, so the two scrolls that follow send nothing.
    EXPECT_FALSE(records->hasMore);
    scrollToEnd();
    scrollToEnd();
    EXPECT_EQ(pagesAsked(kList), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(records->recvList.size(), 29u);
}

TEST_F(RecordsTest, AReplyForTheEarlierTabNeverFillsTheChosenOne) {
    openHome();
    // Holds the received page back for 400 ms so that the tab changes while its request is under
    // way. The 0.8 seconds run further down outlast that delay.
    server->script(kList, sandbox::Scripted::delayed(std::chrono::milliseconds(400)), 1);
    ASSERT_TRUE(tapText("我的红包"));
    records = waitTop<KXRedpacketRecordViewController>();
    ASSERT_TRUE(records->isLoading);
    switchTab(1);
    // The totals drop to 0 with the switch, before the sent list has answered, so the received
    // ones never stand under the other tab.
    EXPECT_EQ(labelText("records.count"), "0");
    // isLoading alone could be false before the new request starts; a counted send-list request
    // shows that the second tab has really loaded.
    ASSERT_TRUE(untilSettled([&] { return !records->isLoading && requestCount(kSendList) > 0; }));
    runUntil([] { return false; }, 0.8);  // the received page would have come by now
    EXPECT_EQ(records->sendList.size(), 10u);
    EXPECT_TRUE(records->recvList.empty());
    EXPECT_TRUE(shows("发出红包"));
    EXPECT_EQ(labelText("records.count"), "24");
    EXPECT_EQ(labelText("records.points"), "1428");
    auto first = row(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->textLabel()->text(), "普通红包");
    EXPECT_TRUE(first->statusLab->isHidden());
    // A sent row without a status line is 60 high; row 4, which shows one, is 75.
    EXPECT_EQ(records->heightForRowAtIndexPath(*records->tableView, {0, 0}), 60);
    auto group = row(3);
    EXPECT_EQ(group->textLabel()->text(), "拼手气红包");
    EXPECT_EQ(group->statusLab->text(), "3/3个");
    EXPECT_EQ(row(4)->statusLab->text(), "已过期");
    EXPECT_EQ(records->heightForRowAtIndexPath(*records->tableView, {0, 4}), 75);
}

// Both lines of the received sentence are drawn whole under the picture, on either screen.
TEST_F(RecordsTest, EmptyTabsSayWhatToDo) {
    for (const gfx::Size& screen : kScreens) {
        SCOPED_TRACE(screen.width);
        // Only a prefix for the screenshot names, so the two screens do not overwrite each other's
        // pictures.
        const std::string size = screen.width == 320 ? "small" : "wide";
        reopenOn(screen);
        open("100863");
        EXPECT_EQ(labelText("records.empty"), "你还没收到过红包哦,\n 赶快通知小伙伴么一起玩现金券红包吧");
        EXPECT_EQ(labelText("records.count"), "0");
        EXPECT_EQ(labelText("records.points"), "0");
        shotWhole(size + "-redpacket-records-empty");
        switchTab(1);
        ASSERT_TRUE(untilSettled([&] { return !records->isLoading; }));
        EXPECT_EQ(labelText("records.empty"), "你还没发过红包哦，赶快去发一个吧");
        EXPECT_TRUE(shows("发出现金券"));
        shotWhole(size + "-redpacket-records-empty-sent");
    }
}

TEST_F(RecordsTest, AFailedPageKeepsTheRowsAndStopsPaging) {
    open();
    // Scripted after open, so page 1 has arrived and the failure strikes page 2.
    server->script(kList, sandbox::Scripted::http(500), 1);
    scrollToEnd();
    EXPECT_EQ(alertMessage(), "服务器请求异常");
    EXPECT_EQ(records->recvList.size(), 10u);
    EXPECT_EQ(records->headerView().countLab->text(), "19");
    // With hasMore off, a later scroll does not ask again; the next test shows the endings that do
    // leave paging on.
    EXPECT_FALSE(records->hasMore);
    EXPECT_FALSE(hubShowing());
}

// A later page the app ends itself (signed in elsewhere, -1; not a paid member, 918) leaves the rows
// and asks for that same page at the next scroll to the end.
TEST_F(RecordsTest, ALaterPageEndedByTheAppIsAskedForAgain) {
    open();
    // One scroll to the end, as the list reports it.
    auto reachEnd = [&] {
        // Moves to the end and calls the scroll callback once. scrollToEnd would not do here,
        // since it may drag several times and blur the count of requests.
        auto& t = *records->tableView;
        t.setContentOffset({0, t.contentSize().height - t.frame().height()});
        records->scrollViewDidScroll(t);
        return untilSettled([&] { return !records->isLoading; });
    };
    struct Case {
        // shell is the call the seam is expected to record when the app itself deals with this
        // status.
        const char* status;
        const char* message;
        const char* shell;
    };
    for (const Case& c :
         {Case{"-1", "您的账号已在其他设备登录", "loginOther:YES"}, Case{"918", "升级会员", "showUpGrade"}}) {
        SCOPED_TRACE(c.status);
        // The request log runs on through both cases, so each compares with the count taken just
        // before it.
        const size_t before = requestCount(kList);
        server->script(kList, sandbox::Scripted::reply(c.status, c.message), 1);
        seam->calls.clear();
        ASSERT_TRUE(reachEnd());
        ASSERT_EQ(requestCount(kList), before + 1);
        EXPECT_EQ(pagesAsked(kList).back(), "2");
        EXPECT_EQ(std::count(seam->calls.begin(), seam->calls.end(), c.shell), 1);
        // The shell hides the indicator of a reply it handles; the test's shell only records it.
        KXLoadHubView::dismiss();
        // pageNumber stays at 1 because page 2 never arrived; that is why the next scroll asks for
        // 2 again and not for 3.
        EXPECT_EQ(records->pageNumber, 1);
        EXPECT_FALSE(records->isLoading);
        EXPECT_EQ(records->recvList.size(), 10u);
        EXPECT_FALSE(alertShown());
        EXPECT_FALSE(hubShowing());
    }
    // Both scripts are used up, so the sandbox now answers page 2 itself and 10 rows become 20.
    ASSERT_TRUE(reachEnd());
    EXPECT_EQ(pagesAsked(kList), (std::vector<std::string>{"1", "2", "2", "2"}));
    EXPECT_EQ(records->recvList.size(), 20u);
    EXPECT_EQ(records->headerView().countLab->text(), "19");
}

TEST_F(RecordsTest, RowsOpenTheScreenThatFitsThePacket) {
    open();
    // A waiting packet opens; receiving it reloads the received tab from page 1.
    ASSERT_TRUE(driver().tap(*shownRow(1)));
    auto page = waitTop<KXRecvRetpacketViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "领取红包");
    EXPECT_TRUE(shows("王芳的红包"));
    // From here on the log holds just the receive request and the reload it sets off.
    server->clearRequests();
    ASSERT_TRUE(tapId("redpacket.open"));
    page->recvRedpacket();  // a second tap while the first is on its way
    auto detail = waitTop<KXRedpacketDetailViewController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(requestCount(kReceive), 1u);
    // The receive code RCS500004 is what opens the packet; its own code RPS1004, checked below, is
    // what the detail page keeps.
    EXPECT_EQ(sent(kReceive, "code"), "RCS500004");
    EXPECT_FALSE(sentHas(kReceive, "luck_password"));
    ASSERT_TRUE(detail->redpacket);
    EXPECT_EQ(detail->redpacket->code.value_or(""), "RPS1004");
    // The detail request is made some time after the page appears, so the wait first needs it to
    // exist.
    ASSERT_TRUE(untilSettled([&] { return detail->getDetailReq && !detail->getDetailReq->inFlight(); }));
    EXPECT_EQ(labelText("redpacket.points"), "11");
    // The packet's 11 on top of the starting 1250.
    EXPECT_EQ(sandboxPoints("100861"), 1261);
    EXPECT_EQ(sent(kList, "page"), "1");
    ASSERT_TRUE(tapText("完成"));
    // 完成 leads to the very home page the test began with, past the records, which is why they are
    // opened again below.
    EXPECT_EQ(waitTop<KXRedpacketsHomeViewController>(), home);

    ASSERT_TRUE(tapText("我的红包"));
    records = waitTop<KXRedpacketRecordViewController>();
    ASSERT_TRUE(untilSettled([&] { return !records->isLoading; }));
    // An expired one shows why; an opened group packet its receivers.
    ASSERT_TRUE(driver().tap(*shownRow(6)));
    ASSERT_TRUE(waitTop<KXRPRecvFailedResultViewController>());
    EXPECT_EQ(labelText("redpacket.failed"), "来晚了,红包已过期...");
    EXPECT_FALSE(shows("查看领取详情"));
    nav->popViewController(false);
    driver().wait(0.5);
    ASSERT_TRUE(driver().tap(*shownRow(2)));
    auto receivers = waitTop<KXRPRecvDetailViewController>();
    ASSERT_TRUE(receivers);
    // The two flags tell the receivers screen that this is a group packet seen from the receiving
    // side.
    EXPECT_TRUE(receivers->isLuck);
    EXPECT_FALSE(receivers->isShowSend);
}
