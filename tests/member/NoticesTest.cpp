/*
 * Drives the notices page against a scripted server and reads the result from the page's list, its
 * table and the drawn screen. The fixture opens the page and waits for loading to end, so a test
 * that needs a special reply has to script it before calling open(). One test uses the sandbox's
 * default reply, the other an oversized list and then a series of failures.
 */
#include "member/MemberPagesTestEnv.h"

#include "member/KXMessageCell.h"
#include "member/KXMessageViewController.h"
#include "platform/ui/Label.h"
#include "sandbox/lib/Scripted.h"

namespace {
constexpr const char* kNoticesPath = "/mall/v2/api/users/message_list";
}

class NoticesTest : public MemberPagesTestEnv {
protected:
    std::shared_ptr<KXMessageViewController> notices;
    // A failed assertion in here returns from this helper alone; the calling test carries on with
    // its next line.
    void open() {
        notices = KXMessageViewController::create();
        notices->setTitle("官方公告");
        show(notices);
        ASSERT_TRUE(untilSettled([&] { return !notices->isLoading; }));
    }
};

TEST_F(NoticesTest, TheFirstTenNoticesWithTheirTimes) {
    open();
    EXPECT_EQ(notices->tableView->numberOfRowsInSection(0), 10);
    EXPECT_EQ(sent(kNoticesPath, "page"), "1");
    EXPECT_EQ(sent(kNoticesPath, "num_per_page"), "10");
    EXPECT_EQ(driver().drawnTextFault("2025-12-14 08:00:00"), "");
    const auto& first = notices->recommendList[0];
    EXPECT_EQ(driver().drawnTextFault(*first.content), "");
    // Scrolling asks for nothing more.
    driver().scroll(*notices->tableView, 0, 300);
    driver().wait(1);
    EXPECT_EQ(requestCount(kNoticesPath), 1u);
}

TEST_F(NoticesTest, ShowsWhatTheReplyHoldsAndNothingOnFailure) {
    nlohmann::ordered_json twelve = nlohmann::ordered_json::array();
    for (int i = 0; i < 12; ++i)
        twelve.push_back({{"content", "公告" + std::to_string(i)}, {"add_time", "1767225601"}});
    twelve[11]["content"] = nlohmann::ordered_json::array({5});  // not a text: an empty line, still its time
    server->script(kNoticesPath, sandbox::Scripted::withJson({{"status", 200}, {"data", {{"messageData", twelve}}}}),
                   1);
    open();
    // Twelve rows against a page size of 10: the table follows the reply's length and is not cut
    // to num_per_page.
    ASSERT_EQ(notices->tableView->numberOfRowsInSection(0), 12);
    EXPECT_FALSE(notices->recommendList[11].content);
    EXPECT_EQ(KXMessageCell::textHeight(notices->recommendList[11]), 0);
    auto cell = std::dynamic_pointer_cast<KXMessageCell>(
        notices->cellForRowAtIndexPath(*notices->tableView, ui::IndexPath::make(11, 0)));
    ASSERT_TRUE(cell);
    // add_time is in seconds: 1767225601 is 2026-01-01 00:00:01 UTC, drawn eight hours ahead as
    // 08:00:01.
    EXPECT_EQ(cell->timeLab->text(), "2026-01-01 08:00:01") << "the very second";
    // With a text height of 0 the time moves up to y 10 and leaves no gap for the missing line.
    EXPECT_EQ(cell->timeLab->frame().y(), 10);

    struct NoticeFault {
        sandbox::Scripted script;
        bool late = false;  // the reply comes after the transport gave up
    };
    for (const NoticeFault& f : std::initializer_list<NoticeFault>{
             {sandbox::Scripted::drop()},
             {sandbox::Scripted::reply("500", "系统繁忙")},
             {sandbox::Scripted::withJson({{"status", 200}, {"data", {{"messageData", {}}}}})},
             {sandbox::Scripted::reply("-1", "您的账号已在其他设备登录")},
             {sandbox::Scripted::reply("918", "请升级")},
             {sandbox::Scripted::reply("0", "系统繁忙")},
             {sandbox::Scripted::http(500)},
             {sandbox::Scripted::raw("<html>")},
             {sandbox::Scripted::withJson(nlohmann::ordered_json::array({1}))},
             {sandbox::Scripted::drop(), true}}) {
        // When late is set, script is ignored and timedOut() supplies the reply.
        server->script(kNoticesPath, f.late ? timedOut() : f.script, 1);
        seam->calls.clear();
        open();
        // Set on each pass, so no case hands its own time-out to the next.
        DVHttpManager::getInstantane().requestTimeout = 120;
        EXPECT_EQ(notices->tableView->numberOfRowsInSection(0), 0);
        // The indicator is checked only when the seam recorded no call; otherwise it may still be
        // up, and the reset below clears it for the next pass.
        if (seam->calls.empty()) EXPECT_FALSE(hubShowing());
        EXPECT_FALSE(alertShown());
        KXLoadHubView::reset();
    }
}
