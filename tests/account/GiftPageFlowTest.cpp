/*
 * Exercises the gift page's logic without its views: refreshing the stored member record, and
 * choosing how the page is left. The refresh runs against the test server and reports through two
 * callbacks, busyChanged for the indicator and refreshed for a new record. The tests change the
 * session before or during that request and then look at what is left in storage. The choice of
 * exit is a plain function, so it is checked from a table.
 */
#include <vector>

#include "HttpKit/Login/KXSignoutRequest.h"
#include "HttpKit/User/KXGetUserInfoRequest.h"
#include "account/GiftPageFlow.h"
#include "core/Constants.h"
#include "core/KXUserInfo.h"
#include "platform/foundation/UserDefaults.h"
#include "support/AppTestEnv.h"

// The gift page's work below its views: the record refresh and how it is left.
using GiftPageFlowTest = AppTestEnv;

TEST_F(GiftPageFlowTest, SignOutEndsTheSessionAndTheRecordRefreshKeepsTheToken) {
    // The signed-in user is kept so that its token can be compared after the refresh has rewritten
    // the record.
    auto user = signIn("100862");
    // The gift page refreshes the stored record from the server: she was upgraded, with 1000 coupons.
    server->members().put(fnd::Value{{"userId", "100862"}, {"mobilePhone", "13912345678"}, {"userLevel", "1"}});
    // These 1000 coupons are part of the 1080 points expected in the stored record.
    ASSERT_TRUE(server->ledger().moveCoupons("100862", 1000));
    auto flow = GiftPageFlow::create();
    std::vector<bool> indicator;
    flow->busyChanged = [&](bool v) { indicator.push_back(v); };
    std::shared_ptr<KXUserInfo> refreshed;
    flow->refreshed = [&](const std::shared_ptr<KXUserInfo>& r) { refreshed = r; };
    flow->updateUserInfo();
    ASSERT_TRUE(runUntil([&] { return refreshed != nullptr; }));
    EXPECT_EQ(indicator, (std::vector<bool>{true, false}));
    EXPECT_EQ(sent("/user/queryUserInfo.action", "userId"), "100862");
    auto stored = KXUserInfo::getUserInfo();
    EXPECT_EQ(stored->points, "1080");
    EXPECT_EQ(stored->userLevel, 1);
    // The refreshed record has to carry over the token of the running session.
    EXPECT_EQ(stored->token, user->token);

    auto out = KXSignoutRequest::create();
    auto reply = sendAndWait(out)->result.as<KXSignoutResponse>();
    ASSERT_TRUE(reply);
    EXPECT_FALSE(sentHas("/user/userLogout.action", "cardNumber"));
    // The token no longer leads to a member on the server, which sets up the refused refresh that
    // follows.
    EXPECT_FALSE(server->members().userIdForToken(user->token.value_or("")));

    // A revoked session no longer reads the record: the refresh leaves it as it was,
    // the request layer prompts for sign-in and the indicator still goes away.
    refreshed.reset();
    // Calls recorded so far are dropped, so the comparison below sees only what this refresh
    // caused.
    seam->calls.clear();
    flow->updateUserInfo();
    // The refreshed callback is not expected this time, so the wait counts indicator changes: two
    // from the first refresh and two from this one.
    EXPECT_TRUE(runUntil([&] { return indicator.size() == 4; }));
    EXPECT_EQ(indicator, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(seam->calls, (std::vector<std::string>{"loginOther:YES", "dismiss"}));
    EXPECT_FALSE(refreshed);
    EXPECT_EQ(KXUserInfo::getUserInfo()->points, "1080");
}

TEST_F(GiftPageFlowTest, RecordRefreshAfterALocalSignOutSavesNothing) {
    signIn("100862");
    auto flow = GiftPageFlow::create();
    bool waiting = true;
    flow->busyChanged = [&](bool v) { waiting = v; };
    bool refreshed = false;
    flow->refreshed = [&](const std::shared_ptr<KXUserInfo>&) { refreshed = true; };
    flow->updateUserInfo();
    // The member signs out locally while the record is on its way.
    auto& defaults = fnd::UserDefaults::standard();
    // The request must already be under way here, because a refresh started without a stored
    // member sends nothing. Record, login flag and token are all cleared, and the late reply must
    // not bring the record or the flag back.
    defaults.remove(kUserInfo);
    defaults.setBool(kIsLogin, false);
    KXUserInfo::setStoredToken(std::nullopt);
    // The flag starts out true, so the wait ends only once the indicator has been reported as
    // gone.
    ASSERT_TRUE(runUntil([&] { return !waiting; }));
    EXPECT_FALSE(refreshed);
    EXPECT_FALSE(defaults.boolean(kIsLogin));
    EXPECT_FALSE(defaults.data(kUserInfo));
}

TEST_F(GiftPageFlowTest, RecordRefreshWithoutAStoredMemberSendsNothing) {
    auto flow = GiftPageFlow::create();
    flow->updateUserInfo();
    EXPECT_FALSE(flow->request);
    // The request built on its own leaves the userId field out too, instead of sending it empty.
    EXPECT_FALSE(KXGetUserInfoRequest::create()->getJsonDictionary()->contains("userId"));
}

TEST(GiftPageFlow, LeavesByTheFirstRuleThatApplies) {
    using Exit = GiftPageFlow::PopExit;
    struct Case {
        bool needClearCache, buyCard;
        std::optional<size_t> upgradeIndex;
        Exit exit;
    };
    // The first case meets every rule and the cache rule wins. An upgrade index of 2 leads to the
    // root, while 0 counts like no index and dismisses the page.
    for (auto c : {Case{true, true, 2, Exit::RebuildRoot}, Case{false, true, std::nullopt, Exit::PopToRoot},
                   Case{false, false, 2, Exit::PopToRoot}, Case{false, false, 0, Exit::Dismiss},
                   Case{false, false, std::nullopt, Exit::Dismiss}})
        EXPECT_EQ(GiftPageFlow::popExit(c.needClearCache, c.buyCard, c.upgradeIndex), c.exit);
    EXPECT_EQ(GiftPageFlow::cashText(std::string("2000")), "￥2000");
    // A missing amount leaves the bare currency sign.
    EXPECT_EQ(GiftPageFlow::cashText(std::nullopt), "￥");
}
