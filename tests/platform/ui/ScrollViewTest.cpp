/*
 * Drives scroll views with simulated fingers and a simulated clock, then checks where the content
 * rests and what the delegate was told. It covers dragging, flinging, zooming, paging, animated
 * offsets and status bar taps, and the refresh header and footer that hang on a scroll view. A
 * gesture ends when the finger lifts but the content may go on moving, so tests read the offset at
 * once for the state in between and wait before they check where it settled.
 */
#include <gtest/gtest.h>
#include <functional>

#include "platform/testing/App.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ScrollView.h"

namespace ui {

namespace {
class Events : public ScrollViewDelegate {
public:
    std::vector<std::string> seen;
    // Repeats in a row are folded into one entry, because a drag reports scrolling many times. A
    // run of scroll, scroll, scroll, willEndDrag is kept as "scroll", "willEndDrag", so the
    // expected lists do not depend on the number of steps.
    void note(const std::string& s) {
        if (seen.empty() || seen.back() != s) seen.push_back(s);
    }
    void scrollViewDidScroll(ScrollView&) override { note("scroll"); }
    void scrollViewWillBeginDragging(ScrollView&) override { note("beginDrag"); }
    void scrollViewWillEndDragging(ScrollView&, gfx::Point, gfx::Point&) override { note("willEndDrag"); }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
        note(decelerate ? "endDrag+decelerate" : "endDrag");
    }
    void scrollViewDidEndDecelerating(ScrollView&) override { note("endDecelerating"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { note("endAnimation"); }
};

// The view is 320 by 400 throughout, so content 2000 high leaves 1600 points to scroll.
std::shared_ptr<ScrollView> makeScroll(testing::App& app, gfx::Size content) {
    auto s = ScrollView::create(gfx::Rect{0, 0, 320, 400});
    s->setContentSize(content);
    app.window().addSubview(s);
    return s;
}
}  // namespace

TEST(ScrollView, DragFlingAndSettleWithinTheEdges) {
    testing::App app;
    auto s = makeScroll(app, {320, 2000});
    auto events = std::make_shared<Events>();
    s->setDelegate(events);
    auto& d = app.driver();

    // The finger moves up by 200, so the content offset grows by 200. The drag ends without enough
    // speed to coast, hence "endDrag" and not "endDrag+decelerate".
    d.drag({160, 300}, {160, 100});
    EXPECT_NEAR(s->contentOffset().y, 200, 1);
    EXPECT_EQ(events->seen, (std::vector<std::string>{"beginDrag", "scroll", "willEndDrag", "endDrag"}));

    events->seen.clear();
    d.swipe({160, 350}, {160, 50});
    EXPECT_TRUE(s->isDecelerating());
    // Read right after the finger lifts, to compare with the offset once the content has come to
    // rest.
    double during = s->contentOffset().y;
    d.wait(3);
    EXPECT_FALSE(s->isDecelerating());
    EXPECT_GT(s->contentOffset().y, during) << "it kept moving after the finger left";
    EXPECT_LE(s->contentOffset().y, s->maximumContentOffset().y);
    EXPECT_EQ(events->seen.back(), "endDecelerating");

    // Dragged beyond the top it springs back.
    s->setContentOffset({0, 50});
    // The finger moves down 290 points from offset 50, which would give -240 if the content simply
    // followed. The check asks for less than -50, which leaves room for the resistance past the
    // edge.
    d.drag({160, 100}, {160, 390}, 0.3, 5);
    EXPECT_LT(s->contentOffset().y, -50) << "rubber band";
    d.wait(2);
    EXPECT_EQ(s->contentOffset().y, 0);
}

// A zoom view of 320 by 200 in a 320 by 400 scroll view: centred while smaller, dragged about once
// scaled past the scroll view, and back in the middle at its smallest.
TEST(ScrollView, AZoomViewScalesAboutAPointAndIsDraggedOnlyWhileLarger) {
    testing::App app;
    auto s = makeScroll(app, {320, 400});
    auto picture = View::create(gfx::Rect{0, 0, 320, 200});
    s->addSubview(picture);
    s->minimumZoomScale = 1;
    s->maximumZoomScale = 4;
    s->setZoomView(picture);
    // The picture is 200 high in a view of 400, so centring leaves (400 - 200) / 2 = 100 points
    // above it.
    EXPECT_EQ(picture->frame(), (gfx::Rect{0, 100, 320, 200}));
    EXPECT_EQ(s->contentOffset(), (gfx::Point{0, 0}));
    app.driver().drag({160, 300}, {60, 300});
    EXPECT_EQ(s->contentOffset(), (gfx::Point{0, 0})) << "nothing to drag at scale 1";

    // Twice about the picture's right quarter: that point comes to the middle as far as the edge allows.
    s->setZoomScale(2, gfx::Point{240, 100});
    EXPECT_TRUE(s->isZoomed());
    EXPECT_EQ(picture->frame(), (gfx::Rect{0, 0, 640, 400}));
    // At scale 2 the chosen point lies at x 480. Bringing it to the middle takes 480 - 160 = 320,
    // which is also the furthest the 640-point picture can scroll. Its height of 400 now fills the
    // view, so y stays 0.
    EXPECT_EQ(s->contentOffset(), (gfx::Point{320, 0}));
    // The finger moves right by 200, so the offset falls from 320 to about 120.
    app.driver().drag({60, 200}, {260, 200});
    EXPECT_NEAR(s->contentOffset().x, 120, 1);
    // Past the largest scale it stops there.
    s->setZoomScale(10);
    EXPECT_DOUBLE_EQ(s->zoomScale(), 4);
    s->setZoomScale(1);
    EXPECT_FALSE(s->isZoomed());
    EXPECT_EQ(picture->frame(), (gfx::Rect{0, 100, 320, 200}));
    EXPECT_EQ(s->contentOffset(), (gfx::Point{0, 0}));
}

TEST(ScrollView, PagingSettlesOnAPageAndAnimatedOffsetsReportTheirEnd) {
    testing::App app;
    auto s = makeScroll(app, {320 * 4, 400});
    s->pagingEnabled = true;
    auto events = std::make_shared<Events>();
    s->setDelegate(events);
    // The finger travels 200 points, more than half of a 320-point page, so the content settles on
    // the next page.
    app.driver().drag({260, 200}, {60, 200}, 0.3, 5);
    app.wait(1);
    EXPECT_EQ(s->contentOffset().x, 320) << "past half a page";
    // From 320 this reaches about 370, less than half a page on, so the content goes back to 320.
    app.driver().drag({250, 200}, {200, 200}, 0.3, 5);
    app.wait(1);
    EXPECT_EQ(s->contentOffset().x, 320) << "a short drag stays";
    // The distance is again 50 points, as in the drag that stayed, so it is the speed that turns
    // the page.
    app.driver().swipe({200, 200}, {150, 200});
    app.wait(1);
    EXPECT_EQ(s->contentOffset().x, 640) << "a quick flick turns the page";

    events->seen.clear();
    s->setContentOffsetAnimated({0, 0}, true);
    // Checked part way, to show that the offset moves over time and does not jump to 0.
    app.wait(0.15);
    EXPECT_GT(s->contentOffset().x, 0);
    app.wait(0.3);
    EXPECT_EQ(s->contentOffset().x, 0);
    EXPECT_EQ(events->seen.back(), "endAnimation");
}

namespace {
// A carousel of three pages that moves back to the middle page whenever one at an edge shows.
class Recentring : public ScrollViewDelegate {
public:
    int turned = 0;
    // Both kinds of ending are counted together, so a movement that reported its end twice would
    // show.
    int ends = 0;
    void scrollViewDidScroll(ScrollView& s) override {
        double x = s.contentOffset().x;
        // The three pages lie at 0, 320 and 640. Reaching either end counts a turn, +1 on the
        // right and -1 on the left, and returns to 320. That offset meets neither condition, so a
        // further call caused by the move does nothing.
        if (x >= 640 || x <= 0) {
            turned += x >= 640 ? 1 : -1;
            s.setContentOffset({320, 0});
        }
    }
    void scrollViewDidEndDecelerating(ScrollView&) override { ++ends; }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { ++ends; }
};
}  // namespace

// A delegate that moves the content while it settles ends the settling there: the page turns once.
TEST(ScrollView, ContentMovedByTheDelegateEndsTheSettling) {
    testing::App app;
    auto s = makeScroll(app, {320 * 3, 400});
    s->pagingEnabled = true;
    s->setContentOffset({320, 0});
    auto carousel = std::make_shared<Recentring>();
    s->setDelegate(carousel);
    for (int drag = 1; drag <= 3; ++drag) {
        SCOPED_TRACE(drag);
        // The finger moves left by 260, so the content goes from 320 to about 580 and settles
        // towards 640, where the delegate moves it back.
        app.driver().drag({290, 200}, {30, 200});
        app.wait(1);
        // One turn for each drag: if the old settling went on after the delegate's move, it could
        // reach the edge again and count twice.
        EXPECT_EQ(carousel->turned, drag);
        EXPECT_EQ(s->contentOffset().x, 320);
        EXPECT_FALSE(s->isDecelerating());
        EXPECT_EQ(carousel->ends, drag);
    }
    // An animation started from code must end in the same way: one more turn, one more ending, and
    // the middle page again.
    s->setContentOffsetAnimated({640, 0}, true);
    app.wait(1);
    EXPECT_EQ(carousel->turned, 4);
    EXPECT_EQ(s->contentOffset().x, 320);
    EXPECT_EQ(carousel->ends, 4);
}

namespace {
// Answers the status bar's question as told and notes what it was told.
class StatusBarListener : public ScrollViewDelegate {
public:
    bool allow = true;
    int asked = 0, reachedTop = 0, animationEnds = 0;
    bool scrollViewShouldScrollToTop(ScrollView&) override {
        ++asked;
        return allow;
    }
    void scrollViewDidScrollToTop(ScrollView&) override { ++reachedTop; }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { ++animationEnds; }
};
}  // namespace

TEST(ScrollView, AStatusBarTapScrollsTheOneScrollViewThatScrollsToTop) {
    // Two flags describe the second scroll view because a hidden one must not count as a rival:
    // the tap then works as if the first were alone.
    struct Case {
        const char* name;
        bool allow;
        bool secondShown;  // another scroll view that scrolls to top is on screen
        bool secondHidden;
        bool scrolls;
    };
    for (Case c :
         {Case{"alone", true, false, false, true}, Case{"refused", false, false, false, false},
          Case{"two would scroll", true, true, false, false}, Case{"the other is hidden", true, true, true, true}}) {
        SCOPED_TRACE(c.name);
        testing::App app;
        auto s = makeScroll(app, {320, 2000});
        // With 30 points of inset above the content, the top position is offset -30, not 0.
        s->setContentInset({30, 0, 0, 0});
        auto listener = std::make_shared<StatusBarListener>();
        listener->allow = c.allow;
        s->setDelegate(listener);
        if (c.secondShown) {
            auto other = ScrollView::create(gfx::Rect{0, 420, 320, 100});
            other->setContentSize({320, 500});
            other->setHidden(c.secondHidden);
            app.window().addSubview(other);
        }
        s->setContentOffset({0, 900});
        auto& d = app.driver();
        d.tapAt({160, 10});
        ASSERT_TRUE(d.waitIdle());
        // With two visible candidates neither is chosen, so the delegate is not even asked. When
        // it is asked and refuses, the offset stays at 900.
        EXPECT_EQ(listener->asked, c.secondShown && !c.secondHidden ? 0 : 1);
        EXPECT_EQ(s->contentOffset().y, c.scrolls ? -30 : 900) << "to the top of the inset content";
        EXPECT_EQ(listener->reachedTop, c.scrolls ? 1 : 0);
        // Arrival is reported through scrollViewDidScrollToTop alone, without the usual end of an
        // animation.
        EXPECT_EQ(listener->animationEnds, 0);
    }
}

TEST(ScrollView, TheStatusBarKeepsItsTouchesFromTheViewsUnderIt) {
    testing::App app;
    auto button = Button::create(gfx::Rect{0, 0, 320, 44});
    int taps = 0;
    button->addAction(ControlEvent::TouchUpInside, [&](Control&) { ++taps; });
    app.window().addSubview(button);
    auto& d = app.driver();
    // The point is inside the button's frame, which is 44 high from the top of the window, but the
    // status bar lies over it there.
    d.tapAt({160, 10});
    EXPECT_EQ(taps, 0) << "under the status bar";
    EXPECT_TRUE(d.tap(*button)) << "a tap on the button lands on its part below the status bar";
    EXPECT_EQ(taps, 1);
    Application::shared().statusBarHidden = true;
    // The same point as before now reaches the button, so the count goes from 1 to 2.
    d.tapAt({160, 10});
    EXPECT_EQ(taps, 2) << "no status bar, no cover";
}

TEST(RefreshControls, PullToRefreshAndLoadMoreStates) {
    testing::App app;
    auto s = makeScroll(app, {320, 1000});
    int refreshes = 0, loads = 0;
    auto header = RefreshHeader::attachTo(s, [&] { ++refreshes; });
    auto footer = RefreshFooter::attachTo(s, [&] { ++loads; });
    header->setTitleForState("松手刷新", RefreshState::Pulling);

    // The finger is moved by hand in 13 steps, from 50 down to 300, so that the header can be
    // examined before it lifts.
    auto t = app.driver().touchDown({160, 50});
    for (int y = 60; y <= 300; y += 20) {
        app.wait(0.02);
        app.driver().touchMove(t, {160, static_cast<double>(y)});
    }
    // Pulled far enough, the header changes its state and title, but refreshing does not begin
    // until the finger is released.
    EXPECT_EQ(header->state(), RefreshState::Pulling);
    EXPECT_EQ(header->titleLabel()->text(), "松手刷新");
    // The finger rests before it lifts, so the release does not add a fling.
    app.wait(0.2);
    app.driver().touchUp(t);
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(header->isRefreshing());
    app.wait(1);
    // While refreshing, the content settles one header height below its usual place and stays
    // there until endRefreshing.
    EXPECT_EQ(s->contentOffset().y, -RefreshHeader::kHeight) << "held open while refreshing";
    header->endRefreshing();
    app.wait(1);
    EXPECT_EQ(s->contentOffset().y, 0);

    // Reaching the end is enough to start loading, even when the offset is set from code and no
    // finger is involved.
    s->setContentOffset({0, s->maximumContentOffset().y});
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(footer->state(), RefreshState::Refreshing);
    footer->endRefreshingWithNoMoreData();
    // Leaving the end and coming back would be a fresh reason to load; after the footer has been
    // told there is no more data, the count must stay at 1.
    s->setContentOffset({0, 0});
    s->setContentOffset({0, s->maximumContentOffset().y});
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(footer->titleLabel()->text(), "已经全部加载完毕");
}

// A list ends its paging either way; slow drags at its end then ask for nothing, even when each
// answer lays the list out again, and a list that shows its footer again pages on.
TEST(ScrollView, AnEndedFooterLoadsNothingWhenDraggedAtTheEnd) {
    // Each case pairs a way to end the paging with the call that undoes it, so the same steps test
    // both.
    struct Case {
        const char* name;
        std::function<void(RefreshFooter&)> end;
        std::function<void(RefreshFooter&)> again;
    };
    const Case cases[] = {
        {"hidden", [](RefreshFooter& f) { f.setHidden(true); }, [](RefreshFooter& f) { f.setHidden(false); }},
        {"no more data", [](RefreshFooter& f) { f.endRefreshingWithNoMoreData(); },
         [](RefreshFooter& f) { f.resetNoMoreData(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::App app;
        auto s = makeScroll(app, {320, 1000});
        int loads = 0;
        // Declared ahead of attachTo because the callback uses the footer itself. It is captured
        // by reference and has been assigned by the time scrolling fires the callback.
        std::shared_ptr<RefreshFooter> footer;
        // An empty page answered at once: the list ends while the finger still drags at its end.
        footer = RefreshFooter::attachTo(s, [&] {
            ++loads;
            footer->endRefreshing();
            c.end(*footer);
        });
        // The content is 1000 high in a view of 400, so scrolling by 300 at a time gets to the end
        // early, and the later rounds drag at it again.
        for (int i = 0; i < 4; ++i) app.driver().scroll(*s, 0, 300);
        EXPECT_EQ(loads, 1);
        // Tapping where the footer stands asks for nothing either.
        app.driver().tapAt({160, 380});
        EXPECT_EQ(loads, 1);
        c.again(*footer);
        // The new handler counts but does not end the paging, so it replaces the one that would
        // hide or finish the footer again.
        footer->onLoadMore = [&] { ++loads; };
        // Scrolling away first makes the next scroll a new arrival at the end, which must load
        // exactly once more.
        app.driver().scroll(*s, 0, -100);
        app.driver().scroll(*s, 0, 300);
        EXPECT_EQ(loads, 2);
    }
}

}  // namespace ui
