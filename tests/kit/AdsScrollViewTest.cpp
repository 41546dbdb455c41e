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
