/*
 * Binds merchant views to small JSON replies or hand-built models and compares their labels,
 * frames and hidden flags with expected values. No server request is scripted here: merchant()
 * turns a JSON text into the model, a cell is created and bound, and the test reads the cell's
 * public parts. The banner tests go through the fixture instead, which builds a TopAdvertisingView
 * and collects its callbacks in one log. That log is shared by the banners of a test, so a test
 * that reads it has to know which banner wrote last.
 */
#include <memory>

#include "LocalTestEnv.h"
#include "local/merchant/BusinessDetailCells.h"
#include "local/merchant/BusinesslistCell.h"
#include "local/merchant/TopAdvertisingView.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

// The parse result is dereferenced unchecked, so callers must pass a well-formed JSON object; "{}"
// is fine and gives a merchant with none of its fields set.
std::shared_ptr<BusinessdetailInfo> merchant(const std::string& json) {
    return BusinessdetailInfo::fromDictionary(*fnd::json::parseNumbersAsText(json));
}

// Keeps page numbers in the order they arrive, so back() is the latest callback. Pages count from
// 1, as curPage does.
struct PageLog : TopAdvertisingViewDelegate {
    std::vector<uint64_t> scrolled, selected;
    void topAdvertisingViewCallBackDidScrollImageView(TopAdvertisingView&, uint64_t page) override {
        scrolled.push_back(page);
    }
    void topAdvertisingViewCallBackDidSelectImageView(TopAdvertisingView&, uint64_t page) override {
        selected.push_back(page);
    }
};

class MerchantRowsTest : public LocalTestEnv {
protected:
    std::shared_ptr<PageLog> log = std::make_shared<PageLog>();
    std::shared_ptr<TopAdvertisingView> banner(const std::vector<std::string>& pictures) {
        auto b = TopAdvertisingView::create(gfx::Rect{0, 0, 320, 180});
        // The delegate is set before the pictures, so a callback made while they are being set
        // lands in the log too.
        b->delegate = log;
        b->setImagesArray(pictures);
        return b;
    }
    // Drags one page on (+1) or back (-1).
    static void page(TopAdvertisingView& b, int direction) {
        // The three image slots lie side by side, each as wide as the view. At 320 points the
        // current picture rests at x = 320, so x = 640 shows the next one and x = 0 the previous
        // one.
        const double w = b.scrollView->bounds().width();
        b.scrollView->setContentOffset({direction > 0 ? 2 * w : 0, 0});
    }
};

TEST_F(MerchantRowsTest, TheBannerWrapsAroundAndKeepsThreePages) {
    const std::string a = "http://p/a.jpg", b = "http://p/b.jpg", c = "http://p/c.jpg";
    struct Case {
        std::vector<std::string> pictures;
        std::vector<std::string> shownFirst;  // previous, current, next
        bool draggable;
    };
    const Case cases[] = {
        {{}, {"login_logo", "login_logo", "login_logo"}, false},
        {{a}, {a, a, a}, false},
        {{a, b}, {b, a, b}, true},
        {{a, b, c}, {c, a, b}, true},
    };
    // The neighbours wrap: with a and b, the picture before a and the one after it are both b.
    // None or one picture still fills all three slots, but dragging is off because there is
    // nowhere to go.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.pictures.size());
        auto v = banner(k.pictures);
        EXPECT_EQ(v->curImages, k.shownFirst);
        EXPECT_EQ(v->scrollView->subviews().size(), 3u);
        EXPECT_EQ(v->scrollView->isScrollEnabled(), k.draggable);
        EXPECT_DOUBLE_EQ(v->scrollView->contentOffset().x, 320);
    }
    auto v = banner({a, b, c});
    // Drops what the banners of the loop may have logged, so that the entries below come from this
    // banner.
    log->scrolled.clear();
    page(*v, -1);
    EXPECT_EQ(v->curPage, 3u) << "back from the first page";
    // The slots are previous, current, next: on page 3 of a, b, c the neighbours are b and,
    // wrapping, a.
    EXPECT_EQ(v->curImages, (std::vector<std::string>{b, c, a}));
    page(*v, +1);
    EXPECT_EQ(v->curPage, 1u) << "on from the last page";
    page(*v, +1);
    EXPECT_EQ(v->curPage, 2u);
    EXPECT_EQ(log->scrolled.back(), 2u);
    auto two = banner({a, b});
    page(*two, +1);
    page(*two, +1);
    EXPECT_EQ(two->curPage, 1u) << "two pages forward returns to the first";
}

TEST_F(MerchantRowsTest, ATapReportsThePageAlsoOnThePlaceholder) {
    auto v = banner({});
    // Without pictures curPage is still 1, so the placeholder reports page 1 and not 0.
    v->handleTap(v->curPage);
    ASSERT_EQ(log->selected.size(), 1u);
    EXPECT_EQ(log->selected[0], 1u);
}

TEST_F(MerchantRowsTest, OpeningHoursShowEveryRangeOrTheAllDayText) {
    struct Case {
        const char* json;
        const char* shown;
    };
    // OpeningHours is a JSON array packed into a string, which explains the escaped quotes. Ranges
    // are joined with two spaces, a text that is no array shows nothing, and IsAllDay "1" wins
    // over any ranges given with it.
    const Case cases[] = {
        {R"({"OpeningHours":"[\"09:00-21:00\"]"})", "09:00-21:00"},
        {R"({"OpeningHours":"[\"10:00-14:00\",\"17:00-22:00\"]"})", "10:00-14:00  17:00-22:00"},
        {R"({"OpeningHours":"[\"07:00-09:00\",\"11:00-14:00\",\"17:00-22:00\"]"})",
         "07:00-09:00  11:00-14:00  17:00-22:00"},
        // Four ranges are all shown, not an empty row.
        {R"({"OpeningHours":"[\"07:00-09:00\",\"11:00-14:00\",\"17:00-20:00\",\"21:00-23:00\"]"})",
         "07:00-09:00  11:00-14:00  17:00-20:00  21:00-23:00"},
        {R"({"OpeningHours":"全天"})", ""},
        {R"({})", ""},
        {R"({"IsAllDay":"1","OpeningHours":"[\"09:00-21:00\"]"})", "24小时营业"},
    };
    // One cell is bound again for every case, so a text left over from the previous merchant would
    // fail the next one.
    auto cell = BusinessDetailCell::create();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        cell->bindDataAndIndex(merchant(c.json), 1);
        EXPECT_EQ(cell->titleLabel->text(), "营业时间");
        EXPECT_EQ(cell->contentLabel->text(), c.shown);
    }
}

TEST_F(MerchantRowsTest, PolicyRowsAreAsTallAsTheirTextAndAMissingOneKeepsOneLine) {
    // Sixty characters: five lines in the narrower text, four in the wider.
    const std::string longText =
        "会员到店消费九折，周末及法定节假日八八折，现金券每单抵扣不超过消费金额的一半，"
        "团购套餐与店内其他优惠不同享，包间另收服务费";
    auto withBoth = merchant(R"({"Strategy":")" + longText + R"(","Common_Strategy":")" + longText + R"("})");
    auto common = BusinessDetailCell::create();
    // The index picks the row: 2 reads Common_Strategy and 3 reads Strategy. Both hold the same
    // text here, so a difference in height can come only from the width of the label.
    common->bindDataAndIndex(withBoth, 2);
    auto policy = BusinessDetailCell::create();
    policy->bindDataAndIndex(withBoth, 3);
    EXPECT_EQ(common->titleLabel->text(), "通用价格策略");
    EXPECT_EQ(policy->titleLabel->text(), "价格策略");
    EXPECT_GT(common->cellHeight(), policy->cellHeight()) << "its text is 35 points narrower";

    auto missing = BusinessDetailCell::create();
    missing->bindDataAndIndex(merchant("{}"), 3);
    auto oneLine = BusinessDetailCell::create();
    oneLine->bindDataAndIndex(merchant(R"({"Strategy":"九折"})"), 3);
    EXPECT_EQ(missing->contentLabel->text(), "");
    // An absent policy must not collapse the row, so it is measured against a row that holds two
    // characters.
    EXPECT_DOUBLE_EQ(missing->cellHeight(), oneLine->cellHeight());
    EXPECT_GT(missing->cellHeight(), 30);

    auto intro = TextCell::create();
    intro->bindata(merchant("{}"));
    auto introOne = TextCell::create();
    introOne->bindata(merchant(R"({"MDescription":"老字号"})"));
    EXPECT_EQ(intro->titleLabel->text(), "简介");
    // The intro row behaves differently from the policy row: without a text it gives up 14 points,
    // 44 - 30.
    EXPECT_DOUBLE_EQ(introOne->cellHeight() - intro->cellHeight(), 14) << "44 over a text, 30 without";
}

TEST_F(MerchantRowsTest, AReusedIconRowShowsOnlyWhatItsRowHas) {
    // The raw string needs its own delimiter j, because the shop name ends in a bracket followed
    // by a quote, which would close a plain raw string there.
    auto info =
        merchant(R"j({"MerchantsName":"喜茶(南山海岸城店)","Address":"南山区文心五路33号","IsBankEnable":"0"})j");
    // The same cell plays three rows in turn, as a table reuses it, so each binding has to undo
    // what the one before showed or hid.
    auto cell = ImageTextCell::create();
    cell->setFrame({0, 0, 320, 50});
    cell->bindDataAndIndex(info, 1);
    EXPECT_FALSE(cell->phoneBtn->isHidden());
    EXPECT_EQ(cell->phoneBtn->tag, 10);
    EXPECT_EQ(cell->contentLabel->text(), "南山区文心五路33号");
    cell->bindDataWithSectionTwoAndIndex(info, 0);
    EXPECT_EQ(cell->contentLabel->text(), "商家详情");
    EXPECT_TRUE(cell->phoneBtn->isHidden()) << "no payment through the app";
    EXPECT_TRUE(cell->linview->isHidden());
    cell->bindDataAndIndex(info, 0);
    EXPECT_EQ(cell->contentLabel->text(), "喜茶(南山海岸城店)");
    EXPECT_TRUE(cell->imageV->isHidden());
    EXPECT_TRUE(cell->phoneBtn->isHidden());
    // The one button serves two purposes, told apart by its tag: 10 on the address row, 11 for
    // paying. It shows for paying only when IsBankEnable is "1".
    auto paying = merchant(R"({"IsBankEnable":"1"})");
    cell->bindDataWithSectionTwoAndIndex(paying, 0);
    EXPECT_FALSE(cell->phoneBtn->isHidden());
    EXPECT_EQ(cell->phoneBtn->tag, 11);
    EXPECT_EQ(cell->phoneBtn->titleForState(ui::ControlStateBit::Normal).value_or(""), "付款");
}

TEST_F(MerchantRowsTest, AMerchantRowShowsItsDistanceAndCategoryLine) {
    struct Case {
        double km;
        const char* shown;
    };
    // Two decimals, rounded, except that a distance of zero is written without any.
    for (const auto& c : {Case{0.5, "0.50km"}, Case{3, "3.00km"}, Case{0, "0km"}, Case{12.345, "12.35km"}})
        EXPECT_EQ(BusinesslistCell::distanceText(c.km), c.shown) << c.km;

    auto shop = std::make_shared<BusinessListInfo>();
    shop->MerchantsName = "太二酸菜鱼(罗湖东门店)";
    shop->Strategy = "会员九折";
    shop->Address = "罗湖区人民南路18号";
    shop->Category = "川菜";
    shop->Distance = 0.5;
    auto near = BusinesslistCell::create();
    near->setFrame({0, 0, 320, 100});
    near->setWithShop(shop);
    EXPECT_EQ(near->categoryLabel->text(), "川菜   罗湖区人民南路18号");
    EXPECT_EQ(near->distanceLabel->text(), "0.50km");
    EXPECT_DOUBLE_EQ(near->addressImageV->frame().x(), near->distanceLabel->frame().x() - 12);

    // A copy, so that changing the distance and category leaves the first shop as it was.
    auto far = std::make_shared<BusinessListInfo>(*shop);
    far->Distance = 1234.5;
    far->Category.reset();
    auto farCell = BusinesslistCell::create();
    farCell->setFrame({0, 0, 320, 100});
    farCell->setWithShop(far);
    // Without a category, a run of spaces holds its place before the address.
    EXPECT_EQ(farCell->categoryLabel->text(), "                  罗湖区人民南路18号");
    // "1234.50km" is wider than "0.50km" and the label grows to the left. The category line has to
    // give up exactly that width, or the two would overlap.
    const double widened = near->distanceLabel->frame().x() - farCell->distanceLabel->frame().x();
    EXPECT_GT(widened, 0);
    EXPECT_DOUBLE_EQ(near->categoryLabel->frame().width() - farCell->categoryLabel->frame().width(), widened);
    EXPECT_DOUBLE_EQ(farCell->addressImageV->frame().x(), farCell->distanceLabel->frame().x() - 12);
}

}  // namespace
