/*
 * Checks the third tab of the running app: who sees the upgrade invitation above its table, how
 * that line is drawn and where its link leads, and which entries need a sign-in. The fixture
 * launches the app, selects the tab and reaches its screens through the tab's navigation
 * controller. Tests that depend on a member from the start sign in before opening the tab, because
 * opening it also launches the app.
 */
#include "ShellTestEnv.h"
#include "account/membership/KXUpdateToOfficialUserViewController.h"
#include "flight/KXFlightSearchViewController.h"
#include "platform/ui/LinkLabel.h"
#include "shell/KXEarnTicketHeaderView.h"
#include "shell/KXEarnTicketViewController.h"
#include "taxi/KXCallTaxiViewController.h"

class EarnTabTest : public ShellTestEnv {
protected:
    // Index 2 matches the tab selected in openEarnTab; the two must change together.
    std::shared_ptr<KXNavigationController> earnNav() const { return tabs()->viewControllers[2]; }
    std::shared_ptr<KXEarnTicketViewController> earn() const {
        // Takes the root of the stack, so it still finds the page when another screen has been
        // pushed on top.
        return std::dynamic_pointer_cast<KXEarnTicketViewController>(earnNav()->viewControllers().front());
    }
    void openEarnTab() {
        launch();
        // Lets the launch transition finish before the tab is changed.
        driver().wait(10);
        tabs()->setCurrentSelectIndex(2);
        driver().wait(1);
    }
    std::shared_ptr<KXEarnTicketHeaderView> header() const {
        // Null when the table has no header or one of another type; the tests read null as no
        // invitation.
        return std::dynamic_pointer_cast<KXEarnTicketHeaderView>(earn()->tableView->tableHeaderView());
    }
};

TEST_F(EarnTabTest, OnlyAnExperienceMemberSeesTheInvitation) {
    struct Case {
        const char* member;  // nullptr: a visitor
        bool header;
    };
    // The visitor comes first because nothing signs out between rounds: once a member is signed
    // in, a later visitor round would not be one.
    for (const Case& c : {Case{nullptr, false}, Case{"100861", false}, Case{"100862", true}}) {
        SCOPED_TRACE(c.member ? c.member : "visitor");
        if (c.member) signIn(c.member);
        openEarnTab();
        EXPECT_EQ(header() != nullptr, c.header);
        // Drops the running app so that the next round launches anew with its own member.
        delegate.reset();
    }
}

TEST_F(EarnTabTest, TheInvitationIsOneCentredLineWithItsRedLink) {
    signIn("100862");  // an experience member
    openEarnTab();
    auto h = header();
    ASSERT_TRUE(h);
    auto label = h->content;
    EXPECT_EQ(label->text(), "升级为付费会员即可获得等额现金券 立即升级");
    EXPECT_EQ(label->textAlignment(), gfx::TextAlignment::Center);
    ASSERT_TRUE(label->attributedText());
    // Without this flag the loop would pass even if no run carried the link.
    bool linkRun = false;
    for (auto& run : label->attributedText()->runs)
        if (run.attributes.link == std::optional<std::string>("update")) {
            linkRun = true;
            EXPECT_EQ(run.attributes.color, gfx::Color::rgb255(255, 0, 0));
            EXPECT_TRUE(run.attributes.underline);
        }
    EXPECT_TRUE(linkRun);
    // The whole line fits the 320-point screen: nothing is cut.
    auto size = label->textLayout(0, 0).size();
    EXPECT_LE(size.width, 320);
    EXPECT_LE(label->textLayout(label->bounds().width(), label->bounds().height()).lineCount(), 2);
    shot("shell-earn-invitation.png");

    // The link opens the upgrade form titled "升级" with the tab bar hidden.
    auto at = label->rectForLink("update");
    ASSERT_TRUE(at);
    // The link's rectangle is in the label's own coordinates, while the tap is given in the
    // window's, hence the conversion to nullptr.
    gfx::Point p = label->convertPointTo({at->midX(), at->midY()}, nullptr);
    driver().tapAt(p);
    driver().wait(1);
    auto upgrade = std::dynamic_pointer_cast<KXUpdateToOfficialUserViewController>(earnNav()->topViewController());
    ASSERT_TRUE(upgrade);
    EXPECT_EQ(upgrade->title(), "升级");
    EXPECT_FALSE(tabs()->showTabbar);
    // Back on the page the tab bar shows again.
    earnNav()->popToRootViewController(false);
    driver().wait(1);
    EXPECT_TRUE(tabs()->showTabbar);
}

TEST_F(EarnTabTest, FlightsOpenForAnyoneTaxisNeedASignIn) {
    openEarnTab();
    ASSERT_TRUE(tapId("earn-1"));
    driver().wait(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<KXFlightSearchViewController>(earnNav()->topViewController()));
    EXPECT_FALSE(tabs()->showTabbar);
    earnNav()->popToRootViewController(false);
    driver().wait(1);

    ASSERT_TRUE(tapId("earn-7"));
    driver().wait(1);
    // Still only the root: the taxi screen was not pushed.
    EXPECT_EQ(earnNav()->viewControllers().size(), 1u);
    EXPECT_TRUE(delegate->baseLoginView);  // the sign-in is presented instead
    EXPECT_TRUE(tabs()->showTabbar);
    // The sign-in has to go first, or it would cover the entry tapped next.
    app->window().rootViewController()->dismissViewController(false);
    driver().wait(1);

    // Signs in while the app is running; the same entry must then open without a new launch.
    signIn("100861");
    ASSERT_TRUE(tapId("earn-7"));
    driver().wait(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<KXCallTaxiViewController>(earnNav()->topViewController()));
}
