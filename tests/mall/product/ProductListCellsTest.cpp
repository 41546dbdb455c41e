#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Mall/KXMallHomeItem.h"
#include "HttpKit/Product/KXProductListSummary.h"
#include "kit/MainScreen.h"
#include "mall/product/KXMallMainHotRecommendCell.h"
#include "mall/product/KXMallProductListRowCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "support/AppTestEnv.h"

// The one-product row and the hot-recommendation row of the product lists: what they show of a list
// entry or a home item, kept apart when a row is reused, and what a tap hands on.
namespace {

struct ListCellListener : KXMallProductListCellDelegate {
    std::vector<std::string> calls;
    void checkProductDetail(const std::shared_ptr<fnd::Object>& entry) override {
        auto item = std::dynamic_pointer_cast<KXMallHomeItem>(entry);
        calls.push_back("detail " + (item ? item->name.value_or("?") : std::string("?")));
    }
    void checkVideoWithURL(const std::string& url) override { calls.push_back("video " + url); }
};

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
