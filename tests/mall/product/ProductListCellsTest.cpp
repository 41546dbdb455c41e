#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Mall/KXMallHomeItem.h"
#include "HttpKit/Product/KXMallStoreInfo.h"
#include "HttpKit/Product/KXProductListSummary.h"
#include "kit/KXAdsScrollView.h"
#include "kit/MainScreen.h"
#include "mall/product/KXMallGoodSXCell.h"
#include "mall/product/KXMallMailFullAdsCell.h"
#include "mall/product/KXMallMainHotRecommendCell.h"
#include "mall/product/KXMallProductListRowCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "support/AppTestEnv.h"

// The one-product row, the hot-recommendation row, the flagship-stores banner row and the filter row
// of the product lists: what they show of a list entry, a home item or a store, kept apart when a row
// is reused, and what a tap hands on.
namespace {

struct ListCellListener : KXMallProductListCellDelegate {
    std::vector<std::string> calls;
    void checkProductDetail(const std::shared_ptr<fnd::Object>& entry) override {
        auto item = std::dynamic_pointer_cast<KXMallHomeItem>(entry);
        calls.push_back("detail " + (item ? item->name.value_or("?") : std::string("?")));
    }
    void checkVideoWithURL(const std::string& url) override { calls.push_back("video " + url); }
    void checkMoreStore() override { calls.push_back("more stores"); }
};

// A listener that answers none of the optional operations.
struct DeafListener : KXMallProductListCellDelegate {};

std::shared_ptr<KXMallHomeItem> listHomeItem(fnd::Value dict) { return KXMallHomeItem::initWithDictionary(dict); }

}  // namespace

class ProductListCellsTest : public AppTestEnv {
protected:
    std::shared_ptr<ui::ViewController> host;
    std::shared_ptr<ListCellListener> listener = std::make_shared<ListCellListener>();
    void SetUp() override {
        AppTestEnv::SetUp();
        host = ui::ViewController::create();
        show(host);
    }
    void place(const std::shared_ptr<ui::View>& cell, double height) {
        cell->setFrame({0, 80, MainScreen::bounds().width(), height});
        host->view()->addSubview(cell);
        cell->layoutIfNeeded();
        driver().runLoop();
    }
};

TEST_F(ProductListCellsTest, ARowShowsMoneyAndCouponsOfItsOwnEntryOnly) {
    auto row = KXMallProductListRowCell::create("row");
    row->delegate = listener;
    place(row, 97);
    struct Case {
        const char* name;
        std::shared_ptr<fnd::Object> entry;
        const char* title;
        const char* price;  // "" for an empty label
        const char* video;  // nullptr: no video button
    };
    const Case cases[] = {
        {"list entry with a video",
         KXProductListSummary::initWithJsonData(fnd::Value{{"productName", "醇香挂耳咖啡 10 包"},
                                                           {"price", "99.40"},
                                                           {"points", "200"},
                                                           {"productVideoUrl", "http://clips.example/v/9.mjpeg"}}),
         "醇香挂耳咖啡 10 包", "￥99 + 200现金券", "http://clips.example/v/9.mjpeg"},
        {"home item without a price", listHomeItem(fnd::Value{{"name", "竹纤维毛巾"}, {"points", "8"}}), "竹纤维毛巾",
         "", nullptr},
        {"home item with a price and a video",
         listHomeItem(fnd::Value{{"name", "蓝牙音箱"},
                                 {"price", "129.50"},
                                 {"points", "20"},
                                 {"vidoUrl", "http://clips.example/v/3.mjpeg"}}),
         "蓝牙音箱", "￥129.50 + 20现金券", "http://clips.example/v/3.mjpeg"},
        {"list entry without a video",
         KXProductListSummary::initWithJsonData(
             fnd::Value{{"productName", "保温杯"}, {"price", "45"}, {"points", "5"}}),
         "保温杯", "￥45 + 5现金券", nullptr},
    };
    // One row, reused from entry to entry.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.entry);
        listener->calls.clear();
        row->setItem(c.entry);
        row->layoutIfNeeded();
        driver().runLoop();
        EXPECT_EQ(driver().drawnTextFault(c.title), "");
        EXPECT_EQ(row->price->text(), c.price);
        if (*c.price) {
            EXPECT_EQ(driver().drawnTextFault(c.price), "");
        }
        EXPECT_EQ(row->video->isHidden(), c.video == nullptr);
        if (c.video) {
            ASSERT_TRUE(driver().tap(*row->video));
            driver().runLoop();
            EXPECT_EQ(listener->calls, std::vector<std::string>{std::string("video ") + c.video});
        }
    }
}

TEST_F(ProductListCellsTest, AHotRecommendationTapReportsTheItemOfItsHalf) {
    auto cell = KXMallMainHotRecommendCell::create("hot");
    cell->delegate = listener;
    const double W = MainScreen::bounds().width();
    place(cell, 120);
    const std::string picture = server->baseUrl() + "/img/p/100001-1_300X300.jpg";
    cell->setHotScale({listHomeItem(fnd::Value{{"name", "左边"}, {"pictureUrl", picture}}),
                       listHomeItem(fnd::Value{{"name", "右边"}, {"pictureUrl", picture}})});
    EXPECT_TRUE(driver().waitUntil([&] { return cell->leftImage->image() && cell->rightImage->image(); }));
    driver().tapAt(cell->convertPointTo({W * 0.75, 60}, nullptr));
    driver().tapAt(cell->convertPointTo({W * 0.25, 60}, nullptr));
    driver().runLoop();
    // One item only: its right half reports nothing.
    cell->setHotScale({listHomeItem(fnd::Value{{"name", "唯一"}})});
    driver().tapAt(cell->convertPointTo({W * 0.75, 60}, nullptr));
    driver().runLoop();
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"detail 右边", "detail 左边"}));
}

TEST_F(ProductListCellsTest, AFlagshipRowShowsItsTitleAndThePicturesOfItsOwnList) {
    const double W = MainScreen::bounds().width();
    auto cell = KXMallMailFullAdsCell::create("ads");
    cell->delegate = listener;
    cell->setTitle(std::string("品牌旗舰店"));
    const std::string base = server->baseUrl() + "/img/";
    auto store = [&](const std::string& id, const std::string& name) {
        auto s = KXMallStoreInfo::create();
        s->initWithDataInfo(fnd::Value{{"store_id", id}, {"store_name", name}, {"img", base + "sb/" + id + ".jpg"}});
        return s;
    };
    // Items and stores mixed; an entry of another kind shows no picture.
    std::vector<std::shared_ptr<fnd::Object>> first = {
        listHomeItem(fnd::Value{{"name", "蓝牙音箱"}, {"pictureUrl", base + "h/1.jpg"}}), store("301", "极客派旗舰店"),
        KXProductListSummary::initWithJsonData(fnd::Value{{"productName", "保温杯"}})};
    cell->setAdsData(first);
    place(cell, 150);
    ASSERT_TRUE(cell->banner);
    // Below the titled strip: the title, the lines and "更多旗舰店" take the top 32 points.
    EXPECT_EQ(cell->banner->frame(), (gfx::Rect{0, 32, W, 150 - 33}));
    EXPECT_EQ(cell->adsContents(), (std::vector<std::string>{base + "h/1.jpg", base + "sb/301.jpg"}));
    EXPECT_EQ(driver().drawnTextFault("品牌旗舰店"), "");
    EXPECT_EQ(driver().drawnTextFault("更多旗舰店"), "");
    EXPECT_EQ(cell->textLabel()->frame(), (gfx::Rect{7, 7, 160, 20}));
    EXPECT_TRUE(cell->banner->autoScroll());

    ASSERT_TRUE(driver().tap("更多旗舰店"));
    cell->banner->didTapView();  // the first picture, as the banner's tap recognizer reports it
    driver().runLoop();
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"more stores", "detail 蓝牙音箱"}));

    // Reused for another row: a new title and list replace the old ones everywhere.
    listener->calls.clear();
    cell->setTitle(std::string("进口馆"));
    auto only = store("302", "全球好酒进口馆");
    cell->setAdsData({only});
    cell->layoutIfNeeded();
    driver().runLoop();
    EXPECT_EQ(driver().drawnTextFault("进口馆"), "");
    EXPECT_EQ(driver().findByText("品牌旗舰店"), nullptr);
    EXPECT_EQ(cell->adsContents(), std::vector<std::string>{base + "sb/302.jpg"});
    ASSERT_EQ(cell->banner->curViews.size(), 1u);
    EXPECT_EQ(KXAdsScrollView::addressOf(*cell->banner->curViews[0]), base + "sb/302.jpg");
    // A tap outside the list, and taps a listener does not answer, do nothing.
    cell->didClickAdsIndex(1);
    cell->didClickAdsIndex(-1);
    EXPECT_TRUE(listener->calls.empty());
    auto deaf = std::make_shared<DeafListener>();
    cell->delegate = deaf;
    ASSERT_TRUE(driver().tap("更多旗舰店"));
    cell->didClickAdsIndex(0);
    EXPECT_TRUE(listener->calls.empty());
    // With the listener back, the tapped entry is the new list's store.
    std::shared_ptr<fnd::Object> tapped;
    struct StoreListener : KXMallProductListCellDelegate {
        std::shared_ptr<fnd::Object>* out;
        void checkProductDetail(const std::shared_ptr<fnd::Object>& e) override { *out = e; }
    };
    auto storeListener = std::make_shared<StoreListener>();
    storeListener->out = &tapped;
    cell->delegate = storeListener;
    cell->didClickAdsIndex(0);
    EXPECT_EQ(tapped, only);
    // An entry without a picture does not shift the ones after it: the first picture is the store.
    cell->setAdsData({KXProductListSummary::initWithJsonData(fnd::Value{{"productName", "保温杯"}}), only});
    tapped = nullptr;
    cell->didClickAdsIndex(0);
    EXPECT_EQ(tapped, only);
    tapped = nullptr;
    cell->didClickAdsIndex(1);
    EXPECT_EQ(tapped, nullptr);
}

TEST_F(ProductListCellsTest, AFlagshipRowWithoutTitleGivesTheBannerItsWholeHeight) {
    auto cell = KXMallMailFullAdsCell::create("ads");
    place(cell, 150);
    ASSERT_TRUE(cell->banner);
    EXPECT_EQ(cell->banner->frame(), (gfx::Rect{0, 0.5, MainScreen::bounds().width(), 149.5}));
    EXPECT_TRUE(cell->adsContents().empty());
    EXPECT_TRUE(cell->textLabel()->text().empty());
}

TEST_F(ProductListCellsTest, AFilterRowDrawsItsIconAndWholeName) {
    auto cell = std::make_shared<KXMallGoodSXCell>(ui::TableViewCellStyle::Default, "sx");
    EXPECT_EQ(cell->headImg->frame(), (gfx::Rect{14, 17.5, 15, 15}));
    EXPECT_EQ(cell->headImg->contentMode, ui::ContentMode::ScaleAspectFit);
    EXPECT_EQ(cell->nameLab->frame(), (gfx::Rect{40, 17, 200, 16}));
    EXPECT_EQ(cell->nameLab->font().size, 14);
    place(cell, 50);
    // Reused for another row: the name the owner gives last is the one drawn.
    for (const char* name : {"价格区间", "全部品牌与旗舰店"}) {
        SCOPED_TRACE(name);
        cell->nameLab->setText(name);
        driver().runLoop();
        EXPECT_EQ(driver().drawnTextFault(name), "");
    }
    EXPECT_EQ(driver().findByText("价格区间"), nullptr);
}
