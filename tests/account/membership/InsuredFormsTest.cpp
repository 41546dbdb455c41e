/*
 * Opens the three forms that offer insurance and checks that they share one notice, grey with the
 * insured sum in red. The forms are held by their common base type, so a single loop covers them.
 */
#include "support/AppTestEnv.h"

#include "account/membership/KXActivateV2InfoViewController.h"
#include "account/membership/KXOnlineBuyCarSecondStepViewController.h"
#include "account/membership/KXUpdateToOfficialUserViewController.h"
#include "platform/ui/Label.h"

TEST_F(AppTestEnv, TheNoticeOfEveryInsuredFormShowsTheSumInRed) {
    signIn("100862");
    std::vector<std::shared_ptr<InsuredFormViewController>> forms{KXActivateV2InfoViewController::create(),
                                                                  KXOnlineBuyCarSecondStepViewController::create(),
                                                                  KXUpdateToOfficialUserViewController::create()};
    for (auto& form : forms) {
        show(form);
        auto label = form->userNeedToKnow2;
        ASSERT_TRUE(label);
        ASSERT_TRUE(label->attributedText());
        const auto& text = *label->attributedText();
        EXPECT_EQ(text.text, "亲爱的锦葵坊小伙伴，【我不需要保险】后不能得到我们锦葵坊送出的210万保险的大礼包哦。");
        EXPECT_EQ(text.color, gfx::Color::whiteLevel(0.4));
        ASSERT_EQ(text.runs.size(), 1u);
        // The run is counted in characters, not bytes: 31 characters stand before "210万", which is
        // itself 4 long. Any change to the wording before the sum moves this start.
        EXPECT_EQ(text.runs[0].location, 31u);
        EXPECT_EQ(text.runs[0].length, 4u);
        EXPECT_EQ(text.runs[0].attributes.color, gfx::Color::rgb255(255, 0, 0));
    }
}
