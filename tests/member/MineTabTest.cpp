/*
 * Opens the member's own tab against the sandbox server and checks its header, balances, order
 * hub, cart badge, red-packet dot and avatar upload, signed in and signed out. What the tab shows
 * comes from several separate requests and from stored flags, so tests set the flags before open()
 * and then wait for the particular value they need. A later visit to the tab is played by calling
 * viewWillAppear, which reads the data again. The last test stands apart and only feeds replies to
 * the portrait response's parser.
 */
#include "member/MemberPagesTestEnv.h"

#include "HttpKit/User/KXUserPortraitRequest.h"
#include "account/membership/KXVipUpdateViewController.h"
#include "core/Constants.h"
#include "core/KXUserInfo.h"
#include "member/KXMineInfoCell.h"
#include "member/KXMineInfoHeadCell.h"
#include "member/KXMineInfoViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/services/ImagePickerStandIn.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "sandbox/lib/Scripted.h"

namespace {
constexpr const char* kMineTabPersonPath = "/user/queryUserInfo.action";
constexpr const char* kRedPacketPath = "/mall/v2/api/red_packet/red_packet_count";
constexpr const char* kUploadPath = "/file/userImageUpload.action";
}  // namespace

class MineTabTest : public MemberPagesTestEnv {
protected:
    std::shared_ptr<KXMineInfoViewController> mine;
    void open() {
        mine = KXMineInfoViewController::create();
        show(mine);
        ASSERT_TRUE(untilSettled(loadingDone));
    }
    // Brings the row into view and lets the table settle before asking for its cell. The result is
    // null when that cell is of another kind.
    std::shared_ptr<KXMineInfoCell> row(int section, int r) {
        mine->tableView->scrollToRowAtIndexPath({section, r}, ui::TableViewScrollPosition::Middle, false);
        driver().wait(0.2);
        return std::dynamic_pointer_cast<KXMineInfoCell>(mine->tableView->cellForRowAtIndexPath({section, r}));
    }
    // The title of the page on top, which is the tab itself while nothing has been pushed.
    std::string pushedTitle() { return nav->viewControllers().back()->title(); }
};

TEST_F(MineTabTest, SignedOutShowsTheSignInButtonAndStillCountsTheCart) {
    open();
    EXPECT_EQ(driver().drawnTextFault("登录/注册"), "");
    EXPECT_EQ(driver().drawnTextFault("现金券:0"), "");
    EXPECT_EQ(driver().drawnTextFault("余额:0.00"), "");
    // Without a member there is no record to read, yet the cart is still counted, as the next
    // check shows.
    EXPECT_EQ(requestCount(kMineTabPersonPath), 0u);
    EXPECT_TRUE(untilSettled([&] { return requestCount("/cart/countUserCartQuantity.action") == 1; }));

    // Share, an order kind and a member row ask for sign-in; the cart does not.
    for (auto [section, r] : {std::pair{2, 0}, std::pair{5, 2}}) {
        mine->tableView->userSelectRow({section, r});
        // A stack of one page means that the row opened nothing over the tab.
        EXPECT_EQ(nav->viewControllers().size(), 1u);
    }
    ASSERT_TRUE(tapText("购物车"));
    ASSERT_TRUE(untilSettled([&] { return nav->viewControllers().size() == 2; }));
    EXPECT_EQ(pushedTitle(), "购物车");
}

TEST_F(MineTabTest, SignedInHeaderWalletHubAndCart) {
    signIn("100861");
    // Set before open(), because the header's menu depends on this flag.
    defaults().setBool(kReviewed, true);
    open();
    // The account and the cart count come by replies of their own, so the test waits for both
    // values and not just for the indicator to go.
    ASSERT_TRUE(untilSettled([&] { return mine->virtualAccount && mine->cartCount == 3; }));
    EXPECT_EQ(driver().drawnTextFault("您好，伟哥爱旅行"), "");
    EXPECT_EQ(driver().drawnTextFault("我的名片"), "");
    EXPECT_EQ(driver().drawnTextFault("会员续费"), "");
    EXPECT_EQ(driver().drawnTextFault("现金券:1250"), "");
    EXPECT_EQ(driver().drawnTextFault("查看全部订单"), "");
    EXPECT_EQ(sent(kMineTabPersonPath, "userId"), "100861");
    EXPECT_EQ(mine->cartCount, 3);
    EXPECT_FALSE(hubShowing());

    // The hub opens with its eight kinds and closes again; the indicator turns with it.
    ASSERT_TRUE(tapText("我的订单"));
    driver().wait(0.5);
    // The hub's own row stays first and the eight kinds follow it, which makes nine; closed, only
    // the first row is left.
    EXPECT_EQ(mine->tableView->numberOfRowsInSection(3), 9);
    EXPECT_TRUE(row(3, 0)->expand());
    EXPECT_EQ(driver().drawnTextFault("商城订单"), "");
    ASSERT_TRUE(tapText("商城订单"));
    ASSERT_TRUE(untilSettled([&] { return nav->viewControllers().size() == 2; }));
    EXPECT_EQ(pushedTitle(), "商城订单");
    nav->popViewController(false);
    driver().wait(0.5);
    // Selecting the first row again closes the hub. It is still open after the return from the
    // order page.
    mine->tableView->userSelectRow({3, 0});
    driver().wait(0.5);
    EXPECT_EQ(mine->tableView->numberOfRowsInSection(3), 1);
    EXPECT_FALSE(row(3, 0)->expand());

    // The cart row carries the count badge.
    auto cart = row(4, 0);
    ASSERT_TRUE(cart && cart->redCountLab);
    EXPECT_EQ(cart->redCountLab->text(), "3");
}

TEST_F(MineTabTest, MenuFollowsLevelTypeAndReview) {
    struct Case {
        int64_t level;
        int32_t type;
        bool reviewed;
        std::vector<int64_t> tags;
    };
    // The menu depends on level, type and flag together. For level 1 and type 2 the flag decides
    // between two entries and none, while type 7 gets none even with the flag set. Level 0 has its
    // own set of three.
    const Case cases[] = {
        {0, 1, false, {1000, 1002, 1003}}, {1, 0, true, {1000, 1001}}, {1, 21, false, {1000}}, {1, 2, false, {}},
        {1, 2, true, {1000, 1001}},        {1, 7, true, {}},
    };
    for (const Case& c : cases) {
        // menuTags() is given only the member record and takes the flag from the stored defaults,
        // so it has to be written before the call.
        defaults().setBool(kReviewed, c.reviewed);
        auto info = std::make_shared<KXUserInfo>();
        info->userLevel = c.level;
        info->userType = c.type;
        info->mobilePhone = "13800138000";
        EXPECT_EQ(KXMineInfoHeadCell::menuTags(*info), c.tags) << c.level << "/" << c.type;
        auto cell = KXMineInfoHeadCell::create();
        cell->setUserinfo(info);
        // The same content again in a new record rebuilds the menu without leftovers.
        auto copy = std::make_shared<KXUserInfo>(*info);
        cell->setUserinfo(copy);
        size_t buttons = 0;
        // Only subviews with a tag are menu buttons. If the second setUserinfo left the first set
        // in place, the case with three tags would count six.
        for (const auto& v : cell->menuView->subviews()) buttons += v->tag > 0 ? 1 : 0;
        EXPECT_EQ(buttons, c.tags.size());
        EXPECT_EQ(cell->nameLab->text(), "您好，13800138000") << "no nickname or real name";
    }
}

TEST_F(MineTabTest, RedPacketDotFollowsTheFetchedCount) {
    signIn("100861");  // two packets wait on the server
    // With this flag set the dot follows the fetched count. Without it the dot shows from the
    // start, as the test of the experience member expects.
    defaults().setBool(kIsShowRedpacket, true);
    open();
    ASSERT_TRUE(untilSettled([&] { return requestCount(kRedPacketPath) == 1; }));
    ASSERT_TRUE(untilSettled([&] { return mine->hasNewRedPacket; }));
    EXPECT_EQ(defaults().integer(kRedpacketCount), 2);
    EXPECT_FALSE(row(5, 0)->redPointView->isHidden());

    // None left: the dot goes the next time the tab shows.
    server->setRedPacketCount("100861", 0);
    // Stands for the tab being shown again, which is when the count is fetched anew.
    mine->viewWillAppear(false);
    ASSERT_TRUE(untilSettled([&] { return requestCount(kRedPacketPath) == 2; }));
    EXPECT_FALSE(mine->hasNewRedPacket);
    EXPECT_TRUE(row(5, 0)->redPointView->isHidden());
}

TEST_F(MineTabTest, AnExperienceMemberGetsTheUpgradePromptForRedPackets) {
    signIn("100862");
    open();
    // Before the red-packet home was ever opened, the row carries its dot.
    EXPECT_FALSE(row(5, 0)->redPointView->isHidden());
    mine->tableView->userSelectRow({5, 0});
    ASSERT_TRUE(untilSettled([&] { return nav->viewControllers().size() == 2; }));
    // The member gets the upgrade page in place of the red packets, and canContinue must be false
    // there.
    auto prompt = std::dynamic_pointer_cast<KXVipUpdateViewController>(nav->viewControllers().back());
    ASSERT_TRUE(prompt);
    EXPECT_FALSE(prompt->canContinue);
    EXPECT_EQ(driver().drawnTextFault("取消"), "");
}

TEST_F(MineTabTest, MemberRecordFailuresKeepTheStoredHeader) {
    signIn("100861");
    // One reply of each kind that gives no record: a lost connection, an HTTP error, an unreadable
    // body, a refusing status and a body of the wrong shape. All must end the same way.
    const sandbox::Scripted cases[] = {sandbox::Scripted::drop(), sandbox::Scripted::http(500),
                                       sandbox::Scripted::raw("<html>"), sandbox::Scripted::reply("300", "查询失败"),
                                       sandbox::Scripted::withJson(nlohmann::ordered_json::array({1}))};
    open();
    for (const auto& script : cases) {
        server->script(kMineTabPersonPath, script, 1);
        size_t before = requestCount(kMineTabPersonPath);
        mine->viewWillAppear(false);
        // Waits for a request newer than this round's count and then for its end; the idle state
        // alone would already hold before the request goes out.
        ASSERT_TRUE(untilSettled([&] { return requestCount(kMineTabPersonPath) > before && loadingDone(); }));
        EXPECT_EQ(toastText(), "获取个人信息失败");
        EXPECT_EQ(driver().drawnTextFault("您好，伟哥爱旅行"), "");
        EXPECT_FALSE(hubShowing());
        // Clears the toast, so that each round sees its own and the check after the loop can
        // expect none.
        ui::Hud::hideAll();
    }
    // And the next appearance reads it again.
    mine->viewWillAppear(false);
    ASSERT_TRUE(untilSettled(loadingDone));
    EXPECT_EQ(toastText(), "");
}

TEST_F(MineTabTest, AvatarUploadIsMultipartAndTheHeaderReloads) {
    signIn("100861");
    open();
    // Taken before the upload, so that a higher count later proves the header was read again
    // because of it.
    size_t reads = requestCount(kMineTabPersonPath);
    ASSERT_TRUE(tapId("mine-avatar"));
    ASSERT_TRUE(driver().answerAlert("选取照片"));
    ASSERT_TRUE(
        sdk::PhotoDevice::shared().choose((testsupport::sourceDir() / "assets/images/QR_icon@2x.png").string()));
    // The new read of the record comes after the upload, so once it has ended the upload is in the
    // server's log as well.
    ASSERT_TRUE(untilSettled([&] { return requestCount(kMineTabPersonPath) > reads && loadingDone(); }));
    auto upload = server->lastRequest(kUploadPath);
    ASSERT_TRUE(upload);
    const auto* part = upload->part("userHead");
    ASSERT_TRUE(part);
    EXPECT_EQ(part->filename, "upload.jpg");
    EXPECT_EQ(part->contentType, "image/jpeg");
    // The chosen picture is a PNG, and 0xFF is the first byte of a JPEG, so the app has encoded it
    // anew and not merely renamed it.
    EXPECT_EQ(static_cast<unsigned char>(part->bytes[0]), 0xFF);
    EXPECT_EQ(upload->field("userId"), "100861");
    // The new address is the server's and the stored record's now, and the header loads it.
    EXPECT_EQ(server->member("100861")->at("userLogo").value("imageUrl", "").find("100861v1_") != std::string::npos,
              true)
        << server->member("100861")->at("userLogo").dump();
    // The stored record is written apart from the request count, so the new address is awaited on
    // its own.
    ASSERT_TRUE(untilSettled([&] {
        auto s = KXUserInfo::getUserInfo();
        return s && s->userLogo && s->userLogo->defaultURL().find("v1_") != std::string::npos;
    }));
    auto stored = KXUserInfo::getUserInfo();
    ASSERT_TRUE(stored && stored->userLogo);
    EXPECT_NE(stored->userLogo->defaultURL().find("100861v1_160X160.jpg"), std::string::npos);

    // A refused upload still re-reads the record.
    server->script(kUploadPath, sandbox::Scripted::reply("300", "上传失败"), 1);
    reads = requestCount(kMineTabPersonPath);
    // Goes straight to the upload without the picker. The record must be read again even though
    // the server refused the picture.
    mine->uploadImage(gfx::imageNamed("mine_default"));
    ASSERT_TRUE(untilSettled([&] { return requestCount(kMineTabPersonPath) > reads; }));
}

TEST_F(MineTabTest, SignOutElsewhereSwitchesTheHeaderAtOnce) {
    signIn("100861");
    open();
    // At least one balance must have arrived, or the later check that it stays would prove
    // nothing.
    ASSERT_TRUE(untilSettled([&] { return mine->cashAccount != nullptr || mine->virtualAccount != nullptr; }));
    // The flag changes before the notification goes out, because the tab finds out from it that
    // nobody is signed in any more.
    defaults().setBool(kIsLogin, false);
    fnd::NotificationCenter::defaultCenter().post(kLoginSuccNotification);
    driver().wait(0.5);
    EXPECT_EQ(driver().drawnTextFault("登录/注册"), "");
    // The balances stay until the tab shows again.
    EXPECT_TRUE(mine->cashAccount || mine->virtualAccount);
    mine->viewWillAppear(false);
    EXPECT_FALSE(mine->cashAccount || mine->virtualAccount);
}

TEST_F(MineTabTest, PortraitRequestReachesTheSandbox) {
    signIn("100861");
    auto req = KXUserPortraitRequest::create();
    req->user_id = "100861";
    req->portrait = gfx::imageNamed("mine_default");
    auto out = sendAndWait(req);
    // A missing response ends the test here, with the transport error in the message, before
    // anything below reads from it.
    ASSERT_TRUE(out->result.response) << (out->error ? out->error->domain + " " + std::to_string(out->error->code) : "")
                                      << out->result.text.value_or("");
    EXPECT_EQ(out->result.response->status, 200) << out->result.response->rspDesc.value_or("");
    auto reply = out->result.as<KXUserPortraitResponse>();
    ASSERT_TRUE(reply->imgURL);
    EXPECT_NE(reply->imgURL->find("/images/portrait/100861v1_160X160.jpg"), std::string::npos);
}

TEST(MineRequests, PortraitReplyAddress) {
    struct Case {
        const char* reply;
        std::optional<std::string> url;
    };
    // The address comes only from the first element of a list, joined from its two parts: an
    // imageUrl ending in "1_" and the type "160X160.jpg" give "1_160X160.jpg". An empty list, an
    // object in its place or no data at all leaves it unset.
    const Case cases[] = {
        {R"({"status":"200","data":[]})", std::nullopt},
        {R"({"status":"200","data":{"imageUrl":"a"}})", std::nullopt},
        {R"({"status":"200"})", std::nullopt},
        {R"({"status":"200","data":[{"imageUrl":"http://x/p/1_","imageFileType":"160X160.jpg"}]})",
         "http://x/p/1_160X160.jpg"},
    };
    for (const Case& c : cases) {
        auto r = KXUserPortraitResponse::create();
        r->initWithJsonDictionary(fnd::Value::parse(c.reply));
        EXPECT_EQ(r->imgURL, c.url) << c.reply;
    }
}
