/*
 * Drives a pager of three pages in a running app and checks which page is drawn, which index the
 * pager holds and which hooks it calls. The fixture shows the pager first, then gives it a page
 * area and its pages, and waits for them to settle. The tests then swipe, set the index or replace
 * the list. A recording subclass writes the hook calls as strings into one ordered list, which the
 * tests search, count or clear around an action.
 */
#include "kit/RKBasePageViewController.h"
#include "platform/ui/Label.h"
#include "support/AppTestEnv.h"

namespace {

// Records the hooks the base calls.
class RecordingPager : public RKBasePageViewController {
public:
    std::vector<std::string> calls;
    void contentControllerAtIndexDidLoad(int i) override { calls.push_back("load " + std::to_string(i)); }
    void contentControllerAtIndexWillAppear(int i) override { calls.push_back("appear " + std::to_string(i)); }
    void contentControllerAtIndexWillDisappear(int i) override { calls.push_back("disappear " + std::to_string(i)); }
    void didShowControllerAtIndex(int i) override { calls.push_back("shown " + std::to_string(i)); }
};

// A page naming itself; its view loads only when the pager shows it.
class LabelPage : public RKPageContentViewController {
public:
    explicit LabelPage(std::string t) : text(std::move(t)) {}
    std::string text;
    void viewDidLoad() override {
        RKPageContentViewController::viewDidLoad();
        auto label = ui::Label::create(gfx::Rect{20, 100, 200, 30});
        label->setText(text);
        view()->addSubview(label);
        view()->setBackgroundColor(gfx::Color::white());
    }
};

std::shared_ptr<RKPageContentViewController> page(const std::string& text) { return std::make_shared<LabelPage>(text); }

}  // namespace

class RKBasePageViewControllerTest : public AppTestEnv {
protected:
    std::shared_ptr<RecordingPager> pager;
    std::vector<std::shared_ptr<RKPageContentViewController>> pages;
    void SetUp() override {
        AppTestEnv::SetUp();
        pager = std::make_shared<RecordingPager>();
        show(pager);
        // The pages get the area below a strip 50 points high, so the height shrinks by the same
        // 50 that the origin moves down.
        pager->setPageContent({0, 50, pager->view()->bounds().width(), pager->view()->bounds().height() - 50});
        pages = {page("第一页"), page("第二页"), page("第三页")};
        pager->setContentControllers(pages);
        driver().wait(0.5);
    }
    // Finding the label is not enough, as a page off screen may still be in the tree. It must also
    // be visible, and the drawn-text check must return an empty string, meaning no complaint.
    bool seen(const std::string& text) {
        auto v = driver().findByText(text);
        return v && driver().isVisible(*v) && driver().checkDrawnText(*v).empty();
    }
    void swipeLeft(double distance) {
        driver().drag({300, 300}, {300 - distance, 300}, 0.3, 12);
        // The wait lets the page turn finish, so callers can check the page and index straight
        // away.
        driver().wait(1);
    }
};

TEST_F(RKBasePageViewControllerTest, SwipesTurnPagesAndReportCompletedOnes) {
    EXPECT_TRUE(seen("第一页"));
    EXPECT_EQ(pager->currentIdx, 0);
    swipeLeft(250);
    EXPECT_TRUE(seen("第二页"));
    EXPECT_EQ(pager->currentIdx, 1);
    swipeLeft(250);
    EXPECT_TRUE(seen("第三页"));
    EXPECT_EQ(pager->currentIdx, 2);
    EXPECT_EQ(pager->calls.back(), "shown 2");
    // Past the last page nothing turns, and nothing is reported.
    auto before = std::count(pager->calls.begin(), pager->calls.end(), "shown 2");
    swipeLeft(250);
    EXPECT_TRUE(seen("第三页"));
    // The last entry was "shown 2" before this swipe too, so only an unchanged count proves that
    // no second report came.
    EXPECT_EQ(std::count(pager->calls.begin(), pager->calls.end(), "shown 2"), before);
    // A short drag let go springs back: no page turned, nothing reported.
    pager->calls.clear();
    driver().drag({150, 300}, {200, 300}, 1.0, 12);
    driver().wait(1);
    EXPECT_TRUE(seen("第三页"));
    EXPECT_EQ(pager->currentIdx, 2);
    // The drag went right, towards the page before, so "shown 1" is the report a completed turn
    // would have left.
    EXPECT_TRUE(std::find(pager->calls.begin(), pager->calls.end(), "shown 1") == pager->calls.end());
}

TEST_F(RKBasePageViewControllerTest, SelectingAnIndexShowsItsPageWithoutTheSwipeHook) {
    EXPECT_NE(std::find(pager->calls.begin(), pager->calls.end(), "load 0"), pager->calls.end());
    pager->calls.clear();
    pager->setCurrentIdx(2);
    driver().wait(1);
    EXPECT_TRUE(seen("第三页"));
    EXPECT_EQ(pager->currentIdx, 2);
    // A search limited to position 0 is a prefix test: "shown 2" would give 0 and fail, while
    // "load 2" gives npos and passes.
    for (auto& c : pager->calls) EXPECT_NE(c.rfind("shown", 0), 0u) << c;
    // The current index, a negative one or one past the end change nothing.
    for (int idx : {2, -1, 3}) {
        pager->setCurrentIdx(idx);
        driver().wait(1);
        EXPECT_TRUE(seen("第三页"));
        EXPECT_EQ(pager->currentIdx, 2);
    }
    pager->setCurrentIdx(0);
    driver().wait(1);
    EXPECT_TRUE(seen("第一页"));
}

TEST_F(RKBasePageViewControllerTest, AnEmptyListShowsABlankPageAndKeepsItsOwnBlocks) {
    bool own = false;
    auto mine = page("自己的");
    // Set before the pager receives the page, so the test fails if the pager replaces a page's own
    // block when taking it in.
    mine->viewDidLoadCallback = [&own] { own = true; };
    pager->setContentControllers({});
    driver().wait(0.5);
    EXPECT_FALSE(seen("第一页"));
    pager->setContentControllers({mine});
    driver().wait(0.5);
    EXPECT_TRUE(seen("自己的"));
    EXPECT_TRUE(own);
}
