/*
 * Checks three parts of a product list: what a tile draws for an entry, which type and direction
 * the sort bar reports for each tap, and how a flat list of objects is split into rows of two. The
 * tile and the bar are added straight to the app window over a plain screen and given time to draw
 * before they are read or tapped. The row manager needs no screen and is tested through its return
 * values alone.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HttpKit/Product/KXProductListSummary.h"
#include "kit/widgets/KXShengView.h"
#include "mall/product/KXMallProductManager.h"
#include "mall/product/KXMallProductView.h"
#include "mall/product/KXProductSortView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "support/AppTestEnv.h"

// The product tile, the sort bar and the rows of two, shown in a window.
class ProductTileAndSortTest : public AppTestEnv {
protected:
    // The stock comes in as a number and is stored as a string, so a case can also give a negative
    // one. Each call returns a new object, which matters because the tile ignores an entry it
    // already shows.
    std::shared_ptr<KXProductListSummary> entry(const std::string& price, int stock, const std::string& video = "") {
        fnd::Value v = {{"productId", "100002"},
                        {"productName", "极客派折叠 F3 折叠屏手机"},
                        {"price", price},
                        {"points", "325"},
                        {"stock", std::to_string(stock)}};
        if (!video.empty()) v["productVideoUrl"] = video;
        return KXProductListSummary::initWithJsonData(v);
    }
    struct Sorts : KXProductSortViewDelegate {
        std::vector<std::pair<int, bool>> got;
        void didSortWithType(int type, bool ascend) override { got.emplace_back(type, ascend); }
    };
};

TEST_F(ProductTileAndSortTest, TheTileShowsPriceStockNoteBadgeAndVideoMark) {
    show(ui::ViewController::create());
    auto tile = KXMallProductView::create(gfx::Rect{0, 100, 159.5, 262});
    app->window().addSubview(tile);
    struct Case {
        const char* price;
        int stock;
        const char* shown;
        const char* note;  // nullptr: no note
    };
    // Prices are rounded to whole yuan: 199.60 becomes 200 and 0.50 becomes 0. A stock of 10 has
    // no note, 9 and 1 give the count left, and 0 or less reads as sold out.
    const Case cases[] = {
        {"199.40", 10, "￥199", nullptr}, {"199.60", 9, "￥200", "剩余9件"}, {"6500.00", 1, "￥6500", "剩余1件"},
        {"0.50", 0, "￥0", "卖光了"},     {"12.00", -3, "￥12", "卖光了"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        tile->setData(entry(c.price, c.stock, c.stock == 1 ? "{sandbox}/media/v/100002.mjpeg" : ""));
        driver().wait(0.5);
        EXPECT_EQ(tile->priceLabel->text(), c.shown);
        EXPECT_EQ(driver().drawnTextFault("极客派折叠 F3 折叠屏手机"), "");
        EXPECT_EQ(driver().drawnTextFault(c.shown), "");
        EXPECT_EQ(tile->sheng->sheng, "325");
        EXPECT_EQ(tile->cameraView->isHidden(), c.stock != 1);
        if (c.note) {
            ASSERT_TRUE(tile->hasStockView());
            EXPECT_FALSE(tile->stockView()->isHidden());
            EXPECT_EQ(tile->stockLabel->text(), c.note);
            EXPECT_EQ(driver().drawnTextFault(c.note), "");
        } else {
            // The stock view need not exist while no note has been shown, so hasStockView is asked
            // before the view is touched.
            EXPECT_TRUE(!tile->hasStockView() || tile->stockView()->isHidden());
        }
    }
    // The entry already shown: nothing changes, even if the record did.
    auto same = entry("88.00", 20);
    tile->setData(same);
    same->productName = std::string("改过的名字");
    tile->setData(same);
    EXPECT_EQ(tile->titleLabel->text(), "极客派折叠 F3 折叠屏手机");
    // Any other object is kept but shows nothing new.
    tile->setData(KXMallProductManager::create());
    EXPECT_EQ(tile->priceLabel->text(), "￥88");
}

TEST_F(ProductTileAndSortTest, EachSortButtonKeepsItsOwnDirection) {
    show(ui::ViewController::create());
    auto bar = KXProductSortView::create(gfx::Rect{0, 100, 320, 34});
    auto sorts = std::make_shared<Sorts>();
    bar->delegate = sorts;
    app->window().addSubview(bar);
    driver().wait(0.5);
    for (const char* t : {"价格", "价格", "价格", "销量", "价格", "上架时间"}) ASSERT_TRUE(tapText(t)) << t;
    // 价格 goes up, down, up, then 销量 starts with its own up. The fifth tap gives 价格 down, because
    // it carries on from its last up; a reset on leaving the button would report up again.
    EXPECT_EQ(sorts->got,
              (std::vector<std::pair<int, bool>>{{1, true}, {1, false}, {1, true}, {2, true}, {1, false}, {3, true}}));
    // Only the last tapped button is red.
    EXPECT_EQ(bar->buttons()[2]->titleColorForState(ui::ControlStateBit::Selected), gfx::Color::rgb255(255, 0, 0));
    EXPECT_EQ(bar->buttons()[0]->titleColorForState(ui::ControlStateBit::Normal), gfx::Color::whiteLevel(0.4));
    for (const char* t : {"价格", "销量", "上架时间"}) EXPECT_EQ(driver().drawnTextFault(t), "");
}

TEST_F(ProductTileAndSortTest, RowsOfTwoAreToppedUpBeforeNewRowsBegin) {
    auto obj = [] { return std::static_pointer_cast<fnd::Object>(KXMallProductManager::create()); };
    std::vector<std::shared_ptr<fnd::Object>> five{obj(), obj(), obj(), obj(), obj()};
    auto m = KXMallProductManager::initWithMatchObjs(five);
    // Five objects make rows of 2, 2 and 1; index 3 lies past the last row and gives null.
    ASSERT_EQ(m->section(), 3u);
    EXPECT_EQ(m->objectAtIndex(2)->count(), 1u);
    EXPECT_FALSE(m->objectAtIndex(3));
    std::vector<std::shared_ptr<fnd::Object>> three{obj(), obj(), obj()};
    m->addMatchObjs(three);
    ASSERT_EQ(m->section(), 4u);
    // The first new object takes the free place in row 2 and the other two form row 3, so 8
    // objects fill 4 rows.
    EXPECT_EQ(m->objectAtIndex(2)->objectAtRow(1), three[0]);
    EXPECT_EQ(m->objectAtIndex(3)->objectAtRow(0), three[1]);
    EXPECT_EQ(m->objectAtIndex(3)->count(), 2u);
    m->removeAllObject();
    EXPECT_EQ(m->section(), 0u);
}
