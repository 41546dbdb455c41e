/*
 * Runs the channel page against the sandbox server and checks its sections, goods paging, tabs,
 * item navigation, cells and failure handling. A test scripts the replies it needs, calls open(),
 * which pushes a fresh screen and waits, then acts on the screen and settles again. The page reply
 * decides the sections and the category tabs, and the first tab leads to the goods request, so a
 * reply scripted for one path leaves the other to the sandbox's own data. A scripted reply here
 * serves one request, and entries in seam->calls stay until a test clears them.
 */
#include <algorithm>

#include "HttpKit/Mall/KXActivityGoodsRequest.h"
#include "HttpKit/Mall/KXChannelCategory.h"
#include "HttpKit/Mall/KXMallChannelGoods.h"
#include "HttpKit/Mall/KXMallChannelItem.h"
#include "HttpKit/Product/KXMallSearchGoodsRequest.h"
#include "flower/KXFlowerDetailViewController.h"
#include "flower/KXFlowerSubListViewController.h"
#include "flower/Screens.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "mall/channel/ChannelText.h"
#include "mall/channel/KXChannelBrandCell.h"
#include "mall/channel/KXChannelCategoryCell.h"
#include "mall/channel/KXChannelHotCell.h"
#include "mall/channel/KXChannelHotCellView.h"
#include "mall/channel/KXChannelMoreCell.h"
#include "mall/channel/KXChannelTitleCell.h"
#include "mall/channel/KXChannelViewController.h"
#include "mall/product/KXMallGoodWebViewController.h"
#include "mall/product/KXMallProductListViewController.h"
#include "mall/product/KXProductDetailViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "promotion/KXLuckyHomeViewController.h"
#include "promotion/Screens.h"
#include "sandbox/lib/Scripted.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "support/AppTestEnv.h"

// The channel page against the sandbox's channels and channel goods.
class ChannelPageTest : public AppTestEnv {
protected:
    static constexpr const char* kPage = "/index/get_channel_page_by_channel_code.action";
    static constexpr const char* kGoods = "/index/get_channel_goods_page_list.action";
    std::shared_ptr<KXChannelViewController> screen;

    // Builds a new root and a new channel screen on each call, so a test may call it in a loop.
    // Code and name are set before the push, because the request sent on showing carries
    // channelCode.
    void open(const std::string& code = "digital") {
        registerFlowerScreens();  // the channel opens the flower shop and the lucky draw by name
        registerPromotionScreens();
        show(ui::ViewController::create());
        screen = KXChannelViewController::create();
        screen->channelCode = code;
        screen->channelName = std::string("频道");
        nav->pushViewController(screen, false);
        settle();
    }
    // True once "dismiss" has been recorded since seam->calls was last cleared, which marks a
    // reply the app dealt with outside this page. A loop over cases has to clear the calls, or an
    // earlier case's entry still counts.
    bool centrallyDismissed() {
        return std::find(seam->calls.begin(), seam->calls.end(), "dismiss") != seam->calls.end();
    }
    // Waits for the screen's own flag and for one of two endings: the loading view is done, or the
    // reply was handled centrally, in which case the loading view need not have gone down by
    // itself.
    void settle() {
        untilSettled([&] { return !screen->isLoading && (loadingDone() || centrallyDismissed()); });
    }
    // The section kinds in display order. Only the first sectionCount entries of the mapping are
    // in use; the rest are left out of the comparison.
    std::vector<int> kinds() const {
        return std::vector<int>(screen->sectionMapping.begin(), screen->sectionMapping.begin() + screen->sectionCount);
    }
    // Found, visible and drawn without a fault such as cut text. The null test comes first because
    // the other two dereference the view.
    bool seen(const std::string& text) {
        auto v = driver().findByText(text);
        return v && driver().isVisible(*v) && driver().checkDrawnText(*v).empty();
    }
    // Puts the last row at the bottom edge, with the offset held at 0 when the content is shorter
    // than the table, then waits for any page load that reaching the end started.
    void scrollToEnd() {
        auto& t = *screen->tableView;
        t.setContentOffset({0, std::max(0.0, t.contentSize().height - t.frame().height())});
        settle();
    }
    // A board whose items repeat its code. The index is appended as text, so item 0 has
    // productId=100000 and item 11 has productId=1000011.
    static fnd::Value board(const std::string& code, int items, const std::string& name = "榜") {
        fnd::Value list = fnd::Value::array();
        for (int i = 0; i < items; ++i)
            list.push_back({{"bannerName", name + std::to_string(i)},
                            {"bannerType", "01"},
                            {"boardCode", code},
                            {"businessType", "01"},
                            {"url", "productId=10000" + std::to_string(i)}});
        return {{"channelBoardName", name}, {"channelBoardCode", code}, {"channelBannerList", list}};
    }
    // A successful page reply around the given boards. Without categories the list is sent as an
    // empty array, not left out.
    static nlohmann::ordered_json page(const fnd::Value& boards, bool categories = true) {
        fnd::Value cates = fnd::Value::array();
        if (categories)
            for (const char* c : {"1101", "1102", "1103"})
                cates.push_back({{"categoryCode", c}, {"categoryName", std::string("类") + c}, {"sortNumber", "1"}});
        return {{"status", "200"},
                {"data", {{"channelTitle", "测试频道"}, {"channelBoardList", boards}, {"categoryList", cates}}}};
    }
    static std::shared_ptr<KXMallChannelItem> item(fnd::Value d) { return KXMallChannelItem::initWithDictionary(d); }
};

TEST_F(ChannelPageTest, ShowsEveryBoardAndPagesTheFirstCategorysGoods) {
    open();
    EXPECT_EQ(screen->title(), "数码频道");
    EXPECT_EQ(fnd::json::parse(sent(kPage, "data")).value_or(fnd::Value())["channelCode"], "digital");
    // Six sections, so index 4 below is kind 7, the brands, and index 5 is kind 8, the goods. A
    // change to this list moves the indices used in the rest of the test.
    EXPECT_EQ(kinds(), (std::vector<int>{1, 2, 5, 6, 7, 8}));
    // Eight brands: a title row and rows of three, three and two.
    EXPECT_EQ(screen->numberOfRowsInSection(*screen->tableView, 4), 4);
    // Scrolls to 50 points above the brand section before its last row's cell is asked for.
    screen->tableView->setContentOffset({0, screen->tableView->rectForSection(4).y() - 50});
    driver().wait(0.5);
    auto lastBrands = std::dynamic_pointer_cast<KXChannelBrandCell>(screen->tableView->cellForRowAtIndexPath({4, 3}));
    ASSERT_TRUE(lastBrands);
    // Row 0 is the title, so row 3 is the third brand row and holds brands seven and eight. Its
    // third button must carry no image.
    EXPECT_EQ(lastBrands->items.size(), 2u);
    EXPECT_FALSE(lastBrands->buttons[2]->imageForState(ui::ControlStateBit::Normal));

    // The first tab's goods, twenty a page, two to a row; the bar shows the tabs with it chosen.
    EXPECT_EQ(screen->currentCate->categoryCode, "11");
    EXPECT_EQ(screen->goodsList.size(), 20u);
    EXPECT_EQ(screen->numberOfRowsInSection(*screen->tableView, 5), 10);
    // The loading footer is in place because this page has categories; a page without them has
    // none, as the next test checks.
    EXPECT_EQ(screen->tableView->tableFooterView().get(), static_cast<ui::View*>(screen->tableFooter.get()));
    // Leaves the goods header 100 points below the top of the table, so that the tab bar and the
    // first goods row are on screen together.
    screen->tableView->setContentOffset({0, screen->tableView->rectForHeaderInSection(5).y() - 100});
    driver().wait(0.5);
    EXPECT_TRUE(seen("全部")) << driver().drawnTextFault("全部");
    EXPECT_TRUE(seen("手机通讯"));
    EXPECT_EQ(screen->cateHead->selectedIdx, 0);
    auto firstGoods = screen->goodsList.front();
    EXPECT_TRUE(seen(*firstGoods->productName));

    // Pages until one brings nothing: 55 goods are 20, 20 and 15, then an empty page ends it.
    for (size_t expected : {40u, 55u, 55u}) {
        // open() already brought 20. The second pass adds a short page of 15, which does not end
        // the paging; the third brings nothing and does.
        scrollToEnd();
        EXPECT_EQ(screen->goodsList.size(), expected);
    }
    EXPECT_FALSE(screen->hasMore);
    // Counted after the empty page, so one more scroll to the end must send no request at all.
    const size_t asked = requestCount(kGoods);
    scrollToEnd();
    EXPECT_EQ(requestCount(kGoods), asked);

    // A goods tile opens the product by its code.
    scrollToEnd();
    // 55 goods at two to a row make 28 rows, so the last index is 27 and its left tile is the 55th
    // item.
    auto row = std::dynamic_pointer_cast<KXChannelMoreCell>(screen->tableView->cellForRowAtIndexPath({5, 27}));
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->rightView->item);  // 55 goods: the last row's right tile is empty
    // The empty tile is tapped first, while the channel page is still on top; the wait gives a
    // wrongly opened screen time to appear.
    ASSERT_TRUE(driver().tap(*row->rightView));
    driver().wait(0.5);
    EXPECT_FALSE(top<KXProductDetailViewController>());
    ASSERT_TRUE(driver().tap(*row->leftView));
    untilSettled([&] { return top<KXProductDetailViewController>() != nullptr; });
    ASSERT_TRUE(top<KXProductDetailViewController>());
    EXPECT_EQ(top<KXProductDetailViewController>()->goodsId, screen->goodsList.back()->productCode);
}

// Replaces the page reply case by case and compares the resulting sections. Goods requests still
// go to the sandbox, since only the page path is scripted.
TEST_F(ChannelPageTest, SectionsFollowTheBoardsThatCame) {
    struct Case {
        const char* name;
        fnd::Value boards;
        bool categories;
        std::vector<int> kinds;
        // 0 means the case has no brand section and the row count is not checked.
        int brandRows;
    };
    // Boards 02, 03 and 04 together give the one section 2; 02 and 03 without 04 give none. A 06
    // board of two items and a 09 board add no section, and kind 8 comes from the categories. Five
    // brands need a title and two rows, 3 in all. Twelve would fill four rows after the title, but
    // the expected 4 means they stop at three; the earlier board of two would have given 2.
    std::vector<Case> cases = {
        {"special of two",
         {board("01", 2), board("02", 1), board("03", 1), board("04", 1), board("05", 5), board("06", 2)},
         true,
         {1, 2, 5, 8},
         0},
        {"hot without time-limit", {board("02", 1), board("03", 1), board("07", 5)}, true, {7, 8}, 3},
        {"twelve brands, later board of a type wins", {board("07", 2), board("07", 12), board("09", 3)}, false, {7}, 4},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The goods count below must cover this case alone.
        server->clearRequests();
        server->script(kPage, sandbox::Scripted::withJson(page(c.boards, c.categories)), 1);
        open();
        EXPECT_EQ(kinds(), c.kinds);
        EXPECT_EQ(screen->title(), "测试频道");
        if (c.brandRows) {
            // The brand section's position depends on what precedes it, so it is looked up: index
            // 0 in both cases that check rows.
            int section = static_cast<int>(std::find(c.kinds.begin(), c.kinds.end(), 7) - c.kinds.begin());
            EXPECT_EQ(screen->numberOfRowsInSection(*screen->tableView, section), c.brandRows);
        }
        // With no category there is nothing to list, so the page neither shows the loading footer
        // nor asks for goods.
        if (!c.categories) {
            EXPECT_FALSE(screen->tableView->tableFooterView());
            EXPECT_EQ(requestCount(kGoods), 0u);
        }
    }
}

TEST_F(ChannelPageTest, AnotherTabRestartsAtPageOneAndALateReplyOfTheOldTabIsDropped) {
    open();
    server->clearRequests();
    // Only the next goods request is held back for 300 ms. The new tab's request is answered
    // normally and can overtake it.
    server->script(kGoods, sandbox::Scripted::delayed(std::chrono::milliseconds(300)), 1);
    screen->loadMoreGoodsData();  // page 2 of "全部" on its way
    // Page 2 must have reached the server before the tab is tapped; otherwise the new tab's
    // request could be the one that takes the delayed reply.
    ASSERT_TRUE(runUntil([&] { return requestCount(kGoods) >= 1; }));
    screen->tableView->setContentOffset({0, screen->tableView->rectForHeaderInSection(5).y() - 100});
    // Shorter than the 300 ms delay, so that the old tab's reply is still outstanding when the tab
    // is tapped.
    driver().wait(0.1);
    ASSERT_TRUE(screen->cateHead) << screen->sectionCount << " " << screen->tableView->rectForHeaderInSection(5).y()
                                  << " " << screen->tableView->contentOffset().y << " "
                                  << screen->tableView->contentSize().height;
    // Tab tags start at 1 and selectedIdx at 0: tag 2 is index 1, category 1101.
    auto tab = std::dynamic_pointer_cast<ui::Button>(screen->cateHead->cateScroll->viewWithTag(2));
    ASSERT_TRUE(tab);
    ASSERT_TRUE(driver().tap(*tab));
    settle();
    // Longer than the delay, so the old reply has had time to arrive. Had it been appended, the
    // list would hold more than 20 goods.
    driver().wait(1);
    EXPECT_EQ(screen->currentCate->categoryCode, "1101");
    // Only the new tab's first page: the catalogue's 1101 goods by sales.
    sandbox::GoodsQuery q;
    q.categoryId = "1101";
    q.order = sandbox::GoodsOrder::Sales;
    q.ascending = false;
    auto expected = server->catalogue().search(q);
    // Stops the test on a wrong size, as the loop compares position by position. The catalogue
    // needs at least 20 goods in 1101 for the same reason.
    ASSERT_EQ(screen->goodsList.size(), 20u);
    for (size_t i = 0; i < screen->goodsList.size(); ++i)
        EXPECT_EQ(screen->goodsList[i]->productId, expected[i]->productId) << i;
    EXPECT_EQ(screen->cateHead->selectedIdx, 1);
}

// A reply the app handles itself must not use up a page number: the second call has to send
// pageNum 2 again, or goods 21 to 40 would be skipped.
TEST_F(ChannelPageTest, ALaterGoodsPageAnsweredByTheAppIsAskedForAgain) {
    // Reads the page number out of the JSON text in the request's data field; unreadable JSON
    // gives a null value, which fails the comparison.
    auto sentPage = [&] { return fnd::json::parse(sent(kGoods, "data")).value_or(fnd::Value())["pageNum"]; };
    open();
    ASSERT_EQ(screen->goodsList.size(), 20u);
    server->clearRequests();
    server->script(kGoods, sandbox::Scripted::reply("918", "不是正式会员"), 1);
    screen->loadMoreGoodsData();
    settle();
    EXPECT_EQ(sentPage(), 2);
    EXPECT_FALSE(screen->isLoading);
    EXPECT_EQ(screen->goodsList.size(), 20u);
    // Removes whatever loading view or alert the 918 reply left, so that the second load starts
    // without them.
    KXLoadHubView::reset();
    ui::AlertView::removeAll();
    screen->loadMoreGoodsData();
    settle();
    EXPECT_EQ(sentPage(), 2) << "the page that never came, not the one after";
    EXPECT_EQ(screen->goodsList.size(), 40u);
}

// Hands items straight to checkProductDetail, without tapping cells, and describes the screen that
// ends up on top as a short string.
TEST_F(ChannelPageTest, ItemsLeadWhereTheirBoardAndTypeSay) {
    // Signed in before anything opens, because the web links at the end are expected to carry the
    // member's token.
    signIn("100861");
    open();
    const std::string base = server->baseUrl();
    struct Case {
        const char* name;
        fnd::Value item;
        std::function<std::string(ui::ViewController*)> landed;  // "" when nothing opened
        std::string expected;
    };
    // Sums up a product list as title, search request, activity request and recommendation flag,
    // so that one comparison covers them, as in "手机 search 20 categoryId=1101". A missing search
    // type reads "-"; a screen of another class gives an empty string.
    auto listOf = [](ui::ViewController* vc) {
        auto* l = dynamic_cast<KXMallProductListViewController*>(vc);
        if (!l) return std::string();
        std::string out = l->title();
        if (l->getSearchDataReq)
            out += " search " + l->getSearchDataReq->searchType.value_or("-") + " " +
                   l->getSearchDataReq->reqParam.value_or("");
        if (l->getActiveDataReq) out += " activity " + l->getActiveDataReq->reqParam.value_or("");
        if (l->showRecommendGoods) out += " recommended";
        return out;
    };
    auto detail = [](ui::ViewController* vc) {
        auto* d = dynamic_cast<KXProductDetailViewController*>(vc);
        return d ? "detail " + d->goodsId.value_or("") : std::string();
    };
    // Boards 02 and 03 decide before the banner type does: type 07 on board 03 opens a product
    // list with a fixed title, while type 07 without a board opens a web page further down. For
    // types 01 and 04 the business type picks between mall and flower screens, and a product of
    // business 02 opens nothing. Types 04, 05 and 06 search with 20, 30 and 10.
    std::vector<Case> cases = {
        {"new board, web type",
         {{"boardCode", "03"}, {"bannerType", "07"}, {"url", "categoryId=11"}},
         listOf,
         "新品推荐 search - categoryId=11 recommended"},
        {"hot board",
         {{"boardCode", "02"}, {"bannerType", "03"}, {"url", "keyword=a"}},
         listOf,
         "热销排行 search - keyword=a recommended"},
        {"product",
         {{"bannerType", "01"}, {"businessType", "01"}, {"url", "productId=100027"}},
         detail,
         "detail 100027"},
        {"product of another business",
         {{"bannerType", "01"}, {"businessType", "02"}, {"url", "productId=1"}},
         detail,
         ""},
        {"flower product",
         {{"bannerType", "01"}, {"businessType", "04"}, {"bannerName", "玫瑰"}, {"url", "productId=7"}},
         [](ui::ViewController* vc) {
             auto* f = dynamic_cast<KXFlowerDetailViewController*>(vc);
             return f ? f->title() + " " + f->produceID.value_or("") : std::string();
         },
         "玫瑰 7"},
        {"activity list",
         {{"bannerType", "02"}, {"businessType", "01"}, {"bannerName", "年货"}, {"url", "activityCode=NY2027"}},
         listOf,
         "年货 activity activityCode=NY2027 recommended"},
        {"category",
         {{"bannerType", "04"}, {"businessType", "01"}, {"bannerName", "手机"}, {"url", "categoryId=1101"}},
         listOf,
         "手机 search 20 categoryId=1101"},
        {"flower category",
         {{"bannerType", "04"}, {"businessType", "04"}, {"bannerName", "花"}, {"url", "productId=9"}},
         [](ui::ViewController* vc) {
             // The id is the value after "productId=" even though this is a category, and the name
             // comes from bannerName.
             auto* f = dynamic_cast<KXFlowerSubListViewController*>(vc);
             return f ? f->categoryID.value_or("") + " " + f->categoryName.value_or("") : std::string();
         },
         "9 花"},
        {"search 5",
         {{"bannerType", "05"}, {"bannerName", "s"}, {"url", "keyword=b"}},
         listOf,
         "s search 30 keyword=b"},
        {"search 6",
         {{"bannerType", "06"}, {"bannerName", "s"}, {"url", "keyword=b"}},
         listOf,
         "s search 10 keyword=b"},
        {"activity goods",
         {{"bannerType", "09"}, {"bannerName", "a"}, {"url", "activityCode=X"}},
         listOf,
         "a activity activityCode=X recommended"},
        {"lucky draw",
         {{"bannerType", "10"}},
         [](ui::ViewController* vc) {
             return dynamic_cast<KXLuckyHomeViewController*>(vc) ? std::string("lucky") : std::string();
         },
         "lucky"},
        {"channel",
         {{"bannerType", "11"}, {"bannerCode", "food"}},
         [](ui::ViewController* vc) {
             // The code comes from bannerCode. The item has no name, so channelName stays unset
             // and reads "-".
             auto* c = dynamic_cast<KXChannelViewController*>(vc);
             return c ? c->channelCode.value_or("") + "|" + c->channelName.value_or("-") : std::string();
         },
         "food|-"},
        {"unknown type", {{"bannerType", "12"}}, listOf, ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen->checkProductDetail(item(c.item));
        driver().wait(0.5);
        auto* topScreen = nav->topViewController().get();
        // Whether the starting page is still on top is asked first. In the channel case landed()
        // would accept that page too, being of the same class, and describe it as if it had just
        // been opened.
        EXPECT_EQ(topScreen == screen.get() ? std::string() : c.landed(topScreen), c.expected);
        // Every case must start from the same channel page, so whatever was opened is popped
        // without animation.
        if (topScreen != screen.get()) nav->popToViewController(screen.get(), false);
        driver().wait(0.5);
    }

    // Web links: the club's own host gets the member's signed parameters ("?" or "&"), another host
    // none, as on the mall home.
    struct Link {
        std::string url;
        std::string starts;
        bool signedParams;
    };
    for (const Link& l :
         std::vector<Link>{{base + "/m/a.html", base + "/m/a.html?app_key=", true},
                           {base + "/m/a.html?x=1", base + "/m/a.html?x=1&app_key=", true},
                           {"http://elsewhere.example/a.html", "http://elsewhere.example/a.html", false}}) {
        SCOPED_TRACE(l.url);
        screen->checkProductDetail(item({{"bannerType", "07"}, {"bannerName", "活动"}, {"url", l.url}}));
        driver().wait(0.5);
        auto web = top<KXMallGoodWebViewController>();
        ASSERT_TRUE(web);
        EXPECT_EQ(web->title(), "活动");
        // Only the start is compared, since the signed parameters after app_key= are not spelled
        // out here.
        EXPECT_TRUE(web->WebURL->starts_with(l.starts)) << *web->WebURL;
        // Checked in both directions: for the other host the prefix test alone would still pass if
        // parameters had been appended.
        EXPECT_EQ(web->WebURL->find("token=") != std::string::npos, l.signedParams);
        nav->popToViewController(screen.get(), false);
        driver().wait(0.5);
    }
}

TEST_F(ChannelPageTest, CellsShowTheirItemsAndIgnoreTapsWithoutOne) {
    // The price is shown in whole units, so 199.6 becomes 200, and the points follow as a voucher
    // amount.
    auto goods = KXMallChannelGoods::fromDictionary({{"vtrPrice", "199.6"}, {"points", "30"}});
    auto text = mallchannel::priceText(*goods, gfx::Font::system(13));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "¥200+30现金券");
    // With empty points there is no combined text at all, not a text with the price alone.
    goods->points = std::string("");
    EXPECT_FALSE(mallchannel::priceText(*goods, gfx::Font::system(13)));

    // A hot row of two items leaves its third column empty and deaf.
    struct Listener : KXMallProductListCellDelegate {
        int taps = 0;
        void checkProductDetail(const std::shared_ptr<fnd::Object>&) override { ++taps; }
    };
    auto listener = std::make_shared<Listener>();
    auto hot = KXChannelHotCell::create();
    hot->setFrame({0, 0, 320, 93});
    // Two items for three columns: column 3 gets none.
    hot->setItems({item({{"image", "x"}}), item({{"image", "y"}})});
    hot->setDelegate(listener);
    hot->layoutIfNeeded();
    EXPECT_FALSE(hot->column3->imageForState(ui::ControlStateBit::Normal));
    // The handler is called directly for both columns. Column 3 has no item and must not reach the
    // delegate, so two calls count as one tap.
    hot->checkItemDetail(*hot->column3);
    hot->checkItemDetail(*hot->column2);
    EXPECT_EQ(listener->taps, 1);

    // The category bar centres narrow tabs and highlights exactly the chosen one.
    auto bar = KXChannelCategoryCell::create();
    bar->setFrame({0, 0, 320, 35});
    std::vector<std::shared_ptr<KXChannelCategory>> cates;
    for (const char* n : {"全部", "彩妆", "香水"})
        cates.push_back(
            KXChannelCategory::fromDictionary({{"categoryCode", n}, {"categoryName", n}, {"sortNumber", "1"}}));
    bar->setItems(cates);
    const double width = bar->cateScroll->contentSize().width;
    // The centring check below means something only while the tabs are narrower than the bar. A
    // content width of 200, for instance, would need a left inset of 60.
    EXPECT_LT(width, 320);
    EXPECT_DOUBLE_EQ(bar->cateScroll->contentInset().left, (320 - width) / 2);
    // With three tabs, -1 and 3 are out of range and leave no tab selected. Index 1 then selects
    // the tab with tag 2 and no other.
    for (int64_t k : {-1, 3, 1}) {
        bar->setSelectedIdx(k);
        for (int t = 1; t <= 3; ++t)
            EXPECT_EQ(std::dynamic_pointer_cast<ui::Button>(bar->cateScroll->viewWithTag(t))->isSelected(), t == k + 1);
    }
}

// The title cell draws its line from the left edge and then stays laid out: it used to ask for
// another layout from each layout, so it was laid out again on every turn of the run loop.
TEST_F(ChannelPageTest, TitleCellSettlesAfterOneLayout) {
    auto title = KXChannelTitleCell::create();
    title->setFrame({0, 0, 320, 40});
    title->textLabel()->setText("品牌推荐");
    title->setNeedsLayout();
    // The first layout moves the line's start to the left edge, which asks for one more.
    title->layoutIfNeeded();
    title->layoutIfNeeded();
    // The line is one point high along the bottom of the 40-point cell, and the label starts at 12
    // and takes the remaining 308.
    EXPECT_EQ(title->lineView()->frame(), gfx::Rect(0, 39, 320, 1));
    EXPECT_EQ(title->textLabel()->frame(), gfx::Rect(12, 0, 308, 40));
    EXPECT_FALSE(title->needsLayout());
    // A further pass must not request another one; the flag is checked again because the request
    // would come from within the layout.
    title->layoutIfNeeded();
    EXPECT_FALSE(title->needsLayout());
}

// Each failure must clear the busy state, tell the user in the way its request calls for, and
// leave the goods list loadable again.
TEST_F(ChannelPageTest, FailuresAreToldAndLeaveNothingBusy) {
    struct Case {
        const char* name;
        const char* path;
        sandbox::Scripted failure;
        std::string told;   // toast for the page, alert for the goods; "" when handled centrally
        // When set, timedOut(path) is scripted instead of the failure member, so the drop() in
        // those rows is not used.
        bool late = false;  // the reply comes after the transport gave up
    };
    std::vector<Case> cases = {
        {"page http 500", kPage, sandbox::Scripted::http(500), "服务器请求异常"},
        {"page not json", kPage, sandbox::Scripted::raw("<html>busy</html>"), "服务器请求异常"},
        {"page dropped", kPage, sandbox::Scripted::drop(), "网络请求出现异常"},
        {"page status 300", kPage, sandbox::Scripted::reply("300", "频道已下线"), "频道已下线"},
        {"page time-out", kPage, sandbox::Scripted::drop(), "网络请求出现异常", true},
        {"page -1", kPage, sandbox::Scripted::reply("-1", "您的账号在别处登录"), ""},
        {"goods 500", kGoods, sandbox::Scripted::http(500), "服务器请求异常"},
        {"goods dropped", kGoods, sandbox::Scripted::drop(), "网络请求出现异常"},
        {"goods status 300", kGoods, sandbox::Scripted::reply("300", "系统繁忙"), "系统繁忙"},
        {"goods time-out", kGoods, sandbox::Scripted::drop(), "网络请求出现异常", true},
        {"goods 918", kGoods, sandbox::Scripted::reply("918", "不是正式会员"), ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Traces of the previous case have to go first. An old "dismiss" would let settle() return
        // early and satisfy the central check, and an old alert or toast could be read as this
        // case's message.
        seam->calls.clear();
        ui::AlertView::removeAll();
        ui::Hud::hideAll();
        // Used up by the first matching request. In a goods case the page itself loads normally,
        // and the reload at the end of the loop gets the sandbox's real goods.
        server->script(c.path, c.late ? timedOut(c.path) : c.failure, 1);
        open();
        endTimeOuts();
        EXPECT_FALSE(screen->isLoading);
        if (!c.told.empty()) EXPECT_FALSE(hubShowing());
        // Made a std::string so that the text is compared, not two pointers.
        const bool goods = std::string(c.path) == kGoods;
        if (c.told.empty()) {
            EXPECT_TRUE(centrallyDismissed());
            KXLoadHubView::reset();
        } else if (goods) {
            EXPECT_EQ(alertMessage(), c.told);
            // A failed goods load also ends paging; choosing a tab is what starts the list again.
            EXPECT_FALSE(screen->hasMore);
            closeAlert();
        } else {
            EXPECT_EQ(toastText(), c.told);
            // A page that failed to load shows no sections, only the toast.
            EXPECT_EQ(screen->sectionCount, 0);
        }
        // Runs for the centrally handled goods reply as well, after its loading view has been
        // reset above.
        if (goods) {
            // Choosing the tab again lists it from page 1.
            screen->reloadGoodsDataWithCateIndex(0);
            settle();
            EXPECT_EQ(screen->goodsList.size(), 20u);
        }
    }
}
