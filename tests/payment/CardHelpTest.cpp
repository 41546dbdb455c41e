/*
 * Pushes the card help page twice, once with type 2 and once with its type left alone, and
 * compares the title, texts and picture frame of each. The second page is then covered by another
 * one, loses its view to a memory warning, and has to show its content again once uncovered.
 */
#include "PaymentTestEnv.h"

#include "payment/KXBankHelpInfoViewController.h"
#include "platform/ui/ImageView.h"

class CardHelpTest : public PaymentTestEnv {};

TEST_F(CardHelpTest, TheCvvAndTheExpiryDatePages) {
    auto cvv = KXBankHelpInfoViewController::create();
    cvv->type = 2;
    show(KXMallViewBaseController::create());
    nav->pushViewController(cvv, false);
    driver().wait(0.5);
    EXPECT_EQ(cvv->title(), "帮助");
    EXPECT_EQ(cvv->navbarTheme, 2u);
    EXPECT_TRUE(shows("卡背面后三位"));
    EXPECT_TRUE(shows("指信用卡背面的CVV2验证码。是信用卡前面栏附近的后3位代码。位置参考如下图:"));
    // The picture starts at y 100 here and at 80 on the expiry page; x and size are the same.
    EXPECT_EQ(cvv->picture->frame(), (gfx::Rect{60, 100, 200, 150}));
    EXPECT_FALSE(cvv->picture->image().isNull());

    // Never set, the type means the expiry date.
    auto expiry = KXBankHelpInfoViewController::create();
    nav->pushViewController(expiry, false);
    driver().wait(0.5);
    EXPECT_EQ(expiry->title(), "信用卡有效期");
    EXPECT_TRUE(shows("信用卡有效期通常在卡正面的卡号下方，示例如下图:"));
    EXPECT_TRUE(shows("有效期：月/年（例如上图为2019年12月）"));
    EXPECT_EQ(expiry->picture->frame(), (gfx::Rect{60, 80, 200, 150}));
    shot("card-help.png");

    // Released while hidden, the page builds itself again when it shows.
    nav->pushViewController(KXMallViewBaseController::create(), false);
    driver().wait(0.5);
    expiry->receiveMemoryWarning();
    EXPECT_FALSE(expiry->isViewLoaded());
    nav->popViewController(false);
    driver().wait(0.5);
    EXPECT_TRUE(shows("有效期：月/年（例如上图为2019年12月）"));
}
