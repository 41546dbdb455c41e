/*
 * Checks what the app asks its server about its own version and how it acts on the answers. The
 * update tests set the sandbox server's release and the store's release, launch, wait for both
 * lookups to settle and then read the alert, the opened addresses and the exit requests. The
 * review tests watch a stored flag together with the number of requests sent. The rest covers the
 * push channel report, the web link requests by type and a page's script function that starts the
 * update check.
 */
#include "HttpKit/Shell/KXCheckReviewStatusReq.h"
#include "HttpKit/Shell/KXGetUpdateInfoRequest.h"
#include "HttpKit/Shell/KXGetWebLinkRequest.h"
#include "ShellTestEnv.h"
#include "kit/KXActiveWebViewController.h"
#include "sandbox/lib/Scripted.h"

TEST(VersionCompareTest, NumberByNumber) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // Parts compare as numbers, so 10 beats 9; a part that is absent counts as 0, which makes
    // "4.2" equal to "4.2.0" and the empty text equal to "0". Letters compare without regard to
    // case.
    for (Case c : {Case{"4.10.0", "4.9.0", 1}, Case{"4.9.0", "4.10.0", -1}, Case{"4.2.0", "4.2.0", 0},
                   Case{"4.2", "4.2.0", 0}, Case{"4.2.1", "4.2", 1}, Case{"10.0", "9.9.9", 1},
                   Case{"4.2.0b", "4.2.0A", 1}, Case{"4.2.0A", "4.2.0a", 0}, Case{"", "0", 0}}) {
        int r = compareVersions(c.a, c.b);
        // Reduces the result to its sign, as the size of r does not matter: 7 gives 1 - 0 = 1 and
        // -3 gives 0 - 1 = -1.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
}

class UpdateCheckTest : public ShellTestEnv {
protected:
    void serverOffers(const std::string& version, const std::string& force) {
        server->withState([&](sandbox::Json& s) {
            s["appRelease"] = {{"version_name", version}, {"force_update", force}};
            return 0;
        });
    }
    void storeOffers(const std::string& version) {
        sandbox::Server::StoreRelease r;
        r.version = version;
        r.releaseNotes = "新版本说明";
        server->setStoreRelease(r);
    }
    // Launches and waits for the server's answer and a store lookup when one starts.
    void launchAndSettle() {
        launch();
        until([&] { return !server->requestsTo("/mall/v2/api/version/get_version").empty(); });
        // Settled means that an alert is up, or that the helper has made its request, the request
        // is no longer live and no store connection is open. Testing h.request first keeps the
        // time before the check has begun from passing as its end. The outcome of the wait is not
        // asserted here, so the caller's own checks must show whether the alert came.
        until([&] {
            auto& h = DVAppStoreHelper::defaultAppStoreHelper();
            return !alerts().empty() ||
                   (h.request && !DVHttpManager::getInstantane().hasLiveRequest(h.request->tag) && !h.conn);
        });
        driver().runLoop();
    }
};

TEST_F(UpdateCheckTest, ForcedUpdateOpensTheStoreAndEndsTheApp) {
    serverOffers("4.3.0", "Y");
    storeOffers("4.3.0");
    launchAndSettle();
    ASSERT_EQ(alerts().size(), 1u);
    auto alert = alerts()[0];
    EXPECT_EQ(alert->title, "发现新版本");
    EXPECT_EQ(alert->message, "新版本说明");
    // A forced update offers one button and so no way to decline; answering it opens the store and
    // asks the application to exit with code 0.
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "立即升级");
    ASSERT_TRUE(driver().answerAlert("立即升级"));
    auto& opened = ui::Application::shared().openedURLs();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("/store/app/id"), std::string::npos);
    EXPECT_EQ(ui::Application::shared().exitRequests(), std::vector<int>{0});
}

TEST_F(UpdateCheckTest, OptionalUpdateCanBeIgnored) {
    struct Case {
        const char* force;
        const char* button;
        size_t opened;
    };
    // The lower-case "y" and the empty text both leave the update optional with two buttons,
    // unlike the capital "Y" of the forced test.
    for (Case c : {Case{"N", "忽略", 0u}, Case{"y", "立即升级", 1u}, Case{"", "立即升级", 1u}}) {
        SCOPED_TRACE(c.force);
        // The helper and the loading view are shared objects, so each round must drop what the
        // round before left in them.
        DVAppStoreHelper::reset();
        KXLoadHubView::reset();
        // The list of opened addresses carries over between rounds, so each round counts its own
        // share: in the third it goes from 1 to 2, which is 1 opened.
        size_t openedBefore = ui::Application::shared().openedURLs().size();
        serverOffers("4.3.0", c.force);
        storeOffers("4.3.0");
        // Must come before the launch: a version request left from the last round would end the
        // first wait of launchAndSettle at once.
        server->clearRequests();
        launchAndSettle();
        ASSERT_EQ(alerts().size(), 1u);
        EXPECT_EQ(alerts()[0]->numberOfButtons(), 2);
        ASSERT_TRUE(driver().answerAlert(c.button));
        EXPECT_EQ(ui::Application::shared().openedURLs().size() - openedBefore, c.opened);
        EXPECT_TRUE(ui::Application::shared().exitRequests().empty());
    }
}

TEST_F(UpdateCheckTest, VersionsAreComparedAsNumbers) {
    // Compared as text, "4.10.0" would sort before "4.9.0" because '1' is less than '9', and no
    // alert would appear.
    AppInfo::overrideShortVersion(std::string("4.9.0"));
    serverOffers("4.10.0", "N");
    storeOffers("4.10.0");
    launchAndSettle();
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->title, "发现新版本");
}

TEST_F(UpdateCheckTest, NothingWhenTheServerOrTheStoreHasNothingNewer) {
    struct Case {
        const char* server;
        const char* store;
        bool lookup;
    };
    // The installed version is 4.2.0. In the first case the server has nothing newer, so the store
    // is not asked although it holds 4.3.0. In the second the server's 4.3.0 starts the lookup,
    // and the store's 4.2.0 ends it without an alert.
    for (Case c : {Case{"4.2.0", "4.3.0", false}, Case{"4.3.0", "4.2.0", true}}) {
        SCOPED_TRACE(c.server);
        DVAppStoreHelper::reset();
        KXLoadHubView::reset();
        serverOffers(c.server, "N");
        storeOffers(c.store);
        server->clearRequests();
        launchAndSettle();
        // Leaves time for a late alert before its absence is checked.
        driver().wait(0.1);
        EXPECT_TRUE(alerts().empty());
        EXPECT_EQ(!server->requestsTo("/store/lookup").empty(), c.lookup);
    }
}

TEST_F(UpdateCheckTest, ScriptCheckSaysTheVersionIsTheNewest) {
    storeOffers("4.2.0");
    launch();
    // Passing true makes the check report that there is nothing newer; the launch checks above
    // stay silent in that case.
    DVAppStoreHelper::defaultAppStoreHelper().checkNewVersionNeedAlert(true);
    ASSERT_TRUE(until([&] { return !alerts().empty(); }));
    EXPECT_EQ(driver().alertText(), "提示\n当前已经是最新版本");
}

TEST_F(ShellTestEnv, ReviewStatusIsAskedOncePerVersion) {
    const char* path = "/lottery/iosVersion/queryVersionStatus";
    launch();
    ASSERT_TRUE(until([&] { return defaults().object(kReviewed).has_value(); }));
    EXPECT_TRUE(defaults().boolean(kReviewed));
    EXPECT_EQ(defaults().string("BundleShortVersionString"), "4.2.0");
    auto sent = server->lastRequest(path);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->field("version"), "4.2.0");
    // The same version again: no request.
    server->clearRequests();
    // Its silence is proved further down: the request list is not cleared again, so the count of 1
    // covers this call as well as the next check.
    delegate->checkReviewStatus();
    // A later version (number by number) asks again and follows the answer.
    server->withState([](sandbox::Json& s) {
        // Maps a version to its status; "0" must turn the flag, which is true by now, to false,
        // and that change is what the wait below looks for.
        s["reviewStatus"] = {{"4.10.0", "0"}};
        return 0;
    });
    AppInfo::overrideShortVersion(std::string("4.10.0"));
    delegate->checkReviewStatus();
    ASSERT_TRUE(until([&] { return !defaults().boolean(kReviewed); }));
    ASSERT_EQ(server->requestsTo(path).size(), 1u);
    EXPECT_EQ(server->requestsTo(path)[0].field("version"), "4.10.0");
}

// An answer for the installed version sets "reviewed" from its status text; an answer for any
// other version (another number, another letter case, a blank around it) leaves the flag unset.
TEST_F(ShellTestEnv, ReviewStatusFollowsTheStatusTextOfAnAnswerForThisVersionOnly) {
    const char* path = "/lottery/iosVersion/queryVersionStatus";
    launch();
    ASSERT_TRUE(until([&] { return defaults().object(kReviewed).has_value(); }));
    struct Case {
        const char* version;
        std::optional<const char*> status;  // none: the answer has no "status"
        std::optional<bool> reviewed;       // none: the flag stays unset
    };
    // "1" and "true" set the flag to true, while "0", "false", an empty text and an absent status
    // set it to false. The last four rows name another version, so even status "1" must not touch
    // the flag.
    const Case cases[] = {
        {"4.2.0", "1", true},          {"4.2.0", "true", true},       {"4.2.0", "0", false},
        {"4.2.0", "false", false},     {"4.2.0", "", false},          {"4.2.0", std::nullopt, false},
        {"4.2.1", "1", std::nullopt},  {"4.2.0 ", "1", std::nullopt}, {" 4.2.0", "1", std::nullopt},
        {"V4.2.0", "1", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("version \"") + c.version + "\" status " + c.status.value_or("(none)"));
        // Removing the flag does two things: the same version is asked about again, and an
        // untouched flag can be told apart from one set to false.
        defaults().remove(kReviewed);
        nlohmann::ordered_json data = {{"version", c.version}, {"startTime", "1767225600000"}};
        if (c.status) data["status"] = *c.status;
        server->script(path, sandbox::Scripted::withJson({{"status", 200}, {"code", 0}, {"data", data}}), 1);
        const size_t before = server->requestsTo(path).size();
        delegate->checkReviewStatus();
        ASSERT_TRUE(until([&] { return server->requestsTo(path).size() == before + 1; }));
        // Waiting for the flag would not work here, as some cases never set it; the check has to
        // wait until the answer has been dealt with.
        ASSERT_TRUE(driver().waitIdle());
        EXPECT_EQ(server->requestsTo(path).back().field("version"), "4.2.0");
        if (c.reviewed) {
            ASSERT_TRUE(defaults().object(kReviewed).has_value());
            EXPECT_EQ(defaults().boolean(kReviewed), *c.reviewed);
        } else {
            EXPECT_FALSE(defaults().object(kReviewed).has_value());
        }
    }
}

TEST_F(ShellTestEnv, PushChannelIsReportedForAStoredMember) {
    const char* path = "/mall/v2/api/users/get_push_channelid";
    launch();
    ui::Application::shared().completeRemoteRegistration("token-1");  // no member: nothing sent
    driver().wait(0.2);
    signIn("100861");
    ui::Application::shared().completeRemoteRegistration("token-2");
    ASSERT_TRUE(until([&] { return server->lastRequest(path).has_value(); }));
    auto sent = server->lastRequest(path);
    // One request in all shows that token-1 was not kept back and sent after the sign-in.
    EXPECT_EQ(server->requestsTo(path).size(), 1u);
    EXPECT_EQ(sent->field("channelid"), sdk::PushService::shared().channelId);
    EXPECT_EQ(sent->field("user_id"), "100861");
    EXPECT_EQ(sent->field("baidu_user_id"), sdk::PushService::shared().pushUserId);
    EXPECT_EQ(sent->field("channelid_type"), "2");
}

TEST_F(ShellTestEnv, WebLinkRequestsByType) {
    struct Case {
        int type;
        const char* path;
        const char* extraKey;
        const char* extraValue;
    };
    // Types 1 and 5 are answered with a link and type 7 with a text; types 5 and 7 also send one
    // extra field each.
    for (Case c : {Case{1, "/mall/v2/api/help/gethelp", nullptr, nullptr},
                   Case{5, "/mall/v2/api/enterprise/getInsurance", "card", "C-1"},
                   Case{7, "/mall/v2/api/default/get_copywriting", "copywriting_key", "how_to_get_invitation_code"}}) {
        SCOPED_TRACE(c.type);
        auto req = KXGetWebLinkRequest::create();
        req->setType(c.type);
        if (c.type == 5) req->cardNum = "C-1";
        std::shared_ptr<KXGetWebLinkResponse> reply;
        req->sendReuqest(
            [&](const RequestResult& r, const std::optional<fnd::Error>&) { reply = r.as<KXGetWebLinkResponse>(); });
        ASSERT_TRUE(until([&] { return reply != nullptr; }));
        auto sent = server->lastRequest(c.path);
        ASSERT_TRUE(sent);
        if (c.extraKey) {
            EXPECT_EQ(sent->field(c.extraKey), c.extraValue);
        }
        if (c.type == 7)
            EXPECT_TRUE(reply->infoStr.has_value());
        else
            EXPECT_TRUE(reply->link.has_value());
    }
    auto none = KXGetWebLinkRequest::create();
    // A type with no address of its own leaves the URL empty.
    none->setType(9);
    EXPECT_EQ(none->interfaceURL, "");
}

TEST_F(UpdateCheckTest, PagesCanStartTheCheckThroughTheirScriptFunction) {
    storeOffers("4.2.0");
    launch();
    auto page = KXActiveWebViewController::create();
    page->linkUrl = server->baseUrl() + "/pages/help.html";
    tabs()->viewControllers[0]->pushViewController(page, false);
    driver().runLoop();
    EXPECT_EQ(page->navigationItem()->rightBarButtonItem(), nullptr);  // no sharing asked for
    // Both conditions are needed: a view that has not begun to load is not loading either, but its
    // html is still empty.
    ASSERT_TRUE(until([&] { return !page->webView->isLoading() && !page->webView->html().empty(); }));
    driver().runLoop();
    // A value comes back when the page has such a function registered; the alert then follows from
    // the store's answer, as in the script check above.
    ASSERT_TRUE(page->webView->callNative("checkUpdate").has_value());
    ASSERT_TRUE(until([&] { return !alerts().empty(); }));
    EXPECT_EQ(driver().alertText(), "提示\n当前已经是最新版本");
}
