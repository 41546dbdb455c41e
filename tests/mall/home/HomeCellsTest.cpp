/*
 * Puts single cells of the mall home into an empty screen and checks what they draw, when their
 * timers turn and which entries they report. cellItem and cellItems make the entries, place gives
 * a cell its size and lays it out, and the cells report to one HomeCellListener. That listener
 * keeps item names and requests for more in a single list, so a test compares what was reported
 * and in which order. Tests that go through several cells or rounds clear the list in between.
 * Pictures come from the test server and have to be waited for, while texts can be checked once
 * the loop has run.
 */
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Mall/KXMallChannelItem.h"
#include "HttpKit/Mall/KXMallHomeItem.h"
#include "HttpKit/Product/KXProductListSummary.h"
#include "mall/home/KXMallHomeBrandBoostCell.h"
#include "mall/home/KXMallHomeBrandTileCell.h"
#include "mall/home/KXMallHomeBrandView.h"
#include "mall/home/KXMallHomeFashionTileCell.h"
#include "mall/home/KXMallHomeHeaderView.h"
#include "mall/home/KXMallHomeMoreTimeCell.h"
#include "mall/home/KXMallHomeTextAdsCell.h"
#include "mall/home/KXMallHomeTileCollectionCell.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "support/AppTestEnv.h"

// The cells of the mall home's own sections, each on its own in a plain screen: what they show, what
// their timers turn and which entry a tap or a pull hands on.
namespace {

struct HomeCellListener : KXMallHomeBrandBoostDelegate {
    std::vector<std::string> calls;
    // Two kinds of entry are known by their type, and each gives its own name field, or "?" when
    // that is unset. An entry of another kind adds nothing to the list.
    void checkProductDetail(const std::shared_ptr<fnd::Object>& entry) override {
        if (auto item = std::dynamic_pointer_cast<KXMallHomeItem>(entry))
            calls.push_back(item->name.value_or("?"));
        else if (auto channel = std::dynamic_pointer_cast<KXMallChannelItem>(entry))
            calls.push_back(channel->bannerName.value_or("?"));
    }
    // Goes into the same list as the names, so its place among the taps can be checked too.
    void brandBoostWillCheckMore() override { calls.push_back("more"); }
};

std::shared_ptr<KXMallHomeItem> cellItem(const std::string& name, const std::string& picture = "",
                                         const std::string& advert = "") {
    fnd::Value dict = fnd::Value::object();
    dict["name"] = name;
    // An empty argument leaves its key out altogether, so the item has no picture or advert field
    // instead of an empty one.
    if (!picture.empty()) dict["pictureUrl"] = picture;
    if (!advert.empty()) dict["advertMessage"] = advert;
    return KXMallHomeItem::initWithDictionary(dict);
}

std::vector<std::shared_ptr<KXMallHomeItem>> cellItems(int n, const std::string& pictureBase = "") {
    std::vector<std::shared_ptr<KXMallHomeItem>> out;
    // Names count from 1, so "商品1" sits at index 0. All items share one picture, and an empty base
    // gives items without any.
    for (int i = 1; i <= n; ++i)
        out.push_back(cellItem("商品" + std::to_string(i), pictureBase.empty() ? "" : pictureBase + "_300X300.jpg"));
    return out;
}

}  // namespace

class HomeCellsTest : public AppTestEnv {
protected:
    std::shared_ptr<ui::ViewController> host;
    // The fixture holds the listener for the whole test, so it outlives the cells a test makes.
    std::shared_ptr<HomeCellListener> listener = std::make_shared<HomeCellListener>();
    void SetUp() override {
        AppTestEnv::SetUp();
        host = ui::ViewController::create();
        show(host);
    }
    // Gives the size first, then the parent, then forces the layout; the loop is run last so that
    // the cell is drawn before it is checked. The width is always 320.
    void place(const std::shared_ptr<ui::View>& cell, double height) {
        cell->setFrame({0, 80, 320, height});
        host->view()->addSubview(cell);
        cell->layoutIfNeeded();
        driver().runLoop();
    }
    // Returns an empty string when the text is drawn without fault.
    std::string fault(const std::string& text) { return driver().drawnTextFault(text); }
    // Has no file ending: callers add ".jpg" or a size such as "_800X800.jpg", and cellItems adds
    // "_300X300.jpg" itself.
    std::string picture() const { return server->baseUrl() + "/img/p/100001-1"; }
};

TEST_F(HomeCellsTest, TextAdsTurnEveryThreeSecondsOnlyWithMoreThanOneItem) {
    auto cell = KXMallHomeTextAdsCell::create();
    place(cell, 32);
    cell->setItems({cellItem("a", "", "新用户专享")});
    driver().runLoop();
    EXPECT_EQ(fault("新用户专享"), "");
    EXPECT_FALSE(cell->isTimming());
    // Seven seconds would hold two turns of three seconds, so a timer running for a single item
    // would have had its chance.
    driver().wait(7);
    EXPECT_EQ(cell->adsLab->text(), "新用户专享");

    auto three = std::vector{cellItem("1", "", "第一条"), cellItem("2", "", "第二条"), cellItem("3", "", "第三条")};
    cell->setItems(three);
    ASSERT_TRUE(cell->isTimming());
    // Each tick slides the old line out (0.3 s) and the next one in (0.3 s); after the last comes the first.
    const std::vector<std::pair<double, std::string>> steps = {
        {2.9, "第一条"}, {0.8, "第二条"}, {3.0, "第三条"}, {3.0, "第一条"}, {3.0, "第二条"}};
    // The waits add up to 2.9, 3.7, 6.7, 9.7 and 12.7 seconds. Ticks fall at 3, 6, 9 and 12 and
    // each change takes 0.6, so it is over at 3.6, 6.6, 9.6 and 12.6. Every check after the first
    // thus comes 0.1 after a change has ended; a longer slide would break them.
    for (const auto& [seconds, text] : steps) {
        driver().wait(seconds);
        EXPECT_EQ(cell->adsLab->text(), text);
        EXPECT_EQ(fault(text), "") << text;
        EXPECT_EQ(cell->currentItem()->advertMessage, text);
    }
    // A list emptied under the timer leaves the last line standing.
    cell->setItems({});
    // From 12.7 to 16.4 seconds, which takes in the tick due at 15 and the slide that would follow
    // it.
    driver().wait(3.7);
    EXPECT_EQ(cell->adsLab->text(), "第二条");
}

TEST_F(HomeCellsTest, BrandBoostAsksForMoreOnlyFromTenItemsAndPastTheThreshold) {
    struct Case {
        int items;
        double pastEnd;
        bool labels, asks;
    };
    // The limits from both sides: nine items never ask, however far they are pulled; ten items do
    // not ask at 40 points past the end but do at 41. The "<" labels depend on the number of items
    // alone.
    const Case cases[] = {{9, 100, false, false}, {10, 40, true, false}, {10, 41, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.items) + " items, " + std::to_string(c.pastEnd) + " past the end");
        listener->calls.clear();
        auto cell = KXMallHomeBrandBoostCell::create();
        cell->delegate = listener;
        place(cell, 125);
        cell->setItems(cellItems(c.items));
        driver().runLoop();
        auto& strip = *cell->scroll;
        // 8 points of margin and 115 for each item: 1043 for nine items, 1158 for ten.
        EXPECT_DOUBLE_EQ(strip.contentSize().width, 8 + 115.0 * c.items);
        bool labels = false;
        for (auto& v : strip.subviews())
            if (auto l = std::dynamic_pointer_cast<ui::Label>(v); l && l->text() == "<") labels = true;
        EXPECT_EQ(labels, c.labels);
        // The largest normal offset plus the pull. For ten items on a strip 320 wide that is 1158
        // - 320 = 838, and 879 with a pull of 41.
        strip.setContentOffset({strip.contentSize().width - strip.bounds().width() + c.pastEnd, 0});
        // Setting the offset in code is no drag, so the end of one is reported by hand.
        cell->scrollViewDidEndDragging(strip, false);
        EXPECT_EQ(listener->calls, c.asks ? std::vector<std::string>{"more"} : std::vector<std::string>{});
        // The next round puts its cell in the same place, so this one has to go first.
        cell->removeFromSuperview();
    }

    // A finger pulling the strip far past its end asks once; a product tapped on the way hands on its item.
    listener->calls.clear();
    auto cell = KXMallHomeBrandBoostCell::create();
    cell->delegate = listener;
    place(cell, 125);
    cell->setItems(cellItems(10));
    driver().runLoop();
    EXPECT_EQ(fault("商品2"), "");
    // Counts on the tiles being the strip's first subviews, in the order of the items.
    auto second = std::dynamic_pointer_cast<KXMallHomeBrandView>(cell->scroll->subviews().at(1));
    ASSERT_TRUE(second);
    EXPECT_TRUE(driver().tap(*second));
    driver().runLoop();
    // At the end of the strip, a finger pulls on.
    cell->scroll->setContentOffset({cell->scroll->contentSize().width - cell->scroll->bounds().width(), 0});
    // The finger travels 280 points to the left, far more than the 40 to be passed, as a strip
    // pulled beyond its end can move less than the finger does. The points are given in the cell
    // and converted to the window.
    driver().drag(cell->convertPointTo({300, 60}, nullptr), cell->convertPointTo({20, 60}, nullptr));
    driver().waitIdle();
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"商品2", "more"}));
}

TEST_F(HomeCellsTest, ABrandStripFilledBeforeItIsSizedShowsEachTileWhole) {
    // As the home fills a new cell before the collection gives it its size.
    auto cell = KXMallHomeBrandBoostCell::create();
    // Filled while the cell has no size yet; the order of these two lines is what is being tested.
    cell->setItems(cellItems(3));
    place(cell, 125);
    // The third name is left out: at 115 points a tile, the third one runs past the 320 points of
    // the cell.
    for (const char* name : {"商品1", "商品2"}) EXPECT_EQ(fault(name), "") << name;
    for (const auto& v : cell->scroll->subviews())
        if (auto tile = std::dynamic_pointer_cast<KXMallHomeBrandView>(v)) {
            // The tile must have taken the height that place gave the cell afterwards.
            EXPECT_EQ(tile->frame().height(), 125);
            EXPECT_GT(tile->productImg->frame().height(), 60) << "the picture above the name";
        }
}

TEST_F(HomeCellsTest, PictureTilesShowTheFirstItemsAndATapBeyondThemDoesNothing) {
    struct Case {
        std::shared_ptr<PictureTileCell> cell;
        int items, buttons;
    };
    // One cell with fewer items than buttons, 3 for 5, and one with more, 9 for 7.
    const Case cases[] = {{KXMallHomeFashionTileCell::create(), 3, 5}, {KXMallHomeBrandTileCell::create(), 9, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.buttons) + " buttons");
        listener->calls.clear();
        c.cell->delegate = listener;
        place(c.cell, 160);
        ASSERT_EQ(c.cell->buttons.size(), static_cast<size_t>(c.buttons));
        c.cell->setItems(cellItems(c.items, picture()));
        // Gives 3 for the first cell and 7 for the second, where items 8 and 9 have no button.
        const int shown = std::min(c.items, c.buttons);
        EXPECT_TRUE(driver().waitUntil([&] {
            for (int i = 0; i < shown; ++i)
                if (!c.cell->buttons[i]->currentImage()) return false;
            return true;
        }));
        // Runs over buttons 4 and 5 of the first cell; in the second cell nothing is left over to
        // check.
        for (int i = shown; i < c.buttons; ++i) EXPECT_FALSE(c.cell->buttons[i]->currentImage()) << "button " << i + 1;
        // Every button, tapped as a finger taps it: those with an item hand it on, the rest nothing.
        for (auto& b : c.cell->buttons) {
            EXPECT_TRUE(driver().tap(*b));
            driver().runLoop();
        }
        std::vector<std::string> expected;
        for (int i = 1; i <= shown; ++i) expected.push_back("商品" + std::to_string(i));
        EXPECT_EQ(listener->calls, expected);
        c.cell->removeFromSuperview();
    }
}

// The preferential goods on a 320-point screen (a cell 320 x 140.8): one large picture on the left,
// two stacked on the right, thin grey lines between them, and no text at all.
TEST_F(HomeCellsTest, PreferentialGoodsAreOneLargeAndTwoStackedPicturesWithoutText) {
    auto cell = KXMallHomeTileCollectionCell::create();
    cell->delegate = listener;
    place(cell, 140.8);
    ASSERT_EQ(cell->buttons.size(), 3u);
    // The large picture takes 147.2 of the 320 points and the others the remaining 172.8. Going
    // down there is 1 point, 68.4 of picture, a gap of 2, 68.4 again and 1 point: 140.8 in all.
    // The large one has 1 + 138.8 + 1.
    const gfx::Rect frames[] = {{0, 1, 147.2, 138.8}, {147.2, 1, 172.8, 68.4}, {147.2, 71.4, 172.8, 68.4}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto f = cell->buttons[i]->frame();
        // Compared with a small margin, since fractions such as 147.2 have no exact binary value.
        EXPECT_NEAR(f.x(), frames[i].x(), 1e-6);
        EXPECT_NEAR(f.y(), frames[i].y(), 1e-6);
        EXPECT_NEAR(f.width(), frames[i].width(), 1e-6);
        EXPECT_NEAR(f.height(), frames[i].height(), 1e-6);
        // Tags count from 1, one more than the button's index.
        EXPECT_EQ(cell->buttons[i]->tag, static_cast<int>(i + 1));
    }
    const std::string base = server->baseUrl() + "/img/";
    // Four items for three places: the last one must neither be shown nor reported.
    std::vector<std::shared_ptr<KXMallHomeItem>> items = {cellItem("极客派折叠 F3 折叠屏手机", base + "tl/100002.jpg"),
                                                          cellItem("美家乐 IH电磁加热电饭煲", base + "tw/100059.jpg"),
                                                          cellItem("美家乐可视空气炸锅 5.5L", base + "tw/100060.jpg"),
                                                          cellItem("第四件", base + "tw/100001.jpg")};
    // A title is given on purpose, to show that the cell draws none even then.
    cell->setTitle("特惠专区");
    cell->setItems(items);
    ASSERT_TRUE(driver().waitUntil([&] {
        for (auto& b : cell->buttons)
            if (!b->currentImage()) return false;
        return true;
    }));
    // The banners fill their places: the large one about square, the stacked ones wide.
    const auto large = cell->buttons[0]->currentImage(), wide = cell->buttons[1]->currentImage();
    // The pictures are to match their places: 147.2 / 138.8 is about 1.06 and 172.8 / 68.4 about
    // 2.53.
    EXPECT_NEAR(large.size().width / large.size().height, 1.06, 0.05);
    EXPECT_NEAR(wide.size().width / wide.size().height, 2.53, 0.05);
    // Goes through the views in sight and keeps those inside this cell. A view that has no text
    // counts as empty.
    for (const auto& v : driver().visibleViews())
        if (v->isDescendantOf(cell.get()))
            EXPECT_EQ(testing::Driver::textOf(*v).value_or(""), "") << "a text in the cell";
    for (const char* name : {"特惠专区", "极客派折叠 F3 折叠屏手机", "美家乐 IH电磁加热电饭煲"})
        EXPECT_FALSE(driver().findByText(name)) << name;
    for (auto& b : cell->buttons) {
        EXPECT_TRUE(driver().tap(*b));
        driver().runLoop();
    }
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"极客派折叠 F3 折叠屏手机", "美家乐 IH电磁加热电饭煲",
                                                         "美家乐可视空气炸锅 5.5L"}));

    // Reused for a board of one item: the other two places show nothing of the earlier items, and
    // tapping them does nothing.
    listener->calls.clear();
    // The former third item moves to the first place, so a name left over from the earlier filling
    // would show up in the calls below.
    cell->setItems({items[2]});
    ASSERT_TRUE(driver().waitUntil([&] { return static_cast<bool>(cell->buttons[0]->currentImage()); }));
    driver().runLoop();
    EXPECT_FALSE(cell->buttons[1]->currentImage());
    EXPECT_FALSE(cell->buttons[2]->currentImage());
    for (auto& b : cell->buttons) {
        // Buttons without an item still take the tap, so the driver reports success for them; they
        // just hand nothing on.
        EXPECT_TRUE(driver().tap(*b));
        driver().runLoop();
    }
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"美家乐可视空气炸锅 5.5L"}));
}

TEST_F(HomeCellsTest, TimeCellKeepsItsPlaceholdersUntilGivenTexts) {
    auto cell = KXMallHomeMoreTimeCell::create();
    place(cell, 30);
    EXPECT_EQ(fault("24:00 更新"), "");
    EXPECT_EQ(fault("09/14 星期一"), "");
    // Just the time is set, so the date's placeholder must stay as it was.
    cell->setTime("10:00 更新");
    driver().runLoop();
    EXPECT_EQ(fault("10:00 更新"), "");
    EXPECT_EQ(fault("09/14 星期一"), "");
}

TEST_F(HomeCellsTest, BannerPagesAreTheEntriesWithPicturesAndATapHandsOnThePicturedOne) {
    auto header = KXMallHomeHeaderView::create(gfx::Rect{0, 64, 320, 150});
    header->delegate = listener;
    host->view()->addSubview(header);
    fnd::Value channelDict = fnd::Value::object();
    // A channel has its own keys, "bannerName" and "image", where an item has "name" and
    // "pictureUrl".
    channelDict["bannerName"] = "频道横幅";
    channelDict["image"] = picture() + ".jpg";
    auto channel = KXMallChannelItem::initWithDictionary(channelDict);
    // Five entries make three pages. "无图" has no picture, and the product record is passed over
    // although it has one, because it is of another kind. That leaves the first item, the channel
    // and the last item as pages 0, 1 and 2.
    std::vector<std::shared_ptr<fnd::Object>> ads = {
        cellItem("第一页", picture() + ".jpg"), cellItem("无图"),
        KXProductListSummary::initWithJsonData(fnd::Value{{"productName", "别的记录"}, {"productPicUrl", picture()}}),
        channel, cellItem("第三页", picture() + "_800X800.jpg")};
    header->setAdsData(ads);
    driver().runLoop();
    EXPECT_EQ(header->adsContents(),
              (std::vector<std::string>{picture() + ".jpg", picture() + ".jpg", picture() + "_800X800.jpg"}));
    EXPECT_EQ(header->adsView->totalPages, 3);
    // The index counts pages, not entries: page 1 is the channel, which is fourth in the list.
    // Index 3 is past the last page and reports nothing.
    for (int page : {0, 1, 2, 3}) header->didClickAdsIndex(page);
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"第一页", "频道横幅", "第三页"}));

    // Nothing to show: no pages, and a tap reports nothing.
    listener->calls.clear();
    // The new list replaces the three pages from before, so index 0, valid until now, has no entry
    // behind it any more.
    header->setAdsData({cellItem("无图")});
    EXPECT_TRUE(header->adsContents().empty());
    header->didClickAdsIndex(0);
    EXPECT_TRUE(listener->calls.empty());
}
