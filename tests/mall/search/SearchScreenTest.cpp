/*
 * Checks the search screen: its stored history, the hot words it loads on opening and the
 * suggestions it asks for while the user types. A hot word, a history entry, a suggestion or the
 * return key each lead to the results screen, and resultKey reads the keyword that arrived there.
 * The history store is shared between the screen and the tests, so records can be prepared before
 * opening and read back after a search. Replies are scripted before the opening or typing that
 * sends their request.
 */
#include "mall/home/KXMallSearchViewController.h"
#include "mall/search/KXMallSearchField.h"
#include "mall/search/KXMallSearchResultController.h"
#include "mall/search/KXSearchHistoryStore.h"
#include "mall/search/KXSearchHotCell.h"
#include "platform/ui/Button.h"
#include "sandbox/lib/Scripted.h"
#include "support/AppTestEnv.h"

// The search screen: hot words, history and suggestions against the sandbox.
class SearchScreenTest : public AppTestEnv {
protected:
    static constexpr const char* kSuggest = "/product/suggest.action";
    static constexpr const char* kHot = "/product/getHotKeywordList.action";
    std::shared_ptr<KXMallSearchViewController> screen;
    std::shared_ptr<KXSearchHistoryStore> store() { return KXSearchHistoryStore::sharedStore(); }

    void open() {
        // The search screen sits above the mall home in its tab.
        show(ui::ViewController::create());
        screen = KXMallSearchViewController::create();
        nav->pushViewController(screen, false);
        // The request count comes first because nothing is loading before the hot word request
        // goes out, and the wait could otherwise end at once. It counts from the last
        // clearRequests, so a test that opens the screen repeatedly must clear in between.
        untilSettled([&] { return requestCount(kHot) > 0 && (loadingDone() || centrallyDismissed()); });
    }
    // After -1 or 918 the app's own prompt hides the indicator.
    bool centrallyDismissed() {
        return std::find(seam->calls.begin(), seam->calls.end(), "dismiss") != seam->calls.end();
    }
    bool seen(const std::string& text) {
        auto v = driver().findByText(text);
        return v && driver().isVisible(*v) && driver().checkDrawnText(*v).empty();
    }
    void typeText(const std::string& text) { ASSERT_TRUE(driver().typeText(text)); }
    // The results screen on top, opened for this keyword.
    std::optional<std::string> resultKey() {
        // No value means that the results screen is not on top or that it has no key, so the waits
        // below can poll this while the push is still under way.
        auto r = top<KXMallSearchResultController>();
        return r ? r->searchKey : std::nullopt;
    }
    void backToSearch() {
        nav->popToViewController(screen.get(), false);
        driver().wait(0.5);
    }
};

TEST_F(SearchScreenTest, HistoryKeepsTenDistinctKeywordsNewestFirst) {
    // Eleven words for ten places: the first one falls out, which leaves 词11 at the front and 词2
    // at the back.
    for (int i = 1; i <= 11; ++i) store()->addSearchRecord("词" + std::to_string(i));
    auto list = store()->getHistoryRecords();
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list.front(), "词11");
    EXPECT_EQ(list.back(), "词2");
    // A word already listed moves to the front instead of being added, so the size stays 10 and
    // the word occurs once.
    list = store()->addSearchRecord(std::string("词5"));
    EXPECT_EQ(list.size(), 10u);
    EXPECT_EQ(list.front(), "词5");
    EXPECT_EQ(std::count(list.begin(), list.end(), "词5"), 1);
    // Case matters: "Ab" and "ab" are two entries.
    store()->addSearchRecord(std::string("ab"));
    // The new "Ab" takes the front and pushes "ab" to index 1. Had they counted as one entry, "ab"
    // would be gone.
    EXPECT_EQ(store()->addSearchRecord(std::string("Ab"))[1], "ab");
    store()->clearSearchRecords();
    // The order of these checks matters. Clearing removes the key altogether, and the read that
    // follows stores an empty array under it, so the absence has to be checked before anything
    // reads the history.
    EXPECT_FALSE(defaults().object(KXSearchHistoryStore::kKey));
    EXPECT_TRUE(store()->getHistoryRecords().empty());
    EXPECT_EQ(*defaults().object(KXSearchHistoryStore::kKey), fnd::Value::array());
    // A value that is no list reads as empty and is replaced by the next write.
    defaults().setObject(KXSearchHistoryStore::kKey, "broken");
    EXPECT_TRUE(store()->getHistoryRecords().empty());
    EXPECT_EQ(store()->addSearchRecord(std::string("手机")), std::vector<std::string>{"手机"});
}

TEST_F(SearchScreenTest, HotWordsHistoryAndSuggestionsEachSearchAndRecord) {
    // Recorded before the screen opens, so that the history section has an entry to show from the
    // start.
    store()->addSearchRecord(std::string("旧词"));
    open();
    EXPECT_TRUE(screen->searchField->isFirstResponder());
    EXPECT_FALSE(hubShowing());
    ASSERT_FALSE(screen->hotKeys.empty());
    const std::string hot = screen->hotKeys[0];
    EXPECT_TRUE(seen("热搜"));
    EXPECT_TRUE(seen(hot));
    EXPECT_TRUE(seen("历史搜索"));
    EXPECT_TRUE(seen("旧词"));
    EXPECT_TRUE(seen("清空历史记录"));

    // A hot word.
    ASSERT_TRUE(tapText(hot));
    untilSettled([&] { return resultKey().has_value(); });
    EXPECT_EQ(resultKey(), hot);
    EXPECT_EQ(store()->getHistoryRecords().front(), hot);
    backToSearch();
    EXPECT_TRUE(seen(hot));

    // A history entry.
    ASSERT_TRUE(tapText("旧词"));
    untilSettled([&] { return resultKey() == std::string("旧词"); });
    EXPECT_EQ(store()->getHistoryRecords().front(), "旧词");
    backToSearch();

    // A suggestion: typing shows the list, a tap searches the suggestion as it reads.
    screen->searchField->becomeFirstResponder();
    typeText("耳");
    // The list stays hidden until there are suggestions to show, so its appearing is the sign that
    // the reply has come.
    ASSERT_TRUE(untilSettled([&] { return !screen->suggestController->view()->isHidden(); }));
    EXPECT_EQ(sent(kSuggest, "keyword"), "耳");
    ASSERT_FALSE(screen->suggestController->suggests.empty());
    // Copied before the tap, because it is compared with the results screen's key and the history
    // afterwards.
    const std::string suggestion = *screen->suggestController->suggests[0]->display;
    EXPECT_TRUE(seen(suggestion));
    ASSERT_TRUE(tapText(suggestion));
    untilSettled([&] { return resultKey() == suggestion; });
    EXPECT_EQ(store()->getHistoryRecords().front(), suggestion);
    backToSearch();

    // Clearing leaves the title row alone.
    ASSERT_TRUE(tapText("清空历史记录"));
    driver().wait(0.5);
    EXPECT_TRUE(driver().findByText("历史搜索"));
    EXPECT_FALSE(seen("旧词"));
    EXPECT_FALSE(seen("清空历史记录"));
    // Section 1 is the history. Its one remaining row is the title, with the entries and the clear
    // button gone.
    EXPECT_EQ(screen->tableView->numberOfRowsInSection(1), 1);
}

TEST_F(SearchScreenTest, BlanksHideTheListAndSearchNothing) {
    open();
    typeText("  ");
    driver().wait(0.5);
    EXPECT_TRUE(screen->suggestController->view()->isHidden());
    // Blanks alone count as no text, so the server is not asked at all.
    EXPECT_EQ(requestCount(kSuggest), 0u);
    screen->textFieldShouldReturn(*screen->searchField);
    driver().wait(0.5);
    // The search screen is still on top, so return on blanks opened no results.
    EXPECT_EQ(top<KXMallSearchViewController>(), screen);
    // Return searches the trimmed text.
    typeText("蓝牙耳机 ");
    screen->textFieldShouldReturn(*screen->searchField);
    untilSettled([&] { return resultKey().has_value(); });
    EXPECT_EQ(resultKey(), "蓝牙耳机");
}

TEST_F(SearchScreenTest, AnOlderSuggestionReplyNeverReplacesTheNewerList) {
    open();
    // The first text's reply is slow; the second's comes first and must stay.
    server->script(kSuggest, sandbox::Scripted::delayed(std::chrono::milliseconds(400)), 1);
    typeText("耳");
    // The first request must be out before the second character is typed. Otherwise the delayed
    // reply, scripted for one request, could go to the newer text and the test would lose its
    // point.
    fnd::RunLoop::main().runUntil([&] { return requestCount(kSuggest) >= 1; }, 10);
    typeText("机");
    ASSERT_TRUE(untilSettled([&] { return !screen->suggestController->view()->isHidden(); }));
    auto newer = screen->suggestController->suggests;
    // Long enough for the slow reply to have come, had it not been dropped.
    fnd::RunLoop::main().runUntil([] { return false; }, 1.0);
    driver().wait(0.5);
    EXPECT_EQ(screen->suggestController->suggests, newer);
    // Ties the kept list to the second text: suggestions for 耳 alone need not contain 耳机.
    for (auto& item : newer) EXPECT_NE(item->display->find("耳机"), std::string::npos) << *item->display;
}

TEST_F(SearchScreenTest, FailuresLeaveNoHotWordsAndNoBusyState) {
    struct Case {
        const char* name;
        sandbox::Scripted failure;
    };
    std::vector<Case> cases = {
        {"http 500", sandbox::Scripted::http(500)},
        {"not json", sandbox::Scripted::raw("<html>busy</html>")},
        {"array", sandbox::Scripted::withJson(nlohmann::ordered_json::array())},
        {"status 0", sandbox::Scripted::reply("0", "系统繁忙")},
        {"-1", sandbox::Scripted::reply("-1", "您的账号在别处登录")},
        {"918", sandbox::Scripted::reply("918", "不是正式会员")},
        {"dropped", sandbox::Scripted::drop()},
        {"timed out", sandbox::Scripted::delayed(std::chrono::milliseconds(2000))},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The names in the table also pick the branch, so renaming a case changes what is checked
        // for it.
        const bool central = std::string(c.name) == "-1" || std::string(c.name) == "918";
        const bool late = std::string(c.name) == "timed out";
        if (late) {
            // The transport gives up on both before they answer.
            timedOut(kHot);
            timedOut(kSuggest);
        }
        seam->calls.clear();
        // Both are scripted before opening. The hot word failure is used at once, the other one
        // waits until the first character is typed.
        server->script(kHot, c.failure, 1);
        server->script(kSuggest, c.failure, 1);
        open();
        EXPECT_TRUE(screen->hotKeys.empty());
        if (central) {
            // The app's prompt hides the indicator itself.
            EXPECT_NE(std::find(seam->calls.begin(), seam->calls.end(), "dismiss"), seam->calls.end());
            // The hub is reset by hand after a central dismissal, so the check below and the later
            // waits start from a hidden indicator.
            KXLoadHubView::reset();
        }
        EXPECT_FALSE(hubShowing());
        typeText("耳");
        untilSettled([&] { return requestCount(kSuggest) > 0 && loadingDone(); });
        driver().wait(1);
        EXPECT_TRUE(screen->suggestController->view()->isHidden());
        // What was typed stays, and the next character asks again.
        EXPECT_EQ(screen->searchField->text(), "耳");
        // Has to come before the next character, whose request is expected to succeed.
        if (late) endTimeOuts();
        // The field now reads 耳机. The scripted failure covered one request, so this one is
        // answered normally and the list appears.
        typeText("机");
        ASSERT_TRUE(untilSettled([&] { return !screen->suggestController->view()->isHidden(); }));
        // Lets the next case's open wait for its own hot word request instead of finding this
        // one's.
        server->clearRequests();
        ui::AlertView::removeAll();
    }
}
