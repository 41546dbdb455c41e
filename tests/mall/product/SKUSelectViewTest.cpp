#include <gtest/gtest.h>

#include <set>

#include "HttpKit/Product/KXMallGoodDetailRequest.h"
#include "kit/widgets/KXQuantityControl.h"
#include "mall/product/KXMallParamView.h"
#include "mall/product/KXProductSKUSelectView.h"
#include "platform/services/ServiceLog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "support/AppTestEnv.h"

namespace {

// The caller of the sheet, as the product detail and the cart are: it records what it was told and
// prices a quantity when asked to.
struct RecordingDelegate : KXProductSKUSelectViewDelegate {
    std::vector<std::string> calls;
    std::function<void(bool)> pending;
    bool prices = true;
    bool answersQuantityChange() const override { return prices; }
    void quantityChange(uint64_t q, std::function<void(bool)> done) override {
        calls.push_back("quantity " + std::to_string(q));
        pending = std::move(done);
    }
    void didFinishedSelectSKU() override { calls.push_back("selected"); }
    void didFinishedSelectSKUToAddShoppingCar(bool toCart) override { calls.push_back(toCart ? "cart" : "buy"); }
    void didDismiss() override { calls.push_back("dismissed"); }
};

class SKUSelectViewTest : public AppTestEnv {
protected:
    std::shared_ptr<RecordingDelegate> caller = std::make_shared<RecordingDelegate>();
    std::shared_ptr<KXProductSKUSelectView> sheet;

    std::shared_ptr<KXMallGoodsDetail> load(const std::string& productId) {
        auto req = KXMallGoodDetailRequest::create();
        req->productId = productId;
        auto out = sendAndWait(req);
        auto reply = out->result.as<KXMallGoodDetailResponse>();
        return reply ? reply->goodDetailInfo : nullptr;
    }

    // Opens the sheet over a plain screen on a product of the sandbox.
    std::shared_ptr<KXMallGoodsDetail> open(const std::string& productId, bool editMode = false) {
        show(ui::ViewController::create());
        auto detail = load(productId);
        EXPECT_TRUE(detail);
        sheet = KXProductSKUSelectView::initWithFrame({}, editMode);
        sheet->delegate = caller;
        sheet->setGoodsDetail(detail);
        sheet->showWithAnimation(true);
        driver().wait(0.5);
        return detail;
    }

    std::string text(const std::shared_ptr<ui::Label>& l) {
        if (l->attributedText()) return l->attributedText()->text;
        return l->text();
    }
    // The option of a grid showing value.
    std::shared_ptr<KXMallParamItemView> option(const std::string& value) {
        for (auto& v : driver().findAllByText(value))
            for (auto p = v; p; p = p->superview())
                if (auto item = std::dynamic_pointer_cast<KXMallParamItemView>(p)) return item;
        return nullptr;
    }
    void tapOption(const std::string& value) {
        auto o = option(value);
        ASSERT_TRUE(o) << value;
        ASSERT_TRUE(driver().tap(*o)) << value;
        driver().wait(0.1);
    }
    // A tap on the stepper's plus (right) or minus (left) end.
    void step(bool plus) {
        auto& q = *sheet->quantityControl;
        gfx::Rect r = q.convertRectTo(q.bounds(), nullptr);
        driver().tapAt({plus ? r.maxX() - 6 : r.minX() + 6, r.midY()});
        driver().wait(0.1);
    }
};

TEST_F(SKUSelectViewTest, ChoosingValuesMovesTheSKUStockPictureAndPrice) {
    auto detail = open("100115");
    ASSERT_TRUE(driver().isVisible(*sheet->contentView));
    EXPECT_EQ(text(sheet->stockLab), "库存84件");
    EXPECT_EQ(text(sheet->selectSKULab), "烘焙度: 浅烘 规格: 227g");
    EXPECT_EQ(text(sheet->priceLab), "¥74.8 抵用3现金券");
    EXPECT_EQ(text(sheet->shengLab), "3");
    EXPECT_EQ(sheet->quantityControl->quantity(), 1u);
    // Both rows are drawn: three roasts, and the sizes of the light roast.
    for (const char* v : {"浅烘", "中烘", "深烘", "227g", "454g", "1kg"}) EXPECT_TRUE(option(v)) << v;
    ASSERT_TRUE(until([&] { return !sheet->iconView->image().isNull(); }));

    // The second size of the light roast is sold out.
    tapOption("454g");
    EXPECT_EQ(detail->currentsSUK->productSKUId, "100115002");
    EXPECT_EQ(detail->selectAtt2Index, 1);
    EXPECT_EQ(text(sheet->stockLab), "卖光啦～");
    EXPECT_EQ(text(sheet->priceLab), "¥114.8 抵用5现金券");
    EXPECT_EQ(caller->calls, std::vector<std::string>{"selected"});

    // Another roast: its head SKU is current and the second row starts again at its first size.
    tapOption("深烘");
    EXPECT_EQ(detail->selectAtt1Index, 2);
    EXPECT_EQ(detail->selectAtt2Index, 0);
    EXPECT_EQ(detail->currentsSUK->attributeValue1, "深烘");
    EXPECT_EQ(text(sheet->selectSKULab), "烘焙度: 深烘 规格: " + *detail->currentsSUK->attributeValue2);
    EXPECT_TRUE(option("深烘")->isSelected());
    EXPECT_FALSE(option("浅烘")->isSelected());
}

TEST_F(SKUSelectViewTest, QuantityStaysWithinStockAndThePricingDelegateGetsIt) {
    auto detail = open("100115");
    auto& q = *sheet->quantityControl;
    step(true);
    ASSERT_EQ(caller->calls, std::vector<std::string>{"quantity 2"});
    // While it is priced the stepper takes nothing.
    EXPECT_FALSE(q.isAddEnabled());
    EXPECT_FALSE(q.isMinusEnabled());
    // Mend: a failed pricing gives the stepper back too.
    caller->pending(false);
    EXPECT_TRUE(q.isAddEnabled());
    EXPECT_TRUE(q.isMinusEnabled());

    // At the stock limit a plus is refused with the toast and the stock shown.
    detail->currentsSUK->stock = "2";
    caller->calls.clear();
    q.setQuantity(2);
    step(true);
    EXPECT_EQ(q.quantity(), 2u);
    EXPECT_EQ(toastText(), "商品库存不足！");
    EXPECT_TRUE(caller->calls.empty());

    // A sold-out SKU: plus from 1 sets the stepper to 0.
    ui::Hud::hideAll();
    tapOption("454g");
    caller->calls.clear();
    EXPECT_EQ(q.quantity(), 1u);
    step(true);
    EXPECT_EQ(q.quantity(), 0u);
    EXPECT_EQ(toastText(), "商品库存不足！");
    EXPECT_TRUE(caller->calls.empty());
}

// Every opening of the one sheet starts at its first choices, also after the member scrolled it
// down to the stepper the time before; the stepper under the bar is reached by scrolling.
TEST_F(SKUSelectViewTest, EachOpeningShowsTheFirstChoicesAndTheStepperIsReachedByScrolling) {
    // Products of two attributes with a few values each, on the 320 x 568 screen.
    for (const char* product : {"100115", "100005"}) {
        SCOPED_TRACE(product);
        auto detail = open(product);
        auto firstChoicesShow = [&] {
            for (const auto& value :
                 {detail->attribute1List().front()->attributeValue1,
                  detail->attributeWithId(*detail->currentsSUK->attributeValue1).front()->attributeValue2}) {
                auto o = option(value.value_or(""));
                if (!o || driver().checkDrawnText(*o->titleView()) != "") return false;
            }
            return true;
        };
        EXPECT_TRUE(firstChoicesShow());
        auto& q = *sheet->quantityControl;
        const double barTop = 568 - 44;
        auto stepperBottom = [&] { return q.convertRectTo(q.bounds(), nullptr).maxY(); };
        for (int i = 0; i < 6 && stepperBottom() > barTop; ++i) driver().scroll(*sheet->skuTableView, 0, 60);
        ASSERT_LE(stepperBottom(), barTop);
        caller->calls.clear();
        step(true);
        EXPECT_EQ(caller->calls, std::vector<std::string>{"quantity 2"});
        if (caller->pending) caller->pending(true);
        sheet->dismiss();
        ASSERT_TRUE(driver().waitIdle());
        // Opened again as the product detail does, with the same sheet.
        sheet->setGoodsDetail(detail);
        sheet->showWithAnimation(true);
        ASSERT_TRUE(driver().waitIdle());
        EXPECT_TRUE(firstChoicesShow());
        sheet->dismiss();
        ASSERT_TRUE(driver().waitIdle());
    }
}

TEST_F(SKUSelectViewTest, EachSKUKeepsItsQuantityAndThePriceLineShowsTheTotals) {
    auto detail = open("100115");
    detail->currentsSUK->setQuantity(3);
    detail->currentsSUK->setTotalPrice("240.00");
    detail->currentsSUK->setTotalPoint("30");
    sheet->setGoodsDetail(detail);
    EXPECT_EQ(sheet->quantityControl->quantity(), 3u);
    EXPECT_EQ(text(sheet->priceLab), "¥240 抵用30现金券");
    EXPECT_EQ(text(sheet->shengLab), "30");
    tapOption("中烘");
    EXPECT_EQ(sheet->quantityControl->quantity(), 1u);
    tapOption("浅烘");
    EXPECT_EQ(sheet->quantityControl->quantity(), 3u);

    // Many of a dear SKU: the line shrinks to stay whole beside the picture.
    detail->currentsSUK->setQuantity(15);
    detail->currentsSUK->setTotalPrice("104985.00");
    detail->currentsSUK->setTotalPoint("5250");
    sheet->updatePriceInfo();
    driver().runLoop();
    EXPECT_EQ(text(sheet->priceLab), "¥104985 抵用5250现金券");
    EXPECT_EQ(driver().drawnTextFault("¥104985 抵用5250现金券"), "");
}

TEST_F(SKUSelectViewTest, ClosingButtonsTellTheCallerAndTheSheetLeaves) {
    struct Case {
        bool editMode;
        const char* button;
        const char* call;
        const char* event;  // nothing in edit mode
    };
    const Case cases[] = {
        {false, "加入购物车", "cart",
         "analytics.event v430_shangcheng_shangpinxiangqing_yansechimaxuanzemianban_jiarugouwuche_jishu "
         "ProudctID=100115"},
        {false, "立即购买", "buy",
         "analytics.event v430_shangcheng_shangpinxiangqing_yansechimaxuanzemianban_lijigoumai_jishu ProudctID=100115"},
        {true, "确定", "cart", nullptr},
    };
    for (const auto& c : cases) {
        caller->calls.clear();
        sdk::ServiceLog::clear();
        open("100115", c.editMode);
        EXPECT_EQ(driver().findByText("加入购物车") != nullptr, !c.editMode) << c.button;
        EXPECT_EQ(driver().findByText("确定") != nullptr, c.editMode) << c.button;
        ASSERT_TRUE(tapText(c.button)) << c.button;
        driver().wait(0.5);
        EXPECT_EQ(caller->calls, (std::vector<std::string>{c.call, "dismissed"})) << c.button;
        EXPECT_FALSE(sheet->superview()) << c.button;
        bool logged = false;
        for (const auto& e : sdk::ServiceLog::entries()) logged = logged || (c.event && e == c.event);
        EXPECT_EQ(logged, c.event != nullptr) << c.button;
    }
}

TEST_F(SKUSelectViewTest, OnlyTheDimmedAreaCloses) {
    open("100115");
    // Inside the panel (its empty middle): stays.
    gfx::Rect panel = sheet->contentView->convertRectTo(sheet->contentView->bounds(), nullptr);
    driver().tapAt({panel.maxX() - 20, panel.minY() + 100});
    driver().wait(0.5);
    EXPECT_TRUE(sheet->superview());
    driver().tapAt({20, 20});
    driver().wait(0.5);
    EXPECT_FALSE(sheet->superview());
    EXPECT_EQ(caller->calls, std::vector<std::string>{"dismissed"});
    // Closing a sheet that is not shown does nothing.
    sheet->dismiss();
    driver().wait(0.5);
    EXPECT_EQ(caller->calls, std::vector<std::string>{"dismissed"});
}

TEST_F(SKUSelectViewTest, TheTwentyByTwentyMatrixShowsTheChosenRow) {
    auto detail = open("100013");
    ASSERT_EQ(detail->attribute1List().size(), 20u);
    const std::string v1 = *detail->attribute1List()[5]->attributeValue1;
    tapOption(v1);
    auto group = detail->attributeWithId(v1);
    const std::string v2 = *group[4]->attributeValue2;
    // The second row lies below the table's fold: the member scrolls to it.
    auto reachable = [&] {
        auto o = option(v2);
        if (!o) return false;
        const double barTop = sheet->contentView->convertRectTo(sheet->contentView->bounds(), nullptr).maxY() - 44;
        return o->convertRectTo(o->bounds(), nullptr).maxY() < barTop;
    };
    for (int i = 0; i < 8 && !reachable(); ++i) driver().scroll(*sheet->skuTableView, 0, 100);
    tapOption(v2);
    EXPECT_EQ(detail->currentsSUK, group[4]);
    EXPECT_EQ(detail->selectAtt1Index, 5);
    EXPECT_EQ(detail->selectAtt2Index, 4);
    // The row is as high as its grids: nothing of the second row is cut off.
    auto cell = sheet->skuTableView->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(cell);
    auto paramCell = std::dynamic_pointer_cast<KXProductParamInfoCell>(cell);
    EXPECT_LE(paramCell->param2View()->frame().maxY(), cell->bounds().height());
}

// The folding phone's versions ("8GB+128GB" to "16GB+1TB") are the longest option names of the
// catalogue: each is drawn whole inside its own option, the grid wraps them to further lines and
// nothing of them is cut by the sheet or the bottom bar.
TEST_F(SKUSelectViewTest, LongOptionNamesOfAPhoneWrapAndShowWhole) {
    auto detail = open("100002");
    ASSERT_EQ(*detail->productName, "极客派折叠 F3 折叠屏手机");
    const std::vector<std::string> values = {"冰川蓝",     "晨曦金",     "8GB+128GB", "8GB+256GB",
                                             "12GB+256GB", "12GB+512GB", "16GB+1TB"};
    const gfx::Rect panel = sheet->contentView->convertRectTo(sheet->contentView->bounds(), nullptr);
    const double barTop = panel.maxY() - 44;
    std::vector<gfx::Rect> frames;
    std::set<double> lines;
    for (const auto& v : values) {
        SCOPED_TRACE(v);
        auto o = option(v);
        ASSERT_TRUE(o);
        // Scrolled into view above the bottom bar as a member would.
        auto above = [&] { return o->convertRectTo(o->bounds(), nullptr).maxY() <= barTop; };
        for (int i = 0; i < 6 && !above(); ++i) driver().scroll(*sheet->skuTableView, 0, 60);
        ASSERT_TRUE(above());
        EXPECT_EQ(driver().checkDrawnText(*o->titleView()), "");
        const gfx::Rect f = o->convertRectTo(o->bounds(), nullptr);
        const gfx::Rect title = o->titleView()->convertRectTo(o->titleView()->bounds(), nullptr);
        EXPECT_TRUE(f.contains(title)) << "the name stays inside its option";
        EXPECT_GE(f.minX(), panel.minX());
        EXPECT_LE(f.maxX(), panel.maxX());
        // Positions in the grid: the table may have scrolled between two options.
        frames.push_back(o->convertRectTo(o->bounds(), sheet->skuTableView.get()));
        lines.insert(frames.back().minY());
    }
    for (size_t i = 0; i < frames.size(); ++i)
        for (size_t j = i + 1; j < frames.size(); ++j)
            EXPECT_TRUE(frames[i].intersection(frames[j]).isEmpty()) << values[i] << " and " << values[j];
    EXPECT_GE(lines.size(), 3u) << "the five versions take more than one line";
    auto cell = std::dynamic_pointer_cast<KXProductParamInfoCell>(sheet->skuTableView->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_LE(cell->param2View()->frame().maxY(), cell->bounds().height()) << "the row holds the second grid";
    // The stepper under the grids comes above the bottom bar by scrolling.
    auto& q = *sheet->quantityControl;
    auto stepperBottom = [&] { return q.convertRectTo(q.bounds(), nullptr).maxY(); };
    for (int i = 0; i < 6 && stepperBottom() > barTop; ++i) driver().scroll(*sheet->skuTableView, 0, 60);
    EXPECT_LE(stepperBottom(), barTop);
    tapOption("16GB+1TB");
    EXPECT_EQ(detail->currentsSUK->attributeValue2, "16GB+1TB");
    sheet->skuTableView->setContentOffset({0, 0});
    ASSERT_TRUE(driver().waitIdle());
    shot("product-sku-sheet-long-options.png");
}

}  // namespace
