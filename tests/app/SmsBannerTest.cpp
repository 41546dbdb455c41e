// The text message banner the simulator shows over the screen.
#include <string>

#include <gtest/gtest.h>

#include "app/SmsBanner.h"
#include "platform/testing/App.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

// A message of any length is read whole on the banner, on either screen, and the banner goes on by
// itself.
TEST(SmsBanner, AMessageIsShownWholeAndTheBannerGoesByItself) {
    const std::string code = "您正在购买锦葵坊会员卡，验证码886750，5分钟内有效。";
    const std::string card =
        "恭喜您购卡成功！您的锦葵坊会员卡号为880030000001，初始密码为658436，请登录锦葵坊激活会员卡。";
    for (const gfx::Size screen : {gfx::Size{320, 568}, gfx::Size{375, 667}}) {
        for (const std::string& text : {code, card}) {
            SCOPED_TRACE(std::to_string(screen.width) + " " + text);
            testing::App app({.screen = screen});
            auto page = ui::ViewController::create();
            page->view()->setBackgroundColor(gfx::Color::white());
            app.setRoot(page);
            smsbanner::show(app.window(), "13655550303", text);
            ASSERT_TRUE(smsbanner::shownFor(app.window(), "13655550303"));
            EXPECT_EQ(app.driver().drawnTextFault(text), "");
            EXPECT_TRUE(app.driver().waitForTextGone(text, smsbanner::kShownSeconds + 1));
            EXPECT_FALSE(smsbanner::shownFor(app.window(), "13655550303"));
        }
    }
}
