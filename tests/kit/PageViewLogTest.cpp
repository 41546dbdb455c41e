#include <string>
#include <vector>

#include "kit/KXCustomTitleViewController.h"
#include "platform/services/ServiceLog.h"
#include "support/AppTestEnv.h"

namespace {
// The page-view entries of the analytics stand-in, in order.
std::vector<std::string> pageViews() {
    std::vector<std::string> views;
    for (const auto& e : sdk::ServiceLog::entries())
        if (e.rfind("analytics.begin ", 0) == 0 || e.rfind("analytics.end ", 0) == 0) views.push_back(e);
    return views;
}
}  // namespace

// A screen with a page name has its views logged from the moment it shows until another covers it;
// one without logs none.
TEST_F(AppTestEnv, AScreensPageNameIsLoggedWhileItShows) {
    sdk::ServiceLog::clear();
    auto named = KXCustomTitleViewController::create();
    named->pageName = "PageProbe";
    show(named);
    driver().wait(0.5);
    EXPECT_EQ(pageViews(), std::vector<std::string>{"analytics.begin PageProbe"});

    nav->pushViewController(KXCustomTitleViewController::create(), false);  // no page name
    driver().wait(0.5);
    nav->popViewController(false);
    driver().wait(0.5);
    EXPECT_EQ(pageViews(), (std::vector<std::string>{"analytics.begin PageProbe", "analytics.end PageProbe",
                                                     "analytics.begin PageProbe"}));
}
