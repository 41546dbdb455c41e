// The voucher result pages.
#include "ShopsTestEnv.h"
#include "shops/KXQRCodeReaderViewController.h"
#include "shops/KXTranscationFailViewController.h"
#include "shops/KXTranscationSuccViewController.h"

// Pushes each result page with its fields set by hand, taps its button and checks which controller
// ends on top of the navigation stack.
class VoucherPagesTest : public ShopsTestEnv {};

TEST_F(VoucherPagesTest, SuccessShowsTheAmountAndCouponsAndGoesBackToTheRoot) {
    auto root = ui::ViewController::create();
    show(root);
    // This screen between root and page tells a return to the root from a pop of one level.
    nav->pushViewController(ui::ViewController::create(), false);
    auto page = KXTranscationSuccViewController::create();
    page->order_amount = "88.50";
    page->points = "12";
    nav->pushViewController(page, false);
    driver().wait(0.5);
    // The amount loses its trailing zero: "88.50" reads as 88.5元.
    EXPECT_TRUE(shows("88.5元"));
    EXPECT_TRUE(shows("12现金券"));
    ASSERT_TRUE(tapText("完成"));
    driver().wait(0.6);
    EXPECT_EQ(nav->topViewController(), root);
}

TEST_F(VoucherPagesTest, FailureShowsTheReasonAndGoesBackToTheReader) {
    show(ui::ViewController::create());
    auto reader = KXQRCodeReaderViewController::create();
    nav->pushViewController(reader, false);
    // A single pop would land on this screen, so the last check passes only if the page goes back
    // past it to the reader.
    nav->pushViewController(ui::ViewController::create(), false);
    auto page = KXTranscationFailViewController::create();
    page->errorMsg = "该券码已使用";
    nav->pushViewController(page, false);
    driver().wait(0.5);
    EXPECT_TRUE(shows("该券码已使用"));
    ASSERT_TRUE(tapText("重新扫描"));
    driver().wait(0.3);
    EXPECT_EQ(nav->topViewController(), reader);
}

TEST_F(VoucherPagesTest, WithoutAReaderScanningAgainStays) {
    show(ui::ViewController::create());
    auto page = KXTranscationFailViewController::create();
    nav->pushViewController(page, false);
    driver().wait(0.5);
    ASSERT_TRUE(tapText("重新扫描"));
    driver().wait(0.3);
    // The root lies beneath, so a plain pop would have changed the top.
    EXPECT_EQ(nav->topViewController(), page);
}
