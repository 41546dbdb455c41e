#include "kit/KXAdsScrollView.h"
#include "platform/ui/ImageView.h"
#include "support/AppTestEnv.h"

namespace {
struct Ads : KXAdsScrollViewDataSource, KXAdsScrollViewDelegate {
    std::vector<std::string> list;
    std::vector<int64_t> clicks;
    std::vector<std::string> adsContents() override { return list; }
    void didClickAdsIndex(int64_t i) override { clicks.push_back(i); }
};

std::vector<std::string> shown(const KXAdsScrollView& v) {
    std::vector<std::string> out;
    for (auto& iv : v.curViews) out.push_back(KXAdsScrollView::addressOf(*iv));
    return out;
}
}  // namespace

TEST_F(AppTestEnv, BannerKeepsThreePagesAndLoops) {
    auto banner = KXAdsScrollView::create({0, 64, 320, 160});
    app->window().addSubview(banner);
    auto ads = std::make_shared<Ads>();
    std::string base = server->baseUrl() + "/img/";
    ads->list = {base + "A", base + "B", base + "C"};
    banner->delegate = ads;
    banner->setDataSource(ads);
    EXPECT_EQ(shown(*banner), (std::vector<std::string>{base + "C", base + "A", base + "B"}));
    EXPECT_DOUBLE_EQ(banner->scorllView->contentOffset().x, 320);
    banner->scorllView->setContentOffset({640, 0});  // one page left
    EXPECT_EQ(shown(*banner), (std::vector<std::string>{base + "A", base + "B", base + "C"}));
    banner->scorllView->setContentOffset({640, 0});
    banner->scorllView->setContentOffset({640, 0});  // after C comes A
    EXPECT_EQ(banner->curPage, 0);
    banner->scorllView->setContentOffset({0, 0});  // back to C
    EXPECT_EQ(banner->pageControl->currentPage(), 2);
    banner->didTapView();  // what the banner's tap recognizer calls
    EXPECT_EQ(ads->clicks, std::vector<int64_t>{2});
    // One picture: no page control, no paging, auto-scroll does nothing.
    ads->list = {base + "A"};
    banner->reloadData();
    EXPECT_TRUE(banner->pageControl->isHidden());
    EXPECT_EQ(banner->curViews.size(), 1u);
    banner->setAutoScroll(true);
    driver().wait(7);
    EXPECT_DOUBLE_EQ(banner->scorllView->contentOffset().x, 0);
    banner->cleanTimer();
    ads->list.clear();
    banner->reloadData();
    EXPECT_TRUE(banner->scorllView->subviews().empty() || banner->curViews.empty());
    banner->removeFromSuperview();
}

// Made for the small screen and laid out on a wider one (its cell is sized after it was made): the
// pages are as wide as the banner, the current one where the banner shows, and a page turn lands on
// the next page whole.
TEST_F(AppTestEnv, BannerWidenedAfterItsPicturesCamePagesByItsNewWidth) {
    auto banner = KXAdsScrollView::create({0, 64, 320, 160});
    app->window().addSubview(banner);
    auto ads = std::make_shared<Ads>();
    std::string base = server->baseUrl() + "/img/";
    ads->list = {base + "A", base + "B", base + "C"};
    banner->setDataSource(ads);
    banner->setFrame({0, 64, 375, 188});
    EXPECT_DOUBLE_EQ(banner->scorllView->contentSize().width, 1125);
    EXPECT_DOUBLE_EQ(banner->scorllView->contentOffset().x, 375);
    for (size_t k = 0; k < banner->curViews.size(); ++k) {
        EXPECT_DOUBLE_EQ(banner->curViews[k]->frame().x(), 375.0 * static_cast<double>(k)) << k;
        EXPECT_DOUBLE_EQ(banner->curViews[k]->frame().width(), 375) << k;
    }
    banner->scorllView->setContentOffset({750, 0});  // one page left
    EXPECT_EQ(shown(*banner), (std::vector<std::string>{base + "A", base + "B", base + "C"}));
    EXPECT_DOUBLE_EQ(banner->scorllView->contentOffset().x, 375);
    EXPECT_DOUBLE_EQ(banner->pageControl->frame().midX(), 187.5);
    banner->removeFromSuperview();
}

TEST_F(AppTestEnv, BannerStretchesWithAPullAndFollowsItsDots) {
    auto banner = KXAdsScrollView::create({0, -320, 320, 320});
    app->window().addSubview(banner);
    auto ads = std::make_shared<Ads>();
    std::string base = server->baseUrl() + "/img/";
    ads->list = {base + "A", base + "B", base + "C"};
    banner->setDataSource(ads);

    // A pull of 80 points: the header grows upward, the current picture stays at the top of the
    // scroll view and takes the whole height.
    banner->setFrame({0, -400, 320, 400});
    EXPECT_EQ(banner->scorllView->frame(), gfx::Rect(0, 0, 320, 400));
    EXPECT_EQ(banner->curViews[1]->frame(), gfx::Rect(320, 0, 320, 400));
    EXPECT_DOUBLE_EQ(banner->pageControl->frame().y(), 400 - 16);
    banner->setScrollOffsetY(-80);
    EXPECT_EQ(banner->scorllView->frame(), gfx::Rect(0, -80, 320, 80));
    EXPECT_DOUBLE_EQ(banner->scrollOffsetY, -80);

    // Tapping the dots right of the current one moves one page.
    banner->setFrame({0, 64, 320, 160});
    banner->setScrollOffsetY(0);
    banner->scorllView->setFrame(banner->bounds());
    auto dots = banner->pageControl;
    auto f = dots->frame();
    driver().tapAt(banner->convertPointTo({f.maxX() - 5, f.midY()}, nullptr));
    driver().wait(0.1);
    // The pictures slide over, not jump.
    EXPECT_GT(banner->scorllView->contentOffset().x, 320);
    EXPECT_LT(banner->scorllView->contentOffset().x, 640);
    driver().wait(1);
    EXPECT_EQ(banner->curPage, 1);
    EXPECT_EQ(shown(*banner)[1], base + "B");
    banner->removeFromSuperview();
}

TEST_F(AppTestEnv, TheBannersTimerTurnsOnePageButNotUnderAFinger) {
    auto banner = KXAdsScrollView::create({0, 64, 320, 160});
    app->window().addSubview(banner);
    auto ads = std::make_shared<Ads>();
    std::string base = server->baseUrl() + "/img/";
    ads->list = {base + "A", base + "B", base + "C"};
    banner->setDataSource(ads);
    banner->setAutoScroll(true);
    driver().wait(6.4);
    EXPECT_EQ(banner->curPage, 0) << "not before its time";
    driver().wait(1);
    EXPECT_EQ(banner->curPage, 1);
    EXPECT_EQ(shown(*banner), (std::vector<std::string>{base + "A", base + "B", base + "C"}));
    EXPECT_DOUBLE_EQ(banner->scorllView->contentOffset().x, 320);
    EXPECT_EQ(banner->pageControl->currentPage(), 1);
    // A finger on the banner through the next tick: the page stays under it.
    auto touch = driver().touchDown({200, 144});
    driver().touchMove(touch, {190, 144});
    driver().touchMove(touch, {180, 144});
    ASSERT_TRUE(banner->scorllView->isDragging());
    const double held = banner->scorllView->contentOffset().x;
    driver().wait(6.5);
    EXPECT_DOUBLE_EQ(banner->scorllView->contentOffset().x, held);
    EXPECT_EQ(banner->curPage, 1);
    driver().touchCancel(touch);
    banner->cleanTimer();
    banner->removeFromSuperview();
}

TEST_F(AppTestEnv, BannerWithTheLineShowsThePageOnIt) {
    auto banner = KXAdsScrollView::create({0, 64, 320, 160}, true);
    app->window().addSubview(banner);
    EXPECT_FALSE(banner->pageControl);
    auto line = banner->linePageControl;
    ASSERT_TRUE(line);
    EXPECT_EQ(line->frame(), gfx::Rect(0, 156, 320, 4));
    EXPECT_EQ(line->backgroundColor(), gfx::Color::rgb255(255, 0, 0));
    auto ads = std::make_shared<Ads>();
    std::string base = server->baseUrl() + "/img/";
    ads->list = {base + "A", base + "B", base + "C", base + "D"};
    banner->delegate = ads;
    banner->setDataSource(ads);
    EXPECT_EQ(line->page, 4);
    banner->scorllView->setContentOffset({640, 0});
    banner->scorllView->setContentOffset({640, 0});
    EXPECT_EQ(line->currentPage, 2);
    line->layoutIfNeeded();
    EXPECT_EQ(line->silderView->frame(), gfx::Rect(160, 0, 80, 4));
    banner->didTapView();
    EXPECT_EQ(ads->clicks, std::vector<int64_t>{2});
    banner->removeFromSuperview();
}

TEST_F(AppTestEnv, TheBannersTapOpensThePageShownAndItsTimerWaitsForTheFinger) {
    auto banner = KXAdsScrollView::create({0, 64, 320, 160});
    app->window().addSubview(banner);
    auto ads = std::make_shared<Ads>();
    std::string base = server->baseUrl() + "/img/";
    ads->list = {base + "A", base + "B", base + "C"};
    banner->delegate = ads;
    banner->setDataSource(ads);
    banner->setAutoScroll(true);

    // A swipe just before the tick: the banner stays on the page swiped to, and a tap opens it.
    driver().wait(6.2);
    driver().swipe({280, 144}, {60, 144});
    ASSERT_TRUE(driver().waitUntil([&] {
        return !banner->scorllView->isDecelerating() && !banner->scorllView->isDragging() && banner->curPage == 1;
    }));
    driver().wait(1);  // past the tick due before the swipe
    EXPECT_EQ(banner->curPage, 1);
    EXPECT_DOUBLE_EQ(banner->scorllView->contentOffset().x, 320);
    driver().tapAt({160, 144});
    EXPECT_EQ(ads->clicks, std::vector<int64_t>{1});

    // A finger resting on the banner through a tick: the page stays under it, and so does the tap.
    auto finger = driver().touchDown({160, 144});
    driver().wait(7);
    EXPECT_EQ(banner->curPage, 1);
    driver().touchUp(finger);
    driver().tapAt({160, 144});
    // The finger lifted where it rested is a tap as well: both on the page under it.
    EXPECT_EQ(ads->clicks, (std::vector<int64_t>{1, 1, 1}));
    EXPECT_EQ(banner->curPage, 1);
    ads->clicks.clear();

    // Mid-slide, the tap opens the picture that covers most of the banner.
    banner->cleanTimer();
    banner->scorllView->setContentOffset({500, 0});
    banner->didTapView();
    EXPECT_EQ(ads->clicks, std::vector<int64_t>{2});
    banner->removeFromSuperview();
}
