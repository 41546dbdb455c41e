/*
 * Tests the product row that opens a code popup and sends a praise, with its data loaded from the
 * sandbox server. The fixture loads a product's detail, gives that record to the row and keeps a
 * pointer to it, so a test can compare the button with the record after a tap. One test reads the
 * drawn symbol back to the product text; the others follow a praise that succeeds, is refused or
 * fails. A recording delegate counts the upgrade requests that come from answering an alert.
 */
#include <gtest/gtest.h>

#include "HttpKit/Product/KXMallGoodDetailRequest.h"
#include "mall/product/KXProductQRCell.h"
#include "mall/product/KXProductQrcodeView.h"
#include "platform/foundation/Crypto.h"
#include "platform/gfx/QRCode.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "support/AppTestEnv.h"

namespace {

// Counts calls instead of setting a flag, so a case in a loop can require exactly one more than
// before.
struct RecordingQRDelegate : KXProductQRCellDelegate {
    int upgrades = 0;
    void memberUpgrad() override { ++upgrades; }
};

class ProductQRCellTest : public AppTestEnv {
protected:
    // Held by the fixture for the whole test, so the delegate outlives its use however the row
    // itself refers to it.
    std::shared_ptr<RecordingQRDelegate> caller = std::make_shared<RecordingQRDelegate>();
    std::shared_ptr<KXProductQRCell> cell;
    std::shared_ptr<KXMallGoodsDetail> detail;

    // The row of a sandbox product on a plain screen, loaded for member (nobody when empty).
    void open(const std::string& member) {
        // Signing in comes before the request, which carries the same member id. With an empty
        // member nobody signs in and the id goes out empty.
        if (!member.empty()) signIn(member);
        show(ui::ViewController::create());
        auto req = KXMallGoodDetailRequest::create();
        req->productId = "100115";
        req->userId = member;
        auto out = sendAndWait(req);
        auto reply = out->result.as<KXMallGoodDetailResponse>();
        // A failure here leaves open early, with detail and cell not yet replaced by this call's.
        ASSERT_TRUE(reply && reply->goodDetailInfo);
        detail = reply->goodDetailInfo;
        cell = KXProductQRCell::create();
        cell->delegate = caller;
        cell->setFrame({0, 100, 375, 44});
        cell->setGoodsDetail(detail);
        app->window().addSubview(cell);
        driver().wait(0.1);
    }
    std::string praiseTitle() { return cell->praiseBtn->titleForState(ui::ControlStateBit::Normal).value_or(""); }
};

TEST_F(ProductQRCellTest, TheCodeCarriesTheProductTextInBase64) {
    EXPECT_EQ(productQRText("123"), "vantoria&type=1&product_id=123");
    // 27 characters of fixed text and 3 of the id; a stray terminator or space would show in the
    // length.
    EXPECT_EQ(productQRText("123").size(), 30u);
    open("");
    // The leading space belongs to the button's title, and the search has to include it.
    ASSERT_TRUE(tapText(" 二维码"));
    driver().wait(0.5);
    auto popup = std::dynamic_pointer_cast<KXProductQrcodeView>(driver().findByTestId("productQrcode"));
    ASSERT_TRUE(popup);
    EXPECT_TRUE(driver().findByText("扫一扫二维码，查看商品详情"));
    // What a reader finds in the drawn symbol decodes to the product.
    auto found = gfx::readQRCodes(popup->qrcodeImageV->image());
    ASSERT_EQ(found.size(), 1u);
    // The symbol holds the Base64 form, not the plain text. Checking both directions shows that
    // the encoding loses nothing.
    EXPECT_EQ(found[0], fnd::crypto::base64Encode("vantoria&type=1&product_id=100115"));
    EXPECT_EQ(fnd::crypto::base64Decode(found[0]), "vantoria&type=1&product_id=100115");
    shot("product-qr.png");
    // A tap anywhere closes it.
    driver().tapAt({10, 40});
    driver().wait(0.5);
    EXPECT_FALSE(popup->superview());
}

TEST_F(ProductQRCellTest, APraiseCountsOnlyOnSuccess) {
    open("100861");
    // Read before the tap, since success raises the number: a count of 12 must be shown as 13
    // afterwards.
    const int before = fnd::intValue(detail->favorCount());
    EXPECT_EQ(praiseTitle(), detail->favorCount() + " 人喜欢");
    ASSERT_TRUE(tapId("productQR.praise"));
    // Two quick taps send one request.
    tapId("productQR.praise");
    ASSERT_TRUE(until([&] { return !cell->isLoading(); }));
    EXPECT_EQ(requestCount("/praise/addPraise.action"), 1u);
    EXPECT_EQ(sent("/praise/addPraise.action", "productId"), "100115");
    EXPECT_EQ(praiseTitle(), std::to_string(before + 1) + "人喜欢");
    EXPECT_FALSE(cell->praiseBtn->isEnabled());
    EXPECT_TRUE(detail->isPraise);
    EXPECT_TRUE(driver().findByTestId("praise.drop"));
    driver().wait(4);
    EXPECT_FALSE(driver().findByTestId("praise.drop"));
    EXPECT_FALSE(hubShowing());
}

TEST_F(ProductQRCellTest, ARefusalOrFaultChangesNothingAndLeavesNoIndicator) {
    struct Case {
        const char* name;
        // An empty optional means nothing is scripted, and the member is then chosen so that the
        // route refuses on its own.
        std::optional<sandbox::Scripted> script;  // nothing: the route's own answer (code 100)
        const char* toast;
        const char* alert;     // the upgrade alert's message, when one shows
        bool central = false;  // taken over by the request layer, which takes the indicator down
    };
    // Code 100 brings the upgrade alert instead of a toast. A missing and an empty message must
    // both lead to the same built-in text.
    const Case cases[] = {
        {"experience member", std::nullopt, "", "体验会员暂不能为商品点赞，升级为正式会员即可参与"},
        {"code 100 without a message", sandbox::Scripted::withJson({{"status", "500"}, {"code", "100"}}), "",
         "您还不是正式会员哦，升级正式会员享受无限优惠!"},
        {"code 100 with an empty message",
         sandbox::Scripted::withJson({{"status", "500"}, {"code", "100"}, {"msg", ""}}), "",
         "您还不是正式会员哦，升级正式会员享受无限优惠!"},
        {"server refusal", sandbox::Scripted::reply("500", "系统繁忙"), "系统繁忙", nullptr},
        {"HTTP 500", sandbox::Scripted::http(500), "服务器请求异常", nullptr},
        {"dropped", sandbox::Scripted::drop(), "网络请求出现异常", nullptr},
        {"status 0", sandbox::Scripted::reply("0", ""), "", nullptr},
        {"-1", sandbox::Scripted::reply("-1", "请重新登录"), "", nullptr, true},
        {"918", sandbox::Scripted::reply("918", "请升级"), "", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs once for each row, giving it a new cell and a newly loaded record, so no row sees
        // the state of the one before.
        open(c.script ? "100861" : "100862");
        const std::string title = praiseTitle();
        seam->calls.clear();
        if (c.script) server->script("/praise/addPraise.action", *c.script, 1);
        ASSERT_TRUE(tapId("productQR.praise"));
        ASSERT_TRUE(until([&] { return !cell->isLoading(); }));
        driver().wait(0.1);
        EXPECT_EQ(praiseTitle(), title);
        EXPECT_TRUE(cell->praiseBtn->isEnabled());
        EXPECT_FALSE(detail->isPraise);
        EXPECT_EQ(toastText(), c.toast);
        EXPECT_FALSE(driver().findByTestId("praise.drop"));
        // Here the dismissal is only recorded, so the last call is checked and not whether the
        // indicator is still up.
        if (c.central)
            EXPECT_EQ(seam->calls.back(), "dismiss");
        else
            EXPECT_FALSE(hubShowing());
        if (c.alert) {
            EXPECT_EQ(alertMessage(), c.alert);
            // The count carries on over the rows: the second alert, for instance, must take it
            // from 1 to 2.
            const int upgrades = caller->upgrades;
            driver().answerAlert("升级");
            EXPECT_EQ(caller->upgrades, upgrades + 1);
        }
        ui::AlertView::removeAll();
        ui::Hud::hideAll();
        // Without this the next row's search for the praise button could find the old cell, which
        // has the same test id.
        cell->removeFromSuperview();
    }
}

}  // namespace
