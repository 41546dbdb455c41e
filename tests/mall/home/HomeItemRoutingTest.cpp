/*
 * Checks where a tap on a mall home entry leads. The result is read through topScreen, which turns
 * the view controller on top of the navigation stack into a short string, so a destination is
 * checked with one string compare. One test hands made-up entries to checkProductDetail and also
 * counts sign-in prompts and visit events; another scrolls the home to its real board views and
 * taps them. Both pop back to the root after each case, because the next one has to start from the
 * home. The remaining tests cover the signed web link and the address and body of the
 * business-type request.
 */
#include "HttpKit/Mall/KXActivityGoodsRequest.h"
#include "HttpKit/Mall/KXGetTranscationTypeRequest.h"
#include "HttpKit/Product/KXMallSearchGoodsRequest.h"
#include "MallHomeTestEnv.h"
#include "core/Constants.h"
#include "core/DVHttpManager.h"
#include "flower/KXFlowerDetailViewController.h"
#include "flower/KXFlowerSubListViewController.h"
#include "kit/AppShell.h"
#include "kit/KXActiveWebViewController.h"
#include "mall/activity/KXActivityProductListViewController.h"
#include "mall/channel/KXChannelViewController.h"
#include "mall/home/HomeCellSupport.h"
#include "mall/home/KXMallHomeBrandAdsCell.h"
#include "mall/home/KXMallHomeBrandView.h"
#include "mall/home/KXMallHomeCategoryCollectionCell.h"
#include "mall/home/KXMallHomeFashionScrollCell.h"
#include "mall/home/KXMallHomeFashionView.h"
#include "mall/home/KXMallHomeLifeCell.h"
#include "mall/home/KXMallHomeProductCollectionCell.h"
#include "mall/home/KXMallHomeTitleCell.h"
#include "mall/home/KXSecondKillViewController.h"
#include "mall/product/KXMallProductListViewController.h"
#include "mall/product/KXProductDetailViewController.h"

// Where a home entry leads, by item type and business type, and the signed web link.
class HomeItemRoutingTest : public MallHomeTestEnv {
protected:
    // Counts calls to loadLoginView in place of showing a login screen. The count is what tells a
    // sign-in prompt from an entry that leads nowhere, since topScreen gives "home" for both.
    struct SignInShell : AppShell {
        int signIns = 0;
        void loadLoginView() override { ++signIns; }
    };
    std::shared_ptr<SignInShell> shell = std::make_shared<SignInShell>();
    // The base is set up first and torn down last; the counting shell is put in after it and taken
    // out before it.
    void SetUp() override {
        MallHomeTestEnv::SetUp();
        AppShell::setShared(shell);
    }
    void TearDown() override {
        AppShell::setShared(nullptr);
        MallHomeTestEnv::TearDown();
    }
    // Counts the visit events of one type that the test server has received so far. The search
    // text includes both quotes around the type, so looking for "5" does not also match "55". The
    // count runs over the whole test, so callers compare it with an earlier reading.
    size_t visits(const std::string& type) {
        size_t n = 0;
        for (const auto& r : server->requests())
            if (r.path.ends_with("/xclk/vo") &&
                r.field("data").find("\"obj_type\":\"" + type + "\"") != std::string::npos)
                ++n;
        return n;
    }
    // The screen on top, in a few words.
    std::string topScreen() {
        // The casts are tried in order and the first match names the screen. A field that is not
        // set is written as empty text, so it shows up as a failed compare and not as an
        // exception.
        auto vc = nav->topViewController();
        if (vc == home) return "home";
        if (auto d = std::dynamic_pointer_cast<KXProductDetailViewController>(vc))
            return "detail " + d->goodsId.value_or("");
        if (auto f = std::dynamic_pointer_cast<KXFlowerDetailViewController>(vc))
            return "flower " + f->produceID.value_or("") + " " + f->headImgUrl.value_or("");
        if (auto a = std::dynamic_pointer_cast<KXActivityProductListViewController>(vc))
            return "activity " + a->getDataReq->reqParam.value_or("");
        // One controller serves two routes: with an activity request it is a flower list, without
        // one it is a flower category known by id and name.
        if (auto f = std::dynamic_pointer_cast<KXFlowerSubListViewController>(vc))
            return f->getActiveDataReq
                       ? "flower list " + f->getActiveDataReq->reqParam.value_or("")
                       : "flower category " + f->categoryID.value_or("") + " " + f->categoryName.value_or("");
        if (auto l = std::dynamic_pointer_cast<KXMallProductListViewController>(vc)) {
            // The search request is looked at first, so a list holding both requests would be
            // reported as a search. With neither request the answer is the bare "list".
            if (l->getSearchDataReq) return "search " + l->getSearchDataReq->searchType.value_or("");
            if (l->getActiveDataReq) return std::string("recommend ") + (l->showRecommendGoods ? "YES" : "NO");
            return "list";
        }
        if (auto w = std::dynamic_pointer_cast<KXActiveWebViewController>(vc))
            return std::string("web") + (w->needShare ? " share" : "");
        if (auto c = std::dynamic_pointer_cast<KXChannelViewController>(vc))
            return "channel " + c->channelCode.value_or("") + " " + c->channelName.value_or("");
        if (std::dynamic_pointer_cast<KXSecondKillViewController>(vc)) return "seckill";
        return "other";
    }
};

// Runs one entry through checkProductDetail for each pair of item type and business type in the
// table. A screen of "home" means nothing was pushed, as for 01 with business type 02, or for type
// 13 even when signed in.
TEST_F(HomeItemRoutingTest, EveryItemTypeReachesItsScreen) {
    openHome();
    struct Route {
        const char* type;
        const char* business;
        bool signedIn;
        std::string screen;
        const char* visitType;  // the visit event it sends, if any
    };
    const std::string pic = server->baseUrl() + "/img/p/100001-1.jpg";
    // Rows share the same name, picture and url, so the expected text shows which field a screen
    // was fed from. For type 11, "CH7" occurs only in the url and "名字" only in the name; type 02
    // takes the whole url as its request parameter.
    const Route routes[] = {
        {"01", "01", false, "detail 100001", nullptr},
        {"01", "04", false, "flower 100001 " + pic, nullptr},
        {"01", "02", false, "home", nullptr},
        {"02", "01", false, "activity productId=100001&channelCode=CH7", nullptr},
        {"02", "04", false, "flower list productId=100001&channelCode=CH7", nullptr},
        {"02", "03", false, "home", nullptr},
        {"03", "01", false, "search 10", nullptr},
        {"04", "01", false, "search 20", nullptr},
        {"04", "04", false, "flower category 100001 名字", nullptr},
        {"05", "01", false, "search 30", nullptr},
        {"06", "01", false, "search 10", nullptr},
        {"07", "01", false, "web", "99"},
        {"08", "01", false, "recommend YES", nullptr},
        {"09", "01", false, "recommend YES", nullptr},
        {"10", "01", false, "home", nullptr},
        {"10", "01", true, "web share", "99"},
        {"11", "01", false, "channel CH7 名字", "5"},
        {"12", "01", false, "home", nullptr},
        {"12", "01", true, "seckill", "5"},
        {"13", "01", true, "home", nullptr},
    };
    std::vector<std::string> screens;
    for (const auto& r : routes) {
        SCOPED_TRACE(std::string(r.type) + "/" + r.business);
        // Set again for each row, because the flag keeps the value of the row before. Types 10 and
        // 12 appear once with each value.
        defaults().setBool(kIsLogin, r.signedIn);
        // Both counters grow over the whole table, so each row takes its own starting value and
        // checks the difference. A null visitType means the row makes no claim about visits.
        const size_t signIns = shell->signIns;
        const size_t before = r.visitType ? visits(r.visitType) : 0;
        home->checkProductDetail(item({{"type", r.type},
                                       {"businessType", r.business},
                                       {"name", "名字"},
                                       {"pictureUrl", pic},
                                       {"url", "productId=100001&channelCode=CH7"}}));
        driver().runLoop();
        EXPECT_EQ(topScreen(), r.screen);
        // Signed out, types 10 and 12 ask for sign-in instead.
        const bool gated = !r.signedIn && (std::string(r.type) == "10" || std::string(r.type) == "12");
        EXPECT_EQ(shell->signIns - signIns, gated ? 1u : 0u);
        // The event reaches the server some time after the tap is handled, so the count is polled
        // until it is exactly one above the starting value.
        if (r.visitType) EXPECT_TRUE(until([&] { return visits(r.visitType) == before + 1; }));
        // Without this, a row that expects "home" would still see the screen pushed by the row
        // before it.
        nav->popToRootViewController(false);
        driver().runLoop();
    }
}

// The home's own board views, on the sandbox's page: each is drawn with its entry (its text whole,
// its picture in), and a tap on it opens what the entry names.
TEST_F(HomeItemRoutingTest, TheBoardViewsAreDrawnAndATapOpensTheirEntry) {
    openHome();
    auto& cv = *home->collectionView;
    // The first view of class T that pred accepts, dragged up into the middle of the page as a member
    // scrolls, the page settled.
    auto bring = [&]<class T>(std::function<bool(T&)> pred) -> std::shared_ptr<T> {
        // Needs both a match and visibility, so a matching view that is off screen is passed over
        // and the scrolling goes on.
        auto look = [&]() -> std::shared_ptr<T> {
            for (auto& v : driver().findAll<T>())
                if (pred(*v) && driver().isVisible(*v)) return v;
            return nullptr;
        };
        // Starts from the top each time, since the search only moves down and the last board may
        // have left the page further on.
        cv.setContentOffset({0, 0});
        EXPECT_TRUE(driver().waitIdle());
        std::shared_ptr<T> found;
        // Looks before each drag, so a view already on the first page is found without scrolling.
        // Each drag moves the finger 240 points up, from 440 to 200, and 40 looks is the limit.
        for (int i = 0; i < 40 && !(found = look()); ++i) {
            driver().drag({160, 440}, {160, 200});
            EXPECT_TRUE(driver().waitIdle());
        }
        if (!found) return nullptr;
        // Up into the middle: clear of the bar above and the tabs below.
        double y = found->convertRectTo(found->bounds(), nullptr).midY();
        if (y > 300) driver().drag({160, y}, {160, 300});
        EXPECT_TRUE(driver().waitIdle());
        // Searches again after the last drag, so the caller gets the view that is visible now and
        // not one remembered from before the page moved.
        return look();
    };
    // An image view can hold an image before its own picture has arrived, so the shared loading
    // image is ruled out by comparing pixels.
    auto pictured = [](const ui::ImageView& v) {
        return v.image() && !v.image().sharesPixelsWith(mallhome::loadingImage());
    };
    auto named = [](const std::shared_ptr<ui::Label>& label, const char* text) { return label->text() == text; };
    struct Board {
        const char* what;
        // The view a member taps, once on screen.
        std::function<std::shared_ptr<ui::View>()> find;
        // An empty list skips the text check, as for the life and brand ads boards.
        std::vector<const char*> texts;        // drawn whole
        std::function<bool(ui::View&)> shown;  // its pictures are in
        std::string screen;                    // what a tap opens
    };
    const std::vector<Board> boards{
        {"title row of the brand boost",
         [&] {
             return bring.operator()<KXMallHomeTitleCell>(
                 [&](KXMallHomeTitleCell& c) { return named(c.titleLabel, "品牌特卖"); });
         },
         {"品牌特卖", "更多>>"},
         [](ui::View& v) { return bool(static_cast<KXMallHomeTitleCell&>(v).iconImg->image()); },
         "list"},
        {"brand-boost tile",
         [&] {
             return bring.operator()<KXMallHomeBrandView>(
                 [&](KXMallHomeBrandView& t) { return named(t.nameLab, "禾田柠檬蜂蜜茶"); });
         },
         {"禾田柠檬蜂蜜茶", "¥96+4现金券"},
         [&](ui::View& v) { return pictured(*static_cast<KXMallHomeBrandView&>(v).productImg); },
         "detail 100120"},
        {"category",
         [&] {
             return bring.operator()<KXMallHomeCategoryCollectionCell>(
                 [&](KXMallHomeCategoryCollectionCell& c) { return named(c.titleLab, "数码"); });
         },
         {"数码"},
         [&](ui::View& v) { return pictured(*static_cast<KXMallHomeCategoryCollectionCell&>(v).icon); },
         "search 20"},
        {"fashion scroll",
         [&] {
             return bring.operator()<KXMallHomeFashionView>(
                 [&](KXMallHomeFashionView& t) { return named(t.cateLab, "素衣针织长裙 秋冬"); });
         },
         {"素衣针织长裙 秋冬"},
         [&](ui::View& v) { return pictured(*static_cast<KXMallHomeFashionView&>(v).imgView); },
         "detail 100139"},
        {"life",
         [&] {
             return bring.operator()<KXMallHomeLifeCell>([](KXMallHomeLifeCell& c) {
                 return c.item() && c.item()->name.value_or("") == "云眠水洗棉床品三件套";
             });
         },
         {},
         [&](ui::View& v) {
             // The cell's image view is not reached by name here: the image views on the page are
             // gone through, and one inside this cell with its picture in is enough.
             for (auto& p : driver().findAll<ui::ImageView>())
                 if (p->isDescendantOf(&v) && pictured(*p)) return true;
             return false;
         },
         "detail 100218"},
        {"brand ads",
         [&]() -> std::shared_ptr<ui::View> {
             // The tap target is the second button, not the cell, so the whole search result is
             // narrowed down to it. Null is passed on for the ASSERT_TRUE to catch.
             auto cell = bring.operator()<KXMallHomeBrandAdsCell>([](KXMallHomeBrandAdsCell&) { return true; });
             return cell ? cell->button2 : nullptr;
         },
         {},
         [](ui::View& v) {
             // Gets from button2 back to its cell, two levels up. The cast is unchecked, so this
             // has to follow any change in how deep the buttons sit in the cell.
             auto& cell = static_cast<KXMallHomeBrandAdsCell&>(*v.superview()->superview());
             return cell.button1->currentImage() && cell.button2->currentImage();
         },
         "search 10"},
        {"recommended goods",
         [&] {
             return bring.operator()<KXMallHomeProductCollectionCell>(
                 [&](KXMallHomeProductCollectionCell& c) { return named(c.nameLab, "疾风 TPE防滑瑜伽垫"); });
         },
         {"疾风 TPE防滑瑜伽垫", "¥180+17现金券"},
         [&](ui::View& v) { return pictured(*static_cast<KXMallHomeProductCollectionCell&>(v).productImg); },
         "detail 100279"},
    };
    // Each drawn: its texts whole, its pictures in.
    for (const auto& b : boards) {
        SCOPED_TRACE(b.what);
        auto v = b.find();
        // An ASSERT and not an EXPECT, because the view is dereferenced below; a board that is not
        // found ends the test.
        ASSERT_TRUE(v);
        for (const char* text : b.texts) EXPECT_EQ(driver().drawnTextFault(text), "") << text;
        EXPECT_TRUE(driver().waitUntil([&] { return b.shown(*v); }));
    }
    // Each tapped: what its entry names opens.
    for (const auto& b : boards) {
        SCOPED_TRACE(b.what);
        // Found afresh, because the first loop went on to scroll to the other boards.
        auto v = b.find();
        ASSERT_TRUE(v);
        EXPECT_TRUE(driver().isVisible(*v));
        EXPECT_TRUE(driver().tap(*v));
        driver().runLoop();
        EXPECT_EQ(topScreen(), b.screen);
        nav->popToRootViewController(false);
        driver().runLoop();
    }
}

TEST_F(HomeItemRoutingTest, TheSignedLinkGoesOnlyToTheClubsHosts) {
    // The path holds a Chinese name and a blank on purpose, to exercise the escaping: each of the
    // characters becomes three escaped UTF-8 bytes and the blank becomes %20, while the "?" that
    // opens the query stays as it is.
    const std::string club = setting("gatewayBase") + "/h5/活动 页";
    // Signed out: no member, so user_id and token are left out, never "(null)".
    std::string link = KXMallHomeViewController::signedLink(club);
    EXPECT_NE(link.find("?app_key="), std::string::npos);
    EXPECT_NE(link.find("&signature="), std::string::npos);
    EXPECT_EQ(link.find("user_id"), std::string::npos);
    EXPECT_EQ(link.find("(null)"), std::string::npos);
    // The whole link is escaped for a URL: no blank or raw Chinese is left.
    EXPECT_NE(link.find("%E6%B4%BB%E5%8A%A8%20%E9%A1%B5?"), std::string::npos);
    // Signed in, with a query already: "&" joins, and the member's values come last.
    auto user = signIn("100861");
    link = KXMallHomeViewController::signedLink(setting("gatewayBase") + "/h5/a?x=1");
    // The query x=1 is kept in front and app_key is joined with "&", where the link without a
    // query opened one with "?".
    EXPECT_NE(link.find("/h5/a?x=1&app_key="), std::string::npos);
    EXPECT_NE(link.find("&app_from=IOS&user_id=100861&token="), std::string::npos);
    // Another host gets none of it.
    EXPECT_EQ(KXMallHomeViewController::signedLink("https://example.org/p?q=1"), "https://example.org/p?q=1");
}

// Covers a bare host, a base with a path and closing slash, and a base with its own port. In the
// second, the port goes between host and path, and "/api/" joins "index" with a single slash. In
// the third, 8123 is kept.
TEST_F(HomeItemRoutingTest, TheBusinessTypeAddressAddsPort80OnlyWhenNoneIsNamed) {
    struct Case {
        const char* base;
        const char* address;
    };
    for (const Case& c :
         {Case{"http://gw.example.com", "http://gw.example.com:80/index/getBusinessType.action"},
          Case{"http://gw.example.com/api/", "http://gw.example.com:80/api/index/getBusinessType.action"},
          Case{"http://127.0.0.1:8123", "http://127.0.0.1:8123/index/getBusinessType.action"}}) {
        SCOPED_TRACE(c.base);
        EXPECT_EQ(KXGetTranscationTypeRequest::addressFor(c.base), c.address);
    }
    // It asks with the client's version in "data".
    auto req = KXGetTranscationTypeRequest::create();
    req->clientVersion = "3.2.0";
    auto out = sendAndWait(req);
    // The completion must have run exactly once before the body is read. The body is compared as a
    // whole, so an extra key in the JSON would fail too.
    EXPECT_EQ(out->calls, 1);
    EXPECT_EQ(sent("/index/getBusinessType.action", "data"), "{\"clientVersion\":\"3.2.0\"}");
}
