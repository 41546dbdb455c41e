#include <chrono>
#include <filesystem>
#include <fstream>

#include "MallHomeTestEnv.h"
#include "kit/AppShell.h"
#include "kit/KXAdsScrollView.h"
#include "kit/PlaceholderScreen.h"
#include "kit/loading/KXNullView.h"
#include "mall/category/KXCategoryViewController.h"
#include "mall/home/HomeCellSupport.h"
#include "mall/home/KXHomeStore.h"
#include "mall/home/KXMallHomeBrandAdsCell.h"
#include "mall/home/KXMallHomeFashionScrollCell.h"
#include "mall/home/KXMallHomeFashionView.h"
#include "mall/home/KXMallHomeLayout.h"
#include "mall/home/KXMallHomeLoadMoreView.h"
#include "mall/home/KXMallHomeProductCollectionCell.h"
#include "mall/home/KXMallHomeTextAdsCell.h"
#include "mall/home/KXMallHomeTileCollectionCell.h"
#include "mall/home/KXMallSearchViewController.h"
#include "mall/product/KXProductDetailViewController.h"
#include "platform/foundation/AppFolders.h"
#include "platform/services/DeviceMotion.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "sandbox/lib/Scripted.h"
#include "sandbox/lib/mall/Catalogue.h"

TEST_F(MallHomeTestEnv, FirstStartLoadsTheServerPageOnceAndCachesIt) {
    openHome();
    // One request on a first start, though the day's check also runs on appearing.
    EXPECT_EQ(requestCount(kHomePath), 1u);
    EXPECT_EQ(sent(kHomePath, "boardCodes"), "01, 03,07,08,09,10,11,12,13,14,15");
    EXPECT_FALSE(sentHas(kHomePath, "data"));
    // Top block, text ads, preferential goods and the hot keyword are what the member sees first.
    EXPECT_TRUE(seen("新用户专享：首单立减20元"));
    EXPECT_TRUE(seen("特惠专区"));
    // The hot word has a request of its own, answered beside the page's.
    EXPECT_TRUE(driver().waitUntil([&] { return home->searchField()->placeholder == "蓝牙耳机"; }));
    // The preferential goods are their banners alone: one large, two stacked, no names or prices.
    auto tiles = driver().find<KXMallHomeTileCollectionCell>();
    ASSERT_TRUE(tiles);
    const std::string sb = server->baseUrl();
    EXPECT_EQ(tiles->items()[0]->pictureUrl, sb + "/img/tl/100002.jpg");
    EXPECT_EQ(tiles->items()[1]->pictureUrl, sb + "/img/tw/100059.jpg");
    EXPECT_TRUE(until([&] {
        return std::all_of(tiles->buttons.begin(), tiles->buttons.end(),
                           [](auto& b) { return static_cast<bool>(b->currentImage()); });
    }));
    EXPECT_FALSE(driver().findByText("极客派折叠 F3 折叠屏手机"));
    EXPECT_FALSE(driver().findByText("¥6500+325现金券"));
    EXPECT_EQ(home->sectionMapping, (std::vector<int>{1, 3, 12, 13, 7, 9, 14, 8}));
    EXPECT_GT(defaults().number(KXMallHomeViewController::kUpdateTimeKey), 0);
    EXPECT_TRUE(defaults().boolean(KXMallHomeViewController::kCarInsuranceKey));
    auto cached = KXHomeStore::getCachedItems();
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->size(), 11u);
    EXPECT_EQ((*cached)[0]->boardCode, "01");
    EXPECT_EQ((*cached)[0]->programPOList.size(), home->homeAds->programPOList.size());
}

TEST_F(MallHomeTestEnv, FailuresShowTheCacheOrTheReloadView) {
    struct Case {
        const char* name;
        sandbox::Scripted failure;
        bool late = false;              // the reply comes after the transport gave up
        const char* central = nullptr;  // what the app was asked instead (sign-in, upgrade)
    };
    std::vector<Case> cases = {
        {"http 500", sandbox::Scripted::http(500)},
        {"not json", sandbox::Scripted::raw("<html>busy</html>")},
        {"array", sandbox::Scripted::withJson(nlohmann::ordered_json::array())},
        {"status 0", sandbox::Scripted::reply("0", "系统繁忙")},
        {"session ended", sandbox::Scripted::reply("-1", "登录已失效"), false, "loginOther:YES"},
        {"upgrade", sandbox::Scripted::reply("918", "请升级"), false, "showUpGrade"},
        {"dropped", sandbox::Scripted::drop()},
        {"time-out", sandbox::Scripted::drop(), true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto fail = [&] {
            server->script(kHomePath, c.late ? timedOut(kHomePath) : c.failure, 1);
            openHome();
            endTimeOuts();
        };
        fnd::files::remove(*KXHomeStore::cachePath());
        server->clearRequests();
        seam->calls.clear();
        fail();
        if (c.central) {
            // Handled by the app as a whole: the load ends, nothing stays busy, no day's refresh.
            EXPECT_NE(std::find(seam->calls.begin(), seam->calls.end(), c.central), seam->calls.end());
            EXPECT_FALSE(home->isHomeLoading());
            // The app takes the indicator down (the recording seam stands in for it).
            EXPECT_NE(std::find(seam->calls.begin(), seam->calls.end(), "dismiss"), seam->calls.end());
            EXPECT_EQ(defaults().number(KXMallHomeViewController::kUpdateTimeKey), 0);
            continue;
        }
        // No cache: the reload view; the indicator is down and the load is over.
        ASSERT_TRUE(home->nullView);
        EXPECT_FALSE(home->nullView->isHidden());
        EXPECT_TRUE(seen("网络异常, 请重新加载"));
        EXPECT_FALSE(hubShowing());
        EXPECT_FALSE(home->isHomeLoading());
        EXPECT_EQ(home->totalSection, 1);
        // A touch reloads, and the page comes.
        ASSERT_TRUE(driver().tap(*home->nullView));
        ASSERT_TRUE(untilSettled([&] { return home->totalSection > 1; }));
        EXPECT_TRUE(home->nullView->isHidden());
        EXPECT_TRUE(seen("特惠专区"));
        // With that page cached, a failing start shows the cached page without a word.
        defaults().setNumber(KXMallHomeViewController::kUpdateTimeKey, 0);
        fail();
        EXPECT_TRUE(seen("特惠专区"));
        EXPECT_TRUE(!home->nullView || home->nullView->isHidden());
        // A failed load is not the day's refresh: the next appearance tries again.
        EXPECT_EQ(defaults().number(KXMallHomeViewController::kUpdateTimeKey), 0);
    }
}

TEST_F(MallHomeTestEnv, CachedPageShowsFirstThenTheServerReplacesIt) {
    openHome();
    // The next start: the cache shows before the (slow) reply, then only the server's goods remain.
    server->script(kHomePath, sandbox::Scripted::delayed(std::chrono::milliseconds(300)), 1);
    home = KXMallHomeViewController::create();
    show(home);
    EXPECT_GT(home->totalSection, 1);
    EXPECT_TRUE(seen("特惠专区"));
    untilSettled([&] { return requestCount(kHomePath) == 2 && !home->isHomeLoading(); });
    EXPECT_EQ(home->recommended.size(), 6u);
}

TEST_F(MallHomeTestEnv, TheStartsReplyKeepsAnUnchangedPageAndReplacesAChangedOne) {
    openHome();
    const auto cacheFile = *KXHomeStore::cachePath();
    auto cacheText = [&] {
        std::ifstream in(cacheFile);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The next start, the same page from the server: the goods the member paged in meanwhile stay.
    std::filesystem::last_write_time(cacheFile, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    const auto written = std::filesystem::last_write_time(cacheFile);
    server->script(kHomePath, sandbox::Scripted::delayed(std::chrono::milliseconds(3000)), 1);
    home = KXMallHomeViewController::create();
    show(home);
    ASSERT_TRUE(scrollUntil([&] { return home->isLoading || home->recommended.size() >= 12; }));
    ASSERT_TRUE(untilSettled([&] {
        return requestCount(kHomePath) == 2 && !home->isHomeLoading() && !home->isLoading &&
               home->recommended.size() >= 12;
    }));
    EXPECT_EQ(home->recommended.size(), 12u);
    EXPECT_EQ(home->pageNumber, 2);
    EXPECT_GT(home->collectionView->contentOffset().y, 0);
    EXPECT_EQ(std::filesystem::last_write_time(cacheFile), written);

    // A changed page replaces the cached one on screen and on disk.
    auto boards = server->catalogue().home()["boards"];
    for (auto& board : boards) {
        const std::string code = board.value("boardCode", "");
        if (code == "10") board["programPOList"][0]["advertMessage"] = "年终会员日：全场包邮";
        if (code == "08")
            board["programPOList"].erase(board["programPOList"].begin() + 6, board["programPOList"].end());
    }
    server->script(kHomePath,
                   sandbox::Scripted::withJson(
                       {{"status", "200"}, {"data", sandbox::Catalogue::resolve(boards, server->baseUrl())}}),
                   1);
    home = KXMallHomeViewController::create();
    show(home);
    ASSERT_TRUE(untilSettled([&] { return requestCount(kHomePath) == 3 && !home->isHomeLoading(); }));
    EXPECT_TRUE(seen("年终会员日：全场包邮"));
    EXPECT_EQ(home->recommended.size(), 6u);
    EXPECT_NE(cacheText().find("年终会员日：全场包邮"), std::string::npos);
}

TEST_F(MallHomeTestEnv, FirstFrameFromTheCacheShowsTheBannersFirstPicture) {
    openHome();
    ASSERT_TRUE(home->homeAds && !home->homeAds->programPOList.empty());
    const std::string first = home->homeAds->programPOList[0]->pictureUrl.value_or("");
    ASSERT_TRUE(untilSettled([&] { return fnd::files::exists(ui::ImageLoader::shared().diskPath(first)); }));
    // A cache written before the boards were stored whole (each board as JSON text) still reads.
    auto boards = KXHomeStore::getCachedItems();
    ASSERT_TRUE(boards);
    fnd::Value older = fnd::Value::array();
    for (const auto& b : *boards) older.push_back(fnd::Value{{"json", b->toDictionary().dump()}});
    ASSERT_TRUE(fnd::files::writeAtomically(*KXHomeStore::cachePath(), older.dump()));
    auto reread = KXHomeStore::getCachedItems();
    ASSERT_TRUE(reread);
    ASSERT_EQ(reread->size(), boards->size());
    for (size_t i = 0; i < boards->size(); ++i) EXPECT_EQ((*reread)[i]->toDictionary(), (*boards)[i]->toDictionary());

    // The next start with the server failing: the first drawn frame is the cached page, and the
    // banner shows its first picture, not an empty white box.
    ui::ImageLoader::shared().clearMemory();
    server->script(kHomePath, sandbox::Scripted::http(500), 1);
    home = KXMallHomeViewController::create();
    show(home);
    auto shot = driver().snapshot();
    int covered = 0, samples = 0;
    for (double y = 70; y < 185; y += 5)
        for (double x = 10; x < 310; x += 10, ++samples)
            if (!shot.pixel(static_cast<int>(x * 2), static_cast<int>(y * 2)).approxEquals(gfx::Color::white(), 0.03))
                ++covered;
    EXPECT_GT(covered, samples * 3 / 4) << covered << " of " << samples << " banner points drawn";
    // What the member sees is that picture.
    auto header = driver().findAll<KXAdsScrollView>();
    ASSERT_FALSE(header.empty());
    auto& current = header[0]->curViews.size() >= 2 ? header[0]->curViews[1] : header[0]->curViews[0];
    EXPECT_EQ(KXAdsScrollView::addressOf(*current), first);
    EXPECT_FALSE(current->image().isNull());
    EXPECT_TRUE(driver().isVisible(*current));
}

TEST_F(MallHomeTestEnv, TheBannersTickShowsTheNextPagesPicture) {
    openHome();
    auto banners = driver().findAll<KXAdsScrollView>();
    ASSERT_FALSE(banners.empty());
    auto& ads = *banners[0];
    ASSERT_GE(ads.totalPages, 2);
    auto current = [&] { return ads.curViews.size() >= 2 ? ads.curViews[1] : ads.curViews[0]; };
    ASSERT_TRUE(untilSettled([&] { return !current()->image().isNull(); }));
    const int64_t first = ads.shownPage();
    EXPECT_TRUE(ads.autoScroll());
    // The tick (every 6.5 s) turns the page; the page shown then has its picture.
    for (int tick = 1; tick <= 2; ++tick) {
        driver().wait(7);
        EXPECT_EQ(ads.shownPage(), (first + tick) % ads.totalPages);
        ASSERT_TRUE(untilSettled([&] { return !current()->image().isNull(); }))
            << "page " << ads.shownPage() << " shows no picture";
        EXPECT_TRUE(driver().isVisible(*current()));
    }
}

// Under a pushed screen the banner and the text advertisement stand still (their timers, which
// made a window draw, do not fire); back on the home they turn again.
TEST_F(MallHomeTestEnv, TheHomesTurningStopsUnderAPushedScreenAndGoesOnWhenSeenAgain) {
    openHome();
    auto banners = driver().findAll<KXAdsScrollView>();
    auto adsCells = driver().findAll<KXMallHomeTextAdsCell>();
    ASSERT_FALSE(banners.empty());
    ASSERT_FALSE(adsCells.empty());
    auto& ads = *banners[0];
    auto& line = *adsCells[0];
    ASSERT_GE(ads.totalPages, 2);
    ASSERT_GE(line.items().size(), 2u);
    ASSERT_TRUE(untilSettled([] { return true; }));
    nav->pushViewController(std::make_shared<PlaceholderScreen>("其它"), false);
    ASSERT_TRUE(driver().waitForText("其它"));
    const int64_t page = ads.shownPage();
    const std::string text = line.adsLab->text();
    driver().wait(20);
    EXPECT_EQ(ads.shownPage(), page);
    EXPECT_EQ(line.adsLab->text(), text);
    nav->popViewController(false);
    ASSERT_TRUE(driver().waitForText("特惠专区"));
    driver().wait(7);
    EXPECT_EQ(ads.shownPage(), (page + 1) % ads.totalPages);
    EXPECT_NE(line.adsLab->text(), text);
}

// The brand ads row, kept for reuse while a product is opened and closed, is still the home's: scrolled
// back into view, its pictures are drawn again.
TEST_F(MallHomeTestEnv, ARowKeptForReuseDrawsItsPicturesAgainAfterAProductIsClosed) {
    openHome();
    auto& cv = *home->collectionView;
    auto brandAds = [&]() -> std::shared_ptr<KXMallHomeBrandAdsCell> {
        auto all = driver().findAll<KXMallHomeBrandAdsCell>();
        return all.empty() ? nullptr : all.front();
    };
    // Both buttons have a picture, and it is drawn: not all the cell's white where it stands.
    auto drawn = [&] {
        auto cell = brandAds();
        if (!cell || !cell->button1->currentImage() || !cell->button2->currentImage()) return false;
        const auto shot = driver().snapshot();
        const double scale = driver().window().scale();
        for (const auto& b : {cell->button1, cell->button2}) {
            const auto r = b->convertRectTo(b->bounds(), nullptr);
            int painted = 0;
            for (double y = r.minY() + 4; y < r.maxY() - 4; y += 4)
                for (double x = r.minX() + 4; x < r.maxX() - 4; x += 4)
                    if (!shot.pixel(int(x * scale), int(y * scale)).approxEquals(gfx::Color::white(), 0.03)) ++painted;
            if (painted == 0) return false;
        }
        return true;
    };
    // Down to the brand ads, their pictures in.
    ASSERT_TRUE(scrollUntil([&] { return brandAds() != nullptr; }));
    cv.setContentOffset({0, cv.contentOffset().y + 200});
    ASSERT_TRUE(driver().waitUntil(drawn));
    // Back to the top: the row goes to the pool.
    cv.setContentOffset({0, 0});
    ASSERT_TRUE(driver().waitIdle());
    ASSERT_FALSE(brandAds());
    // A product opened and closed.
    auto tiles = driver().findAll<KXMallHomeTileCollectionCell>();
    ASSERT_FALSE(tiles.empty());
    ASSERT_TRUE(driver().tap(*tiles.front()->buttons.front()));
    ASSERT_TRUE(driver().waitUntil(
        [&] { return std::dynamic_pointer_cast<KXProductDetailViewController>(nav->topViewController()) != nullptr; }));
    ASSERT_TRUE(driver().waitIdle());
    nav->popViewController(true);
    ASSERT_TRUE(driver().waitUntil([&] { return nav->topViewController() == home; }));
    ASSERT_TRUE(driver().waitIdle());
    // Down again: the row's pictures are drawn.
    ASSERT_TRUE(scrollUntil([&] { return brandAds() != nullptr; }));
    cv.setContentOffset({0, cv.contentOffset().y + 200});
    EXPECT_TRUE(driver().waitUntil(drawn));
}

TEST_F(MallHomeTestEnv, FashionRowDecodesOnlyThePicturesComingIntoView) {
    openHome();
    ASSERT_TRUE(home->fashionScroll && home->fashionScroll->programPOList.size() > 4);
    auto rows = driver().findAll<KXMallHomeFashionScrollCell>();
    ASSERT_FALSE(rows.empty());
    auto& row = *rows[0];
    // Tiles in view (or half a tile from it) have their pictures; the rest still show "loading".
    auto pictured = [&] {
        std::vector<bool> out;
        for (auto& v : row.contentScroll->subviews())
            if (auto tile = std::dynamic_pointer_cast<KXMallHomeFashionView>(v))
                out.push_back(!tile->imgView->image().sharesPixelsWith(mallhome::loadingImage()));
        return out;
    };
    // Each picture arrives on its own: wait for the three in view.
    ASSERT_TRUE(untilSettled([&] {
        auto now = pictured();
        return now.size() > 3 && now[0] && now[1] && now[2];
    }));
    auto before = pictured();
    ASSERT_EQ(before.size(), home->fashionScroll->programPOList.size());
    EXPECT_TRUE(before[0] && before[1] && before[2]);
    EXPECT_FALSE(before.back());
    // Scrolled to its end, the last tiles load as they come into view.
    double end = row.contentScroll->contentSize().width - row.contentScroll->bounds().width();
    row.contentScroll->setContentOffset({end, 0});
    ASSERT_TRUE(untilSettled([&] {
        auto now = pictured();
        return !now.empty() && now.back();
    }));
}

TEST_F(MallHomeTestEnv, EndlessGoodsLoadPageAfterPageUntilAnEmptyOne) {
    openHome();
    ASSERT_EQ(home->recommended.size(), 6u);
    // Each time the end comes into view the next page is asked for (the screen is loading at once,
    // the server sees the request a moment later) and appended.
    ASSERT_TRUE(scrollUntil([&] { return home->isLoading || home->recommended.size() >= 12; }));
    ASSERT_TRUE(untilSettled([&] { return home->recommended.size() >= 12 && !home->isLoading; }));
    ASSERT_TRUE(scrollUntil([&] { return home->isLoading || home->recommended.size() >= 18; }));
    ASSERT_TRUE(untilSettled([&] { return home->recommended.size() >= 18 && !home->isLoading; }));
    auto pages = server->requestsTo(kMorePath);
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].field("pageNo"), std::to_string(i + 2));
        EXPECT_EQ(pages[i].field("pageSize"), "6");
        EXPECT_EQ(pages[i].field("boardCode"), "08");
    }
    EXPECT_EQ(home->recommended.size(), 6 + 6 * pages.size());
    // A page without goods ends the list; the footer says so.
    server->script(kMorePath,
                   sandbox::Scripted::withJson(
                       {{"status", "200"}, {"data", {{"programPOList", nlohmann::ordered_json::array()}}}}),
                   1);
    size_t before = home->recommended.size();
    ASSERT_TRUE(scrollUntil([&] { return home->isLoading || !home->hasMore; }));
    ASSERT_TRUE(untilSettled([&] { return !home->hasMore && !home->isLoading; }));
    scrollUntil([] { return false; }, 3);
    EXPECT_TRUE(seen("加载完成"));
    EXPECT_EQ(home->recommended.size(), before);
    // The goods lie in two columns, none overlapping another.
    auto cells = home->collectionView->visibleCells();
    std::vector<gfx::Rect> frames;
    for (auto& c : cells)
        if (std::dynamic_pointer_cast<KXMallHomeProductCollectionCell>(c)) frames.push_back(c->frame());
    ASSERT_GE(frames.size(), 2u);
    for (size_t i = 0; i < frames.size(); ++i)
        for (size_t j = i + 1; j < frames.size(); ++j) EXPECT_FALSE(frames[i].intersects(frames[j]));
}

TEST_F(MallHomeTestEnv, ReusedProductCellShowsNothingOfItsEarlierEntry) {
    auto cell = KXMallHomeProductCollectionCell::create();
    cell->setFrame({0, 0, 148, 207});
    cell->setItem(item({{"name", "甲"},
                        {"price", "59.90"},
                        {"points", "3"},
                        {"pictureUrl", server->baseUrl() + "/img/p/100001-1_300X300.jpg"}}));
    EXPECT_EQ(cell->priceLab->attributedText()->text, "¥60+3现金券");
    cell->setItem(item({{"name", "乙"}}));
    EXPECT_EQ(cell->nameLab->text(), "乙");
    EXPECT_FALSE(cell->priceLab->attributedText().has_value());
    EXPECT_EQ(cell->priceLab->text(), "");
}

TEST_F(MallHomeTestEnv, LayoutPlacesGoodsUnderTheShorterColumnOnEveryPass) {
    // Only the banner and the goods: two sections, the goods in section 1.
    server->script(
        kHomePath,
        sandbox::Scripted::withJson(
            {{"status", "200"},
             {"data",
              {{{"boardCode", "01"}, {"programTotalNum", "1"}, {"programPOList", {{{"name", "a"}, {"type", "01"}}}}},
               {{"boardCode", "08"},
                {"programTotalNum", "3"},
                {"programPOList", {{{"name", "g1"}}, {{"name", "g2"}}, {{"name", "g3"}}}}}}}}),
        -1);
    openHome();
    ASSERT_EQ(home->totalSection, 2);
    EXPECT_EQ(home->collectionLayout->moreSection, 1);
    auto& layout = *home->collectionLayout;
    auto frameOf = [&](int row) { return layout.attributesForItem(ui::IndexPath::make(row, 1))->frame; };
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        home->collectionView->reloadData();
        driver().runLoop();
        // The short time cell left, then g1 right; g2 under the time cell (shorter); g3 under g1.
        EXPECT_EQ(frameOf(0).x(), 8);
        EXPECT_GT(frameOf(1).x(), 100);
        EXPECT_EQ(frameOf(2).x(), 8);
        EXPECT_DOUBLE_EQ(frameOf(2).y(), frameOf(0).maxY() + 10);
        EXPECT_GT(frameOf(3).x(), 100);
        EXPECT_DOUBLE_EQ(frameOf(3).y(), frameOf(1).maxY() + 10);
        auto footer = layout.attributesInRect({0, 0, 320, 100000});
        double footerY = 0;
        for (auto& a : footer)
            if (a.kind == ui::kCollectionElementKindSectionFooter && a.indexPath.section == 1) footerY = a.frame.y();
        EXPECT_DOUBLE_EQ(footerY, std::max(frameOf(2).maxY(), frameOf(3).maxY()) + 10);
    }
}

TEST_F(MallHomeTestEnv, MoreMenuShakeAndScrollToTop) {
    openHome();
    // "更多" opens the menu; "快速买单" opens the pay code without sign-in, which asks a
    // signed-out member to sign in.
    ASSERT_TRUE(tapText("更多"));
    driver().wait(0.6);
    EXPECT_TRUE(seen("扫一扫"));
    ASSERT_TRUE(tapText("快速买单"));
    driver().wait(0.6);
    EXPECT_TRUE(seen("请将此二维码提供给商户扫描后买单"));
    EXPECT_EQ(alertMessage(), "用户登录信息不完整，请重新登录");
    ASSERT_TRUE(driver().answerAlert("取消"));
    nav->popToRootViewController(false);
    driver().wait(0.5);
    // "扫一扫" while signed out asks for the sign-in instead of opening the reader.
    struct SignInShell : AppShell {
        int signIns = 0;
        void loadLoginView() override { ++signIns; }
    };
    auto shell = std::make_shared<SignInShell>();
    AppShell::setShared(shell);
    ASSERT_TRUE(tapText("更多"));
    driver().wait(0.6);
    ASSERT_TRUE(tapText("扫一扫"));
    driver().wait(0.6);
    EXPECT_EQ(shell->signIns, 1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    AppShell::setShared(nullptr);
    // A shake opens the share sheet once; a second shake while it is open does nothing.
    auto& share = sdk::SocialService::shared();
    sdk::DeviceMotion::shake(2.0);
    EXPECT_TRUE(share.isShareSheetOpen());
    EXPECT_TRUE(home->isShare);
    EXPECT_EQ(home->didShakeToShare(), 0);
    share.closeShareSheet();
    EXPECT_FALSE(home->isShare);
    // The scroll-to-top button shows past three screens and brings the page back.
    double H = home->view()->bounds().height();
    struct Case {
        double offset;
        bool shown;
    };
    for (Case c : {Case{3 * H + 1, true}, Case{3 * H, false}}) {
        home->collectionView->setContentOffset({0, c.offset});
        home->scrollViewDidEndDecelerating(*home->collectionView);
        EXPECT_EQ(!home->scrollToTopBtn->isHidden(), c.shown) << c.offset;
    }
    home->collectionView->setContentOffset({0, 3 * H + 1});
    home->scrollViewDidEndDecelerating(*home->collectionView);
    ASSERT_TRUE(driver().tap(*home->scrollToTopBtn));
    driver().wait(1);
    EXPECT_EQ(home->collectionView->contentOffset().y, 0);
}

TEST_F(MallHomeTestEnv, AStatusBarTapBringsThePageToTheTopAndTheBarFollows) {
    openHome();
    ASSERT_TRUE(driver().waitIdle());
    auto& cv = *home->collectionView;
    const double H = home->view()->bounds().height();
    ASSERT_TRUE(scrollUntil([&] { return cv.contentOffset().y > 3 * H; }));
    home->scrollViewDidEndDecelerating(cv);
    ASSERT_TRUE(driver().waitIdle());
    const double from = cv.contentOffset().y;
    ASSERT_FALSE(home->scrollToTopBtn->isHidden());
    ASSERT_DOUBLE_EQ(home->titleView->alpha(), 1);
    EXPECT_FALSE(home->isScrollingTop);

    driver().tapAt({160, 10});
    EXPECT_TRUE(home->isScrollingTop) << "while the page goes up";
    EXPECT_EQ(home->prevContentOffsetY, from);
    ASSERT_TRUE(driver().waitUntil([&] { return !home->isScrollingTop; }));
    ASSERT_TRUE(driver().waitIdle());
    EXPECT_EQ(cv.contentOffset().y, 0);
    EXPECT_DOUBLE_EQ(home->titleView->alpha(), 0) << "the bar is see-through again over the banner";
    EXPECT_TRUE(home->scrollToTopBtn->isHidden());
    EXPECT_EQ(nav->viewControllers().size(), 1u) << "the tap reached nothing under the status bar";
}

TEST_F(MallHomeTestEnv, SearchFieldOpensSearchAndOnlyTheCategoryButtonCountsAsCategory) {
    struct EventLog : sdk::SocialService {
        std::vector<std::string> events;
        void event(const std::string& id, const std::vector<std::pair<std::string, std::string>>&) override {
            events.push_back(id);
        }
    };
    auto log = std::make_shared<EventLog>();
    sdk::SocialService::setShared(log);
    openHome();
    const std::string categoryEvent = "v430_shangcheng_shouye_feileitubiao_jishu";
    ASSERT_TRUE(driver().tap(*home->searchField()));
    // On the app's clock: a reply that came late may still be sliding something in.
    ASSERT_TRUE(driver().waitUntil([&] { return top<KXMallSearchViewController>() != nullptr; }));
    EXPECT_EQ(std::count(log->events.begin(), log->events.end(), categoryEvent), 0);
    nav->popToRootViewController(false);
    ASSERT_TRUE(tapText("分类"));
    ASSERT_TRUE(driver().waitUntil([&] { return top<KXCategoryViewController>() != nullptr; }));
    EXPECT_EQ(std::count(log->events.begin(), log->events.end(), categoryEvent), 1);
    sdk::SocialService::setShared(nullptr);
}

TEST_F(MallHomeTestEnv, AHotWordThatComesMidTapKeepsTheTapOnTheSearchField) {
    openHome();
    ASSERT_TRUE(driver().waitUntil([&] { return home->searchField()->placeholder == "蓝牙耳机"; }));
    auto field = home->searchField();
    auto touch = driver().touchDown(field->convertRectTo(field->bounds(), nullptr).center());
    // The hot words' reply lands while the finger is down.
    home->searchKey = std::string("羽绒服");
    home->refreshBar();
    driver().touchUp(touch);
    ASSERT_TRUE(driver().waitUntil([&] { return top<KXMallSearchViewController>() != nullptr; }));
    nav->popToRootViewController(false);
    ASSERT_TRUE(driver().waitForText("羽绒服")) << "the field shows the hot word";
}

TEST_F(MallHomeTestEnv, TheDayOldPageReloadsOnlyPastADay) {
    openHome();
    const double now = clock->now();
    struct Case {
        double age;
        size_t requests;
    };
    for (Case c : {Case{86400, 0}, Case{86401, 1}}) {
        SCOPED_TRACE(c.age);
        defaults().setNumber(KXMallHomeViewController::kUpdateTimeKey, now - c.age);
        size_t before = requestCount(kHomePath);
        nav->pushViewController(std::make_shared<PlaceholderScreen>("其它"), false);
        nav->popViewController(false);
        ASSERT_TRUE(untilSettled([&] { return !home->isHomeLoading(); }));
        EXPECT_EQ(requestCount(kHomePath), before + c.requests);
    }
}

TEST_F(MallHomeTestEnv, AFailingDailyReloadKeepsThePageWhereTheMemberLeftIt) {
    openHome();
    ASSERT_TRUE(scrollUntil([&] { return home->isLoading || home->recommended.size() >= 12; }));
    ASSERT_TRUE(untilSettled([&] { return home->recommended.size() >= 12 && !home->isLoading; }));
    const double offset = home->collectionView->contentOffset().y;
    const size_t goods = home->recommended.size();
    ASSERT_GT(offset, 0);
    // A day later the page is asked for again on every return, and keeps failing.
    for (int visit = 0; visit < 2; ++visit) {
        defaults().setNumber(KXMallHomeViewController::kUpdateTimeKey, clock->now() - 86401);
        server->script(kHomePath, sandbox::Scripted::http(500), 1);
        size_t before = requestCount(kHomePath);
        nav->pushViewController(std::make_shared<PlaceholderScreen>("其它"), false);
        nav->popViewController(false);
        ASSERT_TRUE(untilSettled([&] { return requestCount(kHomePath) == before + 1 && !home->isHomeLoading(); }));
        EXPECT_EQ(home->collectionView->contentOffset().y, offset);
        EXPECT_EQ(home->recommended.size(), goods);
        EXPECT_TRUE(!home->nullView || home->nullView->isHidden());
    }
    // The page that comes at last replaces it, from its top.
    nav->pushViewController(std::make_shared<PlaceholderScreen>("其它"), false);
    nav->popViewController(false);
    ASSERT_TRUE(untilSettled([&] { return !home->isHomeLoading() && home->recommended.size() == 6; }));
    EXPECT_EQ(home->collectionView->contentOffset().y, 0);
    EXPECT_EQ(home->pageNumber, 1);
    EXPECT_GT(defaults().number(KXMallHomeViewController::kUpdateTimeKey), clock->now() - 86400);
}

TEST_F(MallHomeTestEnv, AMorePageAnsweredByTheAppIsAskedForAgain) {
    for (const char* status : {"-1", "918"}) {
        SCOPED_TRACE(status);
        openHome();
        server->clearRequests();
        server->script(kMorePath, sandbox::Scripted::reply(status, "x"), 1);
        ASSERT_TRUE(scrollUntil([&] { return home->isLoading || requestCount(kMorePath) == 1; }));
        ASSERT_TRUE(untilSettled([&] { return requestCount(kMorePath) == 1 && !home->isLoading; }));
        EXPECT_EQ(home->recommended.size(), 6u);
        home->collectionView->setContentOffset({0, 0});
        ASSERT_TRUE(scrollUntil([&] { return home->isLoading || requestCount(kMorePath) == 2; }));
        ASSERT_TRUE(untilSettled([&] { return home->recommended.size() >= 12 && !home->isLoading; }));
        auto pages = server->requestsTo(kMorePath);
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_EQ(pages[1].field("pageNo"), "2");
        ui::AlertView::removeAll();
    }
}

TEST_F(MallHomeTestEnv, TheBarIsSeeThroughAndItsBackdropFadesInWithTheScroll) {
    openHome();
    ASSERT_TRUE(driver().waitIdle());
    auto bar = nav->navigationBar();
    const gfx::Rect f = bar->convertRectTo(bar->bounds(), nullptr);
    // A point of the bar no item covers: above the search field, in the middle.
    const gfx::Point p{f.midX(), f.minY() + 3};
    auto pixel = [&] {
        auto img = driver().snapshot();
        return img.pixel(static_cast<int>(p.x * img.scale()), static_cast<int>(p.y * img.scale()));
    };
    // What the bar's point shows with one view taken away.
    auto without = [&](ui::View& v) {
        const double alpha = v.alpha();
        v.setAlpha(0);
        driver().runLoop();
        auto c = pixel();
        v.setAlpha(alpha);
        driver().runLoop();
        return c;
    };
    const gfx::Color backdrop(192 / 255.0, 11 / 255.0, 11 / 255.0);
    struct Case {
        double offset;
        double alpha;
    };
    for (Case c : {Case{0, 0}, Case{32, 0.5}, Case{64, 1}}) {
        SCOPED_TRACE(c.offset);
        home->collectionView->setContentOffset({0, c.offset});
        ASSERT_TRUE(driver().waitIdle());
        EXPECT_DOUBLE_EQ(home->titleView->alpha(), c.alpha);
        const gfx::Color page = without(*home->titleView);
        const gfx::Color expected(c.alpha * backdrop.r + (1 - c.alpha) * page.r,
                                  c.alpha * backdrop.g + (1 - c.alpha) * page.g,
                                  c.alpha * backdrop.b + (1 - c.alpha) * page.b);
        EXPECT_TRUE(pixel().approxEquals(expected, 3.0 / 255)) << "the bar itself draws nothing there";
        EXPECT_TRUE(without(*bar).approxEquals(pixel(), 1.0 / 255));
    }
}
