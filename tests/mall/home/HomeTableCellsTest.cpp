/*
 * Places single home board rows on a bare host screen and checks their layout, their text and the
 * entry a tap hands to the delegate. A test sizes a row from the screen width, fills it through
 * its setters, and then sends touches by coordinate, by button event or by visible text. The
 * listener writes what it is told into one list, which is compared in full near the end. That
 * compare also proves that touches on empty places and title rows sent nothing. The last test
 * needs no listener: it measures the lines around a section title.
 */
#include "kit/MainScreen.h"
#include "kit/widgets/KXAutolayoutBtn.h"
#include "mall/home/KXEspecialCheapCell.h"
#include "mall/home/KXMallHomeCategoryCell.h"
#include "mall/home/KXMallHomeTileTypeCell.h"
#include "mall/home/KXMallMailTileAdsCell.h"
#include "mall/home/KXMallMainTileAdsCell.h"
#include "mall/home/KXMallMainTileView.h"
#include "mall/home/KXMallSectionView.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "support/AppTestEnv.h"

// The board rows of the home drawn as table cells: what they show and which
// entry a tap hands on.
struct HomeRowListener : KXMallProductListCellDelegate {
    // One list for the three callbacks, so the order between different kinds of call is checked as
    // well.
    std::vector<std::string> calls;
    // The delegate gets a general object, so it is cast first. A null or foreign object is logged
    // as "detail ?" and shows up in the compare.
    void checkProductDetail(const std::shared_ptr<fnd::Object>& entry) override {
        auto item = std::dynamic_pointer_cast<KXMallHomeItem>(entry);
        calls.push_back("detail " + (item ? item->name.value_or("?") : std::string("?")));
    }
    void refreshRecomment() override { calls.push_back("refresh"); }
    void checkMoreSpecialCheap() override { calls.push_back("more"); }
};

namespace {

// A null price or points leaves the key out of the dictionary altogether, which is how the tests
// make an entry without a price.
std::shared_ptr<KXMallHomeItem> homeEntry(const std::string& name, const char* price, const char* points) {
    fnd::Value dict = fnd::Value::object();
    dict["name"] = name;
    if (price) dict["price"] = price;
    if (points) dict["points"] = points;
    return KXMallHomeItem::initWithDictionary(dict);
}

}  // namespace

class HomeTableCellsTest : public AppTestEnv {
protected:
    std::shared_ptr<ui::ViewController> host;
    std::shared_ptr<HomeRowListener> listener = std::make_shared<HomeRowListener>();
    // S is the screen width and R a row height that grows with it: 138 at a width of 320, about
    // 161.7 at 375.
    double S = 0, R = 0;
    void SetUp() override {
        AppTestEnv::SetUp();
        host = ui::ViewController::create();
        show(host);
        S = MainScreen::bounds().width();
        R = S / 320 * 138;
    }
    // Lays the cell out at once and lets the loop run, so frames can be read and touches sent as
    // soon as this returns.
    template <class Cell>
    void place(const std::shared_ptr<Cell>& cell, double height) {
        cell->setFrame({0, 70, S, height});
        host->view()->addSubview(cell);
        cell->layoutIfNeeded();
        driver().runLoop();
    }
    // The text must be found, be visible and be drawn without a fault. The order matters, as the
    // later checks dereference the result of the first.
    bool drawnWhole(const std::string& text) {
        auto v = driver().findByText(text);
        return v && driver().isVisible(*v) && driver().checkDrawnText(*v).empty();
    }
};

// Fills the row with three entries and then with two, to see that nothing of the third is left
// behind. The price 59.90 is shown as ¥59, so the fraction is cut off and not rounded.
TEST_F(HomeTableCellsTest, CheapRowShowsThreeColumnsAndATapPicksItsColumn) {
    auto cell = KXEspecialCheapCell::create();
    place(cell, 35 + R + 40);
    cell->setDelegate(listener);
    cell->setTitle("品牌助推");
    cell->setItems(
        {homeEntry("咖啡豆", "59.90", "30"), homeEntry("茶具", nullptr, nullptr), homeEntry("水杯", "12", "3")});
    driver().runLoop();
    EXPECT_TRUE(drawnWhole("品牌助推"));
    EXPECT_TRUE(drawnWhole("更多"));
    // Whole yuan and coupons; an entry without a price leaves its line empty.
    EXPECT_TRUE(drawnWhole("¥59+30现金券"));
    EXPECT_EQ(cell->prices[1]->text(), "");
    // The video mark follows the title, 4 points on.
    EXPECT_DOUBLE_EQ(cell->videoMark->frame().x(), cell->textLabel()->frame().maxX() + 4);

    // Two entries: the third column is emptied and its tap sends nothing.
    cell->setItems({homeEntry("咖啡豆", "59.90", "30"), homeEntry("茶具", "8", "1")});
    driver().runLoop();
    // The column labels stay in place when the entries change, so the text of the third has to be
    // cleared or "水杯" would still stand there.
    EXPECT_EQ(cell->names[2]->text(), "");
    EXPECT_EQ(cell->prices[2]->text(), "");
    // Whole points, so a few points are added to land inside a column. At a width of 320 this is
    // 106, giving x = 217 for the third column and 107 for the second, just past the edge at
    // 106.67.
    const int third = static_cast<int>(S / 3);
    cell->didClickCheckDetail({third * 2 + 5.0, 80});  // third column
    cell->didClickCheckDetail({5, 20});                // the title row
    cell->didClickCheckDetail({third + 1.0, 31});      // just under it: the second column
    // A real tap reaches the same path; "更多" asks for the brand-boost list.
    driver().tapAt(cell->convertPointTo({10, 100}, nullptr));
    driver().runLoop();
    ASSERT_TRUE(tapText("更多"));
    driver().runLoop();
    // Four touches by coordinate and one on "更多" leave three calls, because the empty column and
    // the title row sent none.
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"detail 茶具", "detail 咖啡豆", "more"}));
}

// Tiles run three to a row below a title strip of 36 points. The fifth entry, index 4, therefore
// sits in the second row and second column, at x = S / 3 and y = 36 + R.
TEST_F(HomeTableCellsTest, TileAdsRowBuildsTilesAndATapPicksTheTileUnderIt) {
    auto cell = KXMallMainTileAdsCell::create();
    place(cell, 36 + 2 * R);
    cell->setDelegate(listener);
    cell->setTitle("猜你喜欢");
    std::vector<std::shared_ptr<KXMallHomeItem>> five;
    for (int i = 0; i < 5; ++i) five.push_back(homeEntry("好物" + std::to_string(i), i == 4 ? nullptr : "9.99", "2"));
    cell->setItems(five);
    driver().runLoop();
    ASSERT_EQ(cell->itemViews().size(), 5u);
    EXPECT_DOUBLE_EQ(cell->itemViews()[4]->frame().x(), S / 3);
    EXPECT_DOUBLE_EQ(cell->itemViews()[4]->frame().y(), 36 + R);
    EXPECT_TRUE(drawnWhole("猜你喜欢"));
    EXPECT_TRUE(drawnWhole("换一批"));
    EXPECT_EQ(driver().drawnTextFault("好物0"), "");
    // The price 9.99 becomes ¥9, again cut and not rounded up to 10.
    EXPECT_EQ(cell->itemViews()[0]->priceLab->text(), "¥9+2现金券");
    EXPECT_EQ(cell->itemViews()[4]->priceLab->text(), "");  // no price

    const int third = static_cast<int>(S / 3);
    // With a width of 320, R is 138 and the rows meet at y = 174. The touches at 172 and 176 share
    // the same x, so only the row decides between tile 1 and tile 4.
    cell->didClickCheckDetail({third + 2.0, 36 + R - 2});      // low in the first row: still tile 1
    cell->didClickCheckDetail({third + 2.0, 36 + R + 2});      // second row: tile 4
    cell->didClickCheckDetail({third * 2 + 2.0, 36 + R + 2});  // no sixth entry
    cell->didClickCheckDetail({5, 29});                        // the title row
    ASSERT_TRUE(tapText("换一批"));
    driver().runLoop();
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"detail 好物1", "detail 好物4", "refresh"}));

    // New entries replace the tiles.
    auto old = cell->itemViews()[0];
    cell->setItems({homeEntry("新品", "1.50", "0")});
    driver().runLoop();
    ASSERT_EQ(cell->itemViews().size(), 1u);
    EXPECT_NE(cell->itemViews()[0], old);
    EXPECT_FALSE(old->superview());
    EXPECT_EQ(driver().drawnTextFault("新品"), "");
}

TEST_F(HomeTableCellsTest, TileTypeAndCategoryRowsHandOnTheTappedEntry) {
    const std::string base = server->baseUrl();
    auto tiles = KXMallHomeTileTypeCell::create();
    // The tile area scales with the width like R does, from 180 points at a width of 320.
    const double T = S / 320 * 180;
    place(tiles, 35 + T);
    tiles->setDelegate(listener);
    tiles->setTitle("时尚");
    auto a = homeEntry("左", nullptr, nullptr), b = homeEntry("右上", nullptr, nullptr);
    a->pictureUrl = base + "/img/p/100001-1_300X300.jpg";
    tiles->setItems({a, b});
    // The picture comes from the test server and arrives later, so the button is polled until it
    // has an image.
    EXPECT_TRUE(driver().waitUntil([&] { return static_cast<bool>(tiles->buttons[0]->currentImage()); }));
    EXPECT_TRUE(drawnWhole("时尚"));
    tiles->buttons[2]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);  // no third entry
    tiles->buttons[1]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // The next cell is placed at the same spot, so this one has to go first or the two would
    // overlap.
    tiles->removeFromSuperview();

    auto cats = KXMallHomeCategoryCell::create();
    // Three categories in two columns need two rows of 64 points under the 35 of the title. Index
    // 2 opens the second row, at y = 99.
    place(cats, 35 + 64 * 2);
    cats->setDelegate(listener);
    cats->setTitle("分类");
    cats->setCategorys({homeEntry("数码", nullptr, nullptr), homeEntry("食品", nullptr, nullptr),
                        homeEntry("家居", nullptr, nullptr)});
    driver().runLoop();
    ASSERT_EQ(cats->buttons().size(), 3u);
    EXPECT_DOUBLE_EQ(cats->buttons()[2]->frame().y(), 35 + 64);
    EXPECT_DOUBLE_EQ(cats->buttons()[1]->frame().x(), S / 2);
    EXPECT_TRUE(drawnWhole("分类"));
    EXPECT_TRUE(drawnWhole("食品"));
    ASSERT_TRUE(tapText("家居"));
    driver().runLoop();
    // A rebuild drops the old grid and keeps the title.
    const auto before = cats->contentView()->subviews().size();
    cats->setCategorys({homeEntry("鲜花", nullptr, nullptr)});
    driver().runLoop();
    EXPECT_LT(cats->contentView()->subviews().size(), before);
    EXPECT_FALSE(driver().findByText("家居"));
    EXPECT_TRUE(drawnWhole("分类"));
    EXPECT_TRUE(drawnWhole("鲜花"));
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"detail 右上", "detail 家居"}));

    // The plain row only styles the cell's own labels.
    auto plain = KXMallMailTileAdsCell::create();
    EXPECT_EQ(plain->detailTextLabel()->textAlignment(), gfx::TextAlignment::Right);
    EXPECT_DOUBLE_EQ(plain->textLabel()->font().size, 16);
}

TEST_F(HomeTableCellsTest, SectionTitleSitsBetweenTwoLines) {
    // A fixed width of 320 puts the centre at 160 on any screen, so the numbers below do not
    // depend on S.
    auto view = KXMallSectionView::create(gfx::Rect{0, 100, 320, 30});
    host->view()->addSubview(view);
    // No title: the lines meet 12 points apart at the centre.
    EXPECT_DOUBLE_EQ(view->leftLine().first.x, 30);
    EXPECT_DOUBLE_EQ(view->leftLine().second.x, 154);
    EXPECT_DOUBLE_EQ(view->rightLine().first.x, 166);
    EXPECT_DOUBLE_EQ(view->rightLine().second.x, 290);
    // The gap on each side stays 6 points, now measured from the title's edges. A title 60 points
    // wide would span 130 to 190, with the lines ending at 124 and starting again at 196.
    view->setTitle("为你推荐");
    const auto t = view->titleRect();
    EXPECT_GT(t.width(), 40);
    EXPECT_DOUBLE_EQ(view->leftLine().second.x, t.x() - 6);
    EXPECT_DOUBLE_EQ(view->rightLine().first.x, t.maxX() + 6);
    EXPECT_DOUBLE_EQ(t.x() + t.width() / 2, 160);
}
