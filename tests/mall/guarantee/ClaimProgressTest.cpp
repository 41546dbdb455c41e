/*
 * Opens the claim progress screen on scripted server replies and checks its table, its photos and
 * the browser behind them. claimReply builds the JSON of a claim with a chosen number of steps,
 * and a test scripts it for the detail path before openProgress, because showing the screen sends
 * the request. openProgress hands over an order line with claim id "9" and waits until loading has
 * ended, leaving the screen in progress for the checks. Section 0 of the table holds the steps and
 * section 2 the product link. The last test opens the screen itself, as it needs a longer product
 * name.
 */
#include "kit/widgets/PhotoBrowser.h"
#include "mall/comment/CommentTestEnv.h"
#include "mall/guarantee/KXIndemnityProgressCell.h"
#include "mall/guarantee/KXIndemnityProgressViewController.h"
#include "mall/guarantee/KXMallGuijiupeiDescriptionCell.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "sandbox/lib/Scripted.h"

namespace {
constexpr const char* kClaimDetailPath = "/guijiupei/getGuijiupeiDetail.action";

nlohmann::ordered_json claimReply(int steps, const std::string& base) {
    // Made as an array from the start, so that zero steps still send an empty list and not null.
    nlohmann::ordered_json log = nlohmann::ordered_json::array();
    // Texts repeat after the third step through i % 3. The times run 10:00, 10:01 and so on, and
    // keep two digits for the minute up to ten steps.
    const char* texts[] = {"客服已受理您的贵就赔申请，将在3个工作日内完成核实", "您提交了贵就赔申请", "系统已收到图片"};
    for (int i = 0; i < steps; ++i)
        log.push_back({{"content", texts[i % 3]},
                       {"operationName", "客服"},
                       {"createTime", "2026-12-14 10:0" + std::to_string(i)}});
    nlohmann::ordered_json images = nlohmann::ordered_json::array();
    // The same picture three times, fetched from the test server itself through base.
    for (int i = 0; i < 3; ++i) images.push_back(base + "/img/p/100136-1_160X160.jpg");
    return {{"status", "200"},
            {"data",
             {{"indId", "9"},
              {"compareUrl", "https://item.jd.com/100012345678.html"},
              {"description", "京东同款便宜了20元"},
              {"imageUrlList", images},
              {"orderLogPOList", log}}}};
}
}  // namespace

class ClaimProgressTest : public CommentTestEnv {
protected:
    std::shared_ptr<KXIndemnityProgressViewController> progress;
    void SetUp() override {
        CommentTestEnv::SetUp();
        signIn(kMember);
    }
    // Each call makes a new screen, so nothing read by an earlier one is carried over. The ASSERT
    // at the end leaves this helper, not the test that called it.
    void openProgress() {
        auto line = KXMallOrderItem::create();
        line->guijiupeiId = "9";
        line->productName = "山野集海南金钻凤梨";
        progress = KXIndemnityProgressViewController::create();
        progress->goodsInfo = line;
        show(progress);
        ASSERT_TRUE(untilSettled([&] { return !progress->isLoading; }));
    }
};

TEST_F(ClaimProgressTest, StepsNewestFirstInRedThenDescriptionAndLink) {
    // The trailing 1 spends the scripted reply on a single request.
    server->script(kClaimDetailPath, sandbox::Scripted::withJson(claimReply(3, server->baseUrl())), 1);
    openProgress();
    EXPECT_EQ(progress->title(), "查看贵就赔申赔进度");
    EXPECT_EQ(sent(kClaimDetailPath, "guijiupeiId"), "9");
    ASSERT_EQ(progress->tableView->numberOfRowsInSection(0), 3);
    auto first = std::dynamic_pointer_cast<KXIndemnityProgressCell>(
        progress->tableView->cellForRowAtIndexPath(ui::IndexPath{0, 0}));
    auto second = std::dynamic_pointer_cast<KXIndemnityProgressCell>(
        progress->tableView->cellForRowAtIndexPath(ui::IndexPath{0, 1}));
    ASSERT_TRUE(first && second);
    // Row 0 is the red one and has its upper line hidden, since no step stands above it to be
    // joined to. Row 1 is half grey and shows that line.
    EXPECT_EQ(first->textLabel()->textColor(), gfx::Color::rgb255(218, 0, 0));
    EXPECT_TRUE(first->upLine->isHidden());
    EXPECT_EQ(second->textLabel()->textColor(), gfx::Color::whiteLevel(0.5));
    EXPECT_FALSE(second->upLine->isHidden());
    // Compares the sizes of the two pictures, not their pixels.
    EXPECT_EQ(first->stepIcon->image().size(), gfx::imageNamed("g_icon_1").size());
    EXPECT_TRUE(seen("京东同款便宜了20元"));
    // The photos arrive and each stays within its square, the text above it uncovered.
    auto description = driver().find<KXMallGuijiupeiDescriptionCell>();
    ASSERT_TRUE(description);
    ASSERT_EQ(description->imgButtons.size(), 3u);
    // The photo buttons carry the "loading" picture first, so a photo counts as arrived once its
    // pixel width differs. A served photo as wide as the placeholder would keep the wait below
    // from ending.
    const int placeholderWidth = gfx::imageNamed("loading").pixelWidth();
    ASSERT_TRUE(untilSettled([&] {
        for (auto& b : description->imgButtons) {
            const gfx::Image shown = b->imageForState(ui::ControlStateBit::Normal);
            if (shown.isNull() || shown.pixelWidth() == placeholderWidth) return false;
        }
        return true;
    }));
    for (auto& b : description->imgButtons) {
        // This frame is in the button's own coordinates, so the square to stay within runs from 0
        // to the button's width and height.
        const gfx::Rect shown = b->imageView()->frame();
        EXPECT_GE(shown.x(), 0);
        EXPECT_GE(shown.y(), 0);
        EXPECT_LE(shown.maxX(), b->bounds().width());
        EXPECT_LE(shown.maxY(), b->bounds().height());
    }
    EXPECT_TRUE(seen("京东同款便宜了20元"));
    ASSERT_EQ(progress->tableView->numberOfRowsInSection(2), 1);
    // The link's row is brought into sight and the loop run before its texts are looked for.
    progress->tableView->scrollToRowAtIndexPath(ui::IndexPath{2, 0}, ui::TableViewScrollPosition::Bottom, false);
    driver().runLoop();
    EXPECT_TRUE(seen("商品链接"));
    EXPECT_TRUE(seen("https://item.jd.com/100012345678.html"));

    // The third picture opens the browser at index 2.
    progress->didClickImage(2);
    // The browser may be presented by the screen or by the navigation controller around it, so
    // both are asked.
    auto presentedOf = [&] {
        auto p = progress->presentedViewController();
        return p ? p : nav->presentedViewController();
    };
    ASSERT_TRUE(untilSettled([&] { return presentedOf() != nullptr; }));
    // The browser comes inside a navigation controller of its own and is that one's top screen.
    auto presented = std::dynamic_pointer_cast<ui::NavigationController>(presentedOf());
    ASSERT_TRUE(presented);
    auto browser = std::dynamic_pointer_cast<PhotoBrowser>(presented->topViewController());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->currentIndex(), 2u);
}

TEST_F(ClaimProgressTest, WithoutStepsOrWithAFailureOnlyTheOtherSectionsStay) {
    server->script(kClaimDetailPath, sandbox::Scripted::withJson(claimReply(0, server->baseUrl())), 1);
    openProgress();
    EXPECT_EQ(progress->tableView->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(seen("京东同款便宜了20元"));
    // A dropped connection on a fresh screen: no info is kept, loading ends without an alert and
    // the steps section stays empty.
    server->script(kClaimDetailPath, sandbox::Scripted::drop(), 1);
    openProgress();
    EXPECT_FALSE(progress->indemnityInfo);
    EXPECT_FALSE(alertShown());
    EXPECT_TRUE(loadingDone());
    EXPECT_EQ(progress->tableView->numberOfRowsInSection(0), 0);
}

// A name past the summary's two lines ends in "…" where it stops, so the row reads whole.
TEST_F(ClaimProgressTest, ANamePastTwoLinesEndsInAnEllipsis) {
    // openProgress is not used because its product name is short. No reply is scripted either: the
    // name comes from the order line, and the wait asks just that loading ends.
    auto line = KXMallOrderItem::create();
    line->guijiupeiId = "9";
    line->productName = "【限量礼盒】新西兰进口麦卢卡蜂蜜UMF10+ 250g×2瓶装 附赠木质蜂蜜勺与手提礼袋 节日送礼佳品";
    progress = KXIndemnityProgressViewController::create();
    progress->goodsInfo = line;
    show(progress);
    ASSERT_TRUE(untilSettled([&] { return !progress->isLoading; }));
    auto name = progress->summaryView->textLabel();
    ASSERT_TRUE(driver().waitIdle());
    // First that the name really is too long for its label, then that what is drawn has no fault,
    // which an empty string stands for.
    EXPECT_TRUE(name->isTextCut());
    EXPECT_EQ(driver().checkDrawnText(*name), "");
}
