/*
 * Drives the paged employee list of a company account: first page, end of paging, opening an
 * employee's orders, and the view shown instead of an empty or failed list. open() signs in, shows
 * the list and waits for its first load; the tests then compare the list's paging fields with the
 * requests the server saw. pageNumber holds the page to ask for next, so it moves on after a page
 * with rows and stays at 1 when the first page brings none.
 */
#include "support/AppTestEnv.h"

#include "account/membership/KXEmployeesListViewController.h"
#include "kit/PlaceholderScreen.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "kit/loading/KXNullView.h"
#include "sandbox/lib/Scripted.h"

namespace {
constexpr const char* kEmployeesPath = "/mall/v2/api/users/my_employee_list";
}

class EmployeesTest : public AppTestEnv {
protected:
    std::shared_ptr<KXEmployeesListViewController> list;
    void open(const std::string& userId) {
        // Signing in comes first because the request carries the signed-in user's id.
        signIn(userId);
        list = KXEmployeesListViewController::create();
        show(list);
        ASSERT_TRUE(untilSettled([&] { return !list->isLoading; }));
    }
};

TEST_F(EmployeesTest, FirstPageListsTheEmployeesAndAnEmptyPageEndsPaging) {
    open("200501");
    EXPECT_EQ(list->title(), "员工列表");
    ASSERT_EQ(list->tableView->numberOfRowsInSection(0), 3);
    EXPECT_TRUE(driver().findByText("陈静"));
    EXPECT_EQ(sent(kEmployeesPath, "page"), "1");
    EXPECT_EQ(sent(kEmployeesPath, "pageSize"), "20");
    EXPECT_EQ(sent(kEmployeesPath, "user_id"), "200501");
    EXPECT_EQ(list->pageNumber, 2);

    // A drag asks for page 2, whose emptiness ends paging; drags after it ask for nothing.
    EXPECT_EQ(scrollToEnd(
                  *list->tableView, kEmployeesPath, [&] { return !list->isLoading && loadingDone(); },
                  [&] { return !list->hasMore; }),
              1u);
    EXPECT_EQ(sent(kEmployeesPath, "page"), "2");
    EXPECT_EQ(list->tableView->numberOfRowsInSection(0), 3);
    EXPECT_FALSE(list->tableView->isHidden());

    // The orders screen belongs to a feature above this one: the list opens it by name.
    fnd::Value opened;
    ScreenRegistry::shared().add(screens::kEmployeesOrder, [&opened](const fnd::Value& params) {
        opened = params;
        return std::make_shared<PlaceholderScreen>("员工订单");
    });
    ASSERT_TRUE(tapText("刘洋"));
    driver().wait(1);
    EXPECT_TRUE(driver().findByTestId("employeeOrders.200512"));
    EXPECT_EQ(opened.value("user_id", ""), "200512");
    EXPECT_EQ(opened.value("real_name", ""), "刘洋");
}

TEST_F(EmployeesTest, EmptyOrFailedFirstPageShowsTheEmptyState) {
    struct Case {
        std::optional<sandbox::Scripted> script;
        const char* text;
        bool touchable;
    };
    // An account without employees gets the server's message, an empty page the list's own text,
    // and a dropped connection a text that can be tapped to retry.
    const Case cases[] = {
        {std::nullopt, "您不是企业账户", false},  // the server's message for a personal account
        {sandbox::Scripted::withJson({{"status", 200}, {"data", sandbox::Json::array()}}), "暂无数据，敬请期待", false},
        {sandbox::Scripted::drop(), "由于网络原因加载失败，请点击重新加载", true},
    };
    signIn("100862");
    for (const auto& c : cases) {
        server->clearScripts();
        if (c.script) server->script(kEmployeesPath, *c.script);
        // A new list for each case, so no row, page number or empty view carries over.
        list = KXEmployeesListViewController::create();
        show(list);
        ASSERT_TRUE(untilSettled([&] { return !list->isLoading; })) << c.text;
        ASSERT_TRUE(list->nullView) << c.text;
        EXPECT_EQ(list->nullView->descInfo(), c.text);
        EXPECT_EQ(list->nullView->needTouch(), c.touchable);
        EXPECT_TRUE(list->tableView->isHidden());
        EXPECT_EQ(list->pageNumber, 1);
    }
    // Touching the network failure asks for page 1 again.
    server->clearScripts();
    // The list is still the one from the last case, the dropped connection. Its earlier request is
    // already counted, so the wait needs a higher count to know that the tap sent another.
    size_t asked = requestCount(kEmployeesPath);
    ASSERT_TRUE(driver().tap(*list->nullView));
    ASSERT_TRUE(untilSettled([&] { return requestCount(kEmployeesPath) > asked && !list->isLoading; }));
    EXPECT_EQ(sent(kEmployeesPath, "page"), "1");
}
