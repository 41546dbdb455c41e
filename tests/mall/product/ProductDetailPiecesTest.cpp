/*
 * Exercises the parts of the product detail one at a time, without the product screen around them.
 * The bottom bar and the option grid are put straight into the app's window so that taps on their
 * drawn text reach them, and recording delegates keep what they report, in order. The scroller and
 * the reply to a like need no taps: they are handed offsets and records directly and their state
 * is read back.
 */
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Product/KXMallApplaudRequest.h"
#include "mall/product/KXMallParamView.h"
#include "mall/product/KXProductDetailContentView.h"
#include "mall/product/KXProductDetailToolView.h"
#include "platform/ui/Button.h"
#include "support/AppTestEnv.h"

namespace {

// The strings lie in the order of the calls, so comparing the whole vector checks which button
// leads to which method and also that no tap reported twice.
struct RecordingBarDelegate : KXProductDetailToolViewDelegate {
    std::vector<std::string> calls;
    void addToShoppingCar() override { calls.push_back("add"); }
    void collectProduct() override { calls.push_back("collect"); }
    void checkMoreProductWithStore() override { calls.push_back("store"); }
    void buyNow() override { calls.push_back("buy"); }
};

// Keeps the reported index beside the SKU's id, so a test can tell a wrong index from a wrong SKU.
// An SKU without an id is kept as an empty string.
struct RecordingParamDelegate : KXMallParamViewDelegate {
    std::vector<std::pair<std::string, int64_t>> chosen;
    void didSelectProductParam(const std::shared_ptr<KXProductSKU>& sku, int64_t index, bool) override {
        chosen.emplace_back(sku->productSKUId.value_or(""), index);
    }
};

std::shared_ptr<KXProductSKU> piecesSku(const std::string& id, const std::string& value1) {
    return KXProductSKU::fromDictionary({{"productSKUId", id}, {"attributeValue1", value1}});
}

}  // namespace

class ProductDetailPiecesTest : public AppTestEnv {};

TEST_F(ProductDetailPiecesTest, TheBarTellsItsDelegateAndOnlyBuyNowFollowsCanBuy) {
    show(ui::ViewController::create());
    auto bar = KXProductDetailToolView::create({0, 500, 320, 44});
    auto delegate = std::make_shared<RecordingBarDelegate>();
    bar->delegate = delegate;
    app->window().addSubview(bar);
    driver().wait(0.1);
    for (const char* title : {"进店", "收藏", "加入购物车", "立即购买"}) {
        EXPECT_EQ(driver().drawnTextFault(title), "") << title;
        ASSERT_TRUE(tapText(title)) << title;
    }
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"store", "collect", "add", "buy"}));
    bar->setIsCanBuy(false);
    EXPECT_FALSE(bar->buyBtn->isEnabled());
    EXPECT_TRUE(bar->addBtn()->isEnabled());
    bar->setIsCanBuy(true);
    EXPECT_TRUE(bar->buyBtn->isEnabled());
    // Once collected, the button is disabled and its title changes from 收藏 to 已收藏.
    bar->setIsCollect(true);
    driver().wait(0.1);
    EXPECT_FALSE(bar->collectBtn->isEnabled());
    EXPECT_EQ(driver().drawnTextFault("已收藏"), "");
}

TEST_F(ProductDetailPiecesTest, TheChosenSKUIsTheOneWhoseValueWasTappedWhenValuesAreEmpty) {
    show(ui::ViewController::create());
    auto grid = KXMallParamView::create(gfx::Rect{10, 100, 300, 200});
    auto delegate = std::make_shared<RecordingParamDelegate>();
    grid->delegate = delegate;
    // The first SKU shows no value: the second option stands for the third SKU.
    grid->setParamInfo({piecesSku("1", ""), piecesSku("2", "红"), piecesSku("3", "蓝"), piecesSku("4", "")});
    app->window().addSubview(grid);
    driver().wait(0.1);
    // Four SKUs give two options, because an empty value gets none. The delegate still hears
    // positions in the full list: 蓝 is the grid's second option but is reported as index 2.
    ASSERT_EQ(grid->items().size(), 2u);
    ASSERT_TRUE(tapText("蓝"));
    ASSERT_EQ(delegate->chosen.size(), 1u);
    EXPECT_EQ(delegate->chosen[0], (std::pair<std::string, int64_t>{"3", 2}));
    EXPECT_EQ(grid->currSelectIndex(), 2);
    // The chosen option again changes nothing.
    ASSERT_TRUE(tapText("蓝"));
    EXPECT_EQ(delegate->chosen.size(), 1u);
    ASSERT_TRUE(tapText("红"));
    EXPECT_EQ(delegate->chosen.back(), (std::pair<std::string, int64_t>{"2", 1}));
}

TEST_F(ProductDetailPiecesTest, TheContentScrollerRefusesLeftwardOverscroll) {
    auto scroller = KXProductDetailContentView::create(gfx::Rect{0, 0, 320, 320});
    scroller->setContentSize({960, 320});
    // Starts one page in, so that a refused offset can be told from one clamped to zero: -20
    // leaves 320 standing, while 0 itself is accepted. The flag is true after the refusal and
    // false after the accepted move.
    scroller->setContentOffset({320, 0});
    scroller->setContentOffset({-20, 0});
    EXPECT_EQ(scroller->contentOffset().x, 320);
    EXPECT_TRUE(scroller->sendTouchMsgToResponder);
    scroller->setContentOffset({0, 0});
    EXPECT_EQ(scroller->contentOffset().x, 0);
    EXPECT_FALSE(scroller->sendTouchMsgToResponder);
}

TEST_F(ProductDetailPiecesTest, ALikeCountsOnlyWithABooleanResult) {
    struct Case {
        fnd::Value data;
        bool result;
    };
    // Only a JSON boolean true inside an object counts. The string "1", the number 1, an array and
    // a bare string all leave the result false, even though the status is 200.
    const std::vector<Case> cases = {
        {fnd::Value{{"result", true}}, true}, {fnd::Value{{"result", false}}, false},
        {fnd::Value{{"result", "1"}}, false}, {fnd::Value{{"result", 1}}, false},
        {fnd::Value::array({true}), false},   {fnd::Value("true"), false},
    };
    for (const auto& c : cases) {
        auto reply = KXMallApplaudResponse::create();
        reply->initWithJsonDictionary({{"status", "200"}, {"data", c.data}});
        EXPECT_EQ(reply->result, c.result) << c.data.dump();
    }
}
