/*
 * Puts one product summary cell on screen, feeds it goods records built in memory, and checks both
 * the text it draws and the calls it makes on its delegate. summaryRecord builds a record and
 * showRecord hands it to the cell and lets layout and run loop settle; only then are labels read
 * or taps sent. Requests come back as strings in the listener's calls, in the order they happened.
 * A pricing request stays open until the test runs the stored callback itself.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Product/KXMallGoodsDetail.h"
#include "kit/MainScreen.h"
#include "kit/widgets/KXQuantityControl.h"
#include "kit/widgets/KXStrikeThroughLabel.h"
#include "mall/product/KXProductSummaryCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "support/AppTestEnv.h"

// The price row of the product detail on its own: what it shows of the current SKU, and what its
// stepper, hint, compare button and video mark ask of the detail.
namespace {

// Writes each request down as one string, so a test can compare kind, argument and order in a
// single vector. The pricing callback is kept instead of run, which leaves the pricing pending
// until the test ends it with true or false.
struct SummaryListener : KXProductSummaryCellDelegate {
    std::vector<std::string> calls;
    std::function<void(bool)> pricingDone;
    bool answersQuantityChange() const override { return true; }
    void quantityChange(uint64_t quantity, std::function<void(bool)> callBack) override {
        calls.push_back("price " + std::to_string(quantity));
        pricingDone = std::move(callBack);
    }
    void comparePrice() override { calls.push_back("compare"); }
    void checkDiscountdDesc() override { calls.push_back("discount"); }
    void playVideoWithUrl(const std::string& url) override { calls.push_back("video " + url); }
};

// Takes sku by value, so the fixed id and colour go into a copy. A null sku leaves productSKUArray
// out, which makes the product without SKUs; an empty video leaves its key out too.
std::shared_ptr<KXMallGoodsDetail> summaryRecord(fnd::Value sku, const std::string& video = "") {
    fnd::Value dict = fnd::Value::object();
    dict["productName"] = "手冲咖啡壶 600ml";
    if (!sku.is_null()) {
        sku["productSKUId"] = "1";
        sku["attributeValue1"] = "银色";
        dict["productSKUArray"] = fnd::Value::array({sku});
    }
    if (!video.empty()) dict["productVideoUrl"] = video;
    return KXMallGoodsDetail::initWithDictionary(dict);
}

}  // namespace

class ProductSummaryCellTest : public AppTestEnv {
protected:
    std::shared_ptr<SummaryListener> listener = std::make_shared<SummaryListener>();
    std::shared_ptr<KXProductSummaryCell> cell;
    void SetUp() override {
        AppTestEnv::SetUp();
        auto host = ui::ViewController::create();
        show(host);
        cell = KXProductSummaryCell::create("summary");
        cell->delegate = listener;
        cell->setFrame({0, 64, MainScreen::bounds().width(), KXProductSummaryCell::kHeight});
        host->view()->addSubview(cell);
        driver().runLoop();
    }
    // A failed ASSERT_TRUE returns from this helper only; the calling test runs on with whatever
    // the cell showed before.
    void showRecord(const std::shared_ptr<KXMallGoodsDetail>& record) {
        ASSERT_TRUE(record);
        cell->setGoodsDetail(record);
        cell->layoutIfNeeded();
        driver().runLoop();
    }
    std::string fault(const std::string& text) { return driver().drawnTextFault(text); }
};

TEST_F(ProductSummaryCellTest, PricesDiscountAndCouponsFollowTheCurrentSKU) {
    struct Case {
        const char* name;
        fnd::Value sku;  // null: a product without SKUs
        const char *price, *market, *discount, *coupons;
    };
    const Case cases[] = {
        {"half price", fnd::Value{{"price", "199.40"}, {"marketPrice", "398.60"}, {"points", "30"}}, "¥199", "¥399",
         "5.0折", "抵用30现金券"},
        // A zero market price gives no discount at all, never an endless one.
        {"zero market price", fnd::Value{{"price", "9.90"}, {"marketPrice", "0.00"}, {"points", "3"}}, "¥10", "¥0",
         nullptr, "抵用3现金券"},
        {"no SKU", fnd::Value(), "¥0", "¥0", nullptr, "抵用0现金券"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The one cell is reused for all three records, so the second must also hide the discount
        // that the first one showed. In the first, 199.40 / 398.60 is about 0.50, drawn as 5.0折,
        // while the prices are rounded to whole yuan, 199 and 399.
        showRecord(summaryRecord(c.sku));
        EXPECT_EQ(fault("手冲咖啡壶 600ml"), "");
        EXPECT_EQ(cell->priceLab->text(), c.price);
        EXPECT_EQ(fault(c.price), "");
        EXPECT_EQ(cell->marketPriceLab->text(), c.market);
        EXPECT_EQ(fault("网络指导价:"), "");
        EXPECT_EQ(cell->discountLab->isHidden(), c.discount == nullptr);
        if (c.discount) {
            EXPECT_EQ(fault(c.discount), "");
        }
        EXPECT_EQ(fault(c.coupons), "");
    }
}

TEST_F(ProductSummaryCellTest, TheStepperWaitsForThePricingAndComesBackHoweverItEnds) {
    showRecord(summaryRecord(fnd::Value{{"price", "59.90"}, {"points", "5"}, {"stock", "20"}}));
    auto& stepper = *cell->quantityControl;
    const auto f = stepper.bounds();
    // A point 5 inside the right end, where the plus is, converted to the window coordinates that
    // tapAt is given.
    auto plus = stepper.convertPointTo({f.maxX() - 5, f.midY()}, nullptr);
    for (bool priced : {false, true}) {
        SCOPED_TRACE(priced ? "priced" : "pricing failed");
        listener->calls.clear();
        driver().tapAt(plus);
        driver().runLoop();
        // Two taps starting from 1: the first asks for price 2, the second for price 3. The first
        // pricing fails, yet the quantity stays at 2, so the check after the loop finds 3.
        ASSERT_EQ(listener->calls, std::vector<std::string>{"price " + std::to_string(stepper.quantity())});
        EXPECT_FALSE(stepper.isAddEnabled());
        EXPECT_FALSE(stepper.isMinusEnabled());
        // A failed pricing keeps the old prices but never a dead stepper.
        listener->pricingDone(priced);
        EXPECT_TRUE(stepper.isAddEnabled());
        EXPECT_TRUE(stepper.isMinusEnabled());
    }
    EXPECT_EQ(stepper.quantity(), 3u);
}

TEST_F(ProductSummaryCellTest, HintCompareAndVideoMarkTellTheDetail) {
    showRecord(summaryRecord(fnd::Value{{"price", "59.90"}}, "  http://clips.example/v/1.mjpeg\n"));
    // The hint lies under its transparent button, which takes the tap.
    ASSERT_TRUE(driver().tap(*cell->hintButton));
    ASSERT_TRUE(tapText(" 比价"));
    auto mark = driver().findByTestId("productSummary.video");
    ASSERT_TRUE(mark);
    EXPECT_TRUE(driver().isVisible(*mark));
    EXPECT_TRUE(cell->cameraView()->isAnimating());
    ASSERT_TRUE(driver().tap(*mark));
    driver().runLoop();
    // The spaces before the address and the newline after it are gone by the time the delegate
    // gets it.
    EXPECT_EQ(listener->calls,
              (std::vector<std::string>{"discount", "compare", "video http://clips.example/v/1.mjpeg"}));

    // An address that does not parse is not passed on; a product without a video hides the mark.
    listener->calls.clear();
    showRecord(summaryRecord(fnd::Value{{"price", "59.90"}}, "不是地址"));
    cell->cameraTapped();
    EXPECT_TRUE(listener->calls.empty());
    showRecord(summaryRecord(fnd::Value{{"price", "59.90"}}));
    EXPECT_TRUE(cell->cameraView()->isHidden());
    EXPECT_FALSE(cell->cameraView()->isAnimating());
}
