/*
 * Runs the member's own tab against the sandbox server: header and menu, balances, the orders hub,
 * the cart badge, the red-packet dot, the avatar upload and how they behave when replies fail. The
 * page tests set defaults and scripts first, then open the page and wait for the replies, because
 * these arrive later and may reload the table. Rows are addressed by section: 3 is the orders hub,
 * 4 the cart, 5 the member rows and 6 customer service. Where a failure has to hit a page already
 * open, viewWillAppear() is called to make it read again. Some tests leave the page out and check
 * a cell, a request or the reading of a reply alone.
 */
#include "member/MemberPagesTestEnv.h"

#include "HttpKit/Promotion/KXRedpacketInfo.h"
#include "HttpKit/Promotion/KXRedpacketRequests.h"
#include "HttpKit/User/KXGetPersonRequest.h"
#include "HttpKit/User/KXUserPortraitRequest.h"
#include "account/membership/KXBenefitViewController.h"
#include "account/membership/KXEmployeesListViewController.h"
#include "account/membership/KXUpdateToOfficialUserViewController.h"
#include "account/membership/KXVipUpdateViewController.h"
#include "core/Constants.h"
#include "core/KXUserInfo.h"
#include "insurance/KXInsuranceViewController.h"
#include "kit/AppShell.h"
#include "kit/widgets/KXImageButton.h"
#include "kit/widgets/KXMineInfoServiceCell.h"
#include "member/KXCoinAccoutViewController.h"
#include "member/KXMineCardViewController.h"
#include "member/KXMineInfoCell.h"
#include "member/KXSettingsViewController.h"
#include "mine/KXMineInfoHeadCell.h"
#include "mine/KXMineInfoOrderCell.h"
#include "mine/KXMineInfoViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/services/ImagePickerStandIn.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "sandbox/lib/Scripted.h"

namespace {
constexpr const char* kMineTabPersonPath = "/user/queryUserInfo.action";
constexpr const char* kRedPacketPath = "/mall/v2/api/red_packet/red_packet_count";
constexpr const char* kUploadPath = "/file/userImageUpload.action";
}  // namespace

class MineTabTest : public MemberPagesTestEnv {
protected:
    std::shared_ptr<KXMineInfoViewController> mine;
    // Makes a new page on each call. The balances and the cart count may still be on their way
    // when it returns, so tests that need them wait for them separately.
    void open() {
        mine = KXMineInfoViewController::create();
        show(mine);
        ASSERT_TRUE(untilSettled(loadingDone));
    }
    // Brings the row on screen before taking its cell, which is why some tests call it for the
    // scrolling alone and then check the drawn text. The result is null when the cell is of
    // another class.
    std::shared_ptr<KXMineInfoCell> row(int section, int r) {
        mine->tableView->scrollToRowAtIndexPath({section, r}, ui::TableViewScrollPosition::Middle, false);
        driver().wait(0.2);
        return std::dynamic_pointer_cast<KXMineInfoCell>(mine->tableView->cellForRowAtIndexPath({section, r}));
    }
    // With nothing pushed this is the tab's own title, so callers first wait until there are two
    // controllers.
    std::string pushedTitle() { return nav->viewControllers().back()->title(); }
};

TEST_F(MineTabTest, SignedOutShowsTheSignInButtonAndStillCountsTheCart) {
    open();
    EXPECT_EQ(driver().drawnTextFault("登录/注册"), "");
    // The white title stands on the header's red, not on a blank cell: the ground at the button's
    // left end, beside the title, is red.
    auto login = driver().findByTestId("mine-login");
    ASSERT_TRUE(login);
    const gfx::Image picture = driver().snapshot();
    const std::string rgba = picture.rgba();
    // The button's place in the whole window rather than in its cell, because the pixels are read
    // from a picture of the window.
    const gfx::Rect button = login->convertRectTo(login->bounds(), nullptr);
    for (double y : {button.midY(), button.y() + 4}) {
        // Points become pixels through the scale: a button at x 20 in a picture of scale 2 is read
        // at (20 + 6) * 2 = 52.
        const int px = static_cast<int>((button.x() + 6) * picture.scale());
        const int py = static_cast<int>(y * picture.scale());
        // Four bytes a pixel, one row after another: pixel (52, 30) of a picture 640 wide begins
        // at (30 * 640 + 52) * 4 = 77008.
        const size_t at = (static_cast<size_t>(py) * picture.pixelWidth() + px) * 4;
        // Where char is signed, a byte of 200 would read as -56, so both go through unsigned char
        // before they are subtracted.
        const int r = static_cast<unsigned char>(rgba[at]), g = static_cast<unsigned char>(rgba[at + 1]);
        // White has as much green as red and gives 0, so a blank cell fails; a red of 220 with a
        // green of 40 gives 180.
        EXPECT_GT(r - g, 60) << "rgb " << r << "," << g << " at y " << y;
    }
    shot("mine-signed-out.png");
    EXPECT_EQ(driver().drawnTextFault("现金券:0"), "");
    EXPECT_EQ(driver().drawnTextFault("余额:0.00"), "");
    // Without a member there is no record to read, while the cart count is still asked for once.
    EXPECT_EQ(requestCount(kMineTabPersonPath), 0u);
    EXPECT_TRUE(untilSettled([&] { return requestCount("/cart/countUserCartQuantity.action") == 1; }));

    // Share, an order kind and a member row ask for sign-in; the cart does not.
    for (auto [section, r] : {std::pair{2, 0}, std::pair{5, 2}}) {
        mine->tableView->userSelectRow({section, r});
        EXPECT_EQ(nav->viewControllers().size(), 1u);
    }
    ASSERT_TRUE(tapText("购物车"));
    ASSERT_TRUE(untilSettled([&] { return nav->viewControllers().size() == 2; }));
    EXPECT_EQ(pushedTitle(), "购物车");
}

TEST_F(MineTabTest, SignedInHeaderWalletHubAndCart) {
    signIn("100861");
    // Stored before the page opens, because the tags in the header's menu depend on it.
    defaults().setBool(kReviewed, true);
    open();
    // The balances and the cart count come in separate replies. Waiting for all three keeps the
    // checks below from reading a header that is only half filled.
    ASSERT_TRUE(untilSettled([&] { return mine->virtualAccount && mine->cashAccount && mine->cartCount == 3; }));
    EXPECT_EQ(driver().drawnTextFault("您好，伟哥爱旅行"), "");
    EXPECT_EQ(driver().drawnTextFault("余额:326.50"), "");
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
    // The hub's own row and its eight kinds make 9; closed, the own row alone is left.
    EXPECT_EQ(mine->tableView->numberOfRowsInSection(3), 9);
    EXPECT_TRUE(row(3, 0)->expand());
    EXPECT_EQ(driver().drawnTextFault("商城订单"), "");
    ASSERT_TRUE(tapText("商城订单"));
    ASSERT_TRUE(untilSettled([&] { return nav->viewControllers().size() == 2; }));
    EXPECT_EQ(pushedTitle(), "商城订单");
    nav->popViewController(false);
    driver().wait(0.5);
    // The hub stayed open during the visit to the orders page, so selecting its row now closes it.
    mine->tableView->userSelectRow({3, 0});
    driver().wait(0.5);
    EXPECT_EQ(mine->tableView->numberOfRowsInSection(3), 1);
    EXPECT_FALSE(row(3, 0)->expand());

    // The cart row carries the count badge.
    auto cart = row(4, 0);
    // A row without a badge may have no label at all, so the pointer is checked before its text is
    // read.
    ASSERT_TRUE(cart && cart->redCountLab);
    EXPECT_EQ(cart->redCountLab->text(), "3");

    // The member rows' details are drawn whole beside their titles, the long one too.
    row(5, 3);
    EXPECT_EQ(driver().drawnTextFault("个人信息、地址管理等"), "");
    EXPECT_EQ(driver().drawnTextFault("帐户与安全"), "");
    row(5, 4);
    EXPECT_EQ(driver().drawnTextFault("退货、换货"), "");
}

// A row drawn again, after the member went to its pages and back and opened and closed the orders,
// is drawn as it was the first time: the same chevron, the detail whole.
TEST_F(MineTabTest, RowsDrawnAgainAfterGoingBackAndForthAreDrawnAsBefore) {
    signIn("100861");
    open();
    ASSERT_TRUE(untilSettled([&] { return mine->virtualAccount && mine->cashAccount && mine->cartCount == 3; }));
    // Scrolls to the row, lets pending replies finish and returns the row's pixels as a string,
    // for comparing with a later call.
    auto drawn = [&](const ui::IndexPath& ip) {
        EXPECT_TRUE(row(ip.section, ip.row) && untilSettled(loadingDone));
        // The row's cell as it stands after the wait: a reply that came meanwhile reloaded the table,
        // which may have given the cell taken before it to another row.
        auto cell = mine->tableView->cellForRowAtIndexPath(ip);
        EXPECT_TRUE(cell);
        // A lambda that returns a value cannot use ASSERT_TRUE, which returns nothing; the empty
        // string takes its place after the failed EXPECT.
        if (!cell) return std::string();
        // Rounded to whole points: the same row scrolled back may sit a hair off its first place.
        const gfx::Rect r = cell->convertRectTo(cell->bounds(), nullptr);
        // Cut out of the picture of the whole window, so whatever is drawn over the row counts
        // too.
        return driver().snapshot().cropped({std::round(r.x()), std::round(r.y()), r.width(), r.height()}).rgba();
    };
    // Selecting the hub's row toggles it, so a hub that already stands as wanted is left alone; a
    // tap then would do the opposite.
    auto hubOpen = [&](bool open) {
        if ((mine->tableView->numberOfRowsInSection(3) == 9) == open) return;
        mine->tableView->userSelectRow({3, 0});
        EXPECT_TRUE(untilSettled([&] { return (mine->tableView->numberOfRowsInSection(3) == 9) == open; }));
    };
    auto visit = [&](const ui::IndexPath& ip) {
        mine->tableView->userSelectRow(ip);
        ASSERT_TRUE(untilSettled([&] { return nav->viewControllers().size() == 2; }));
        // Counted while the other page is on top. The wait after the pop ends only when the tab
        // has asked for the cart count once more and has finished loading, so the rows are not
        // compared halfway through a reload.
        const size_t asked = requestCount("/cart/countUserCartQuantity.action");
        nav->popViewController(true);
        ASSERT_TRUE(untilSettled([&] {
            return nav->viewControllers().size() == 1 && requestCount("/cart/countUserCartQuantity.action") > asked &&
                   loadingDone();
        }));
    };
    hubOpen(true);
    // Every row below the wallet, the orders open, as first drawn (all but the orders' own row, whose
    // chevron is turned down meanwhile).
    struct Seen {
        ui::IndexPath ip;
        std::string first;
    };
    std::vector<Seen> rows;
    // In section 3 the loop starts at 1, which leaves out the hub's own row and takes the kinds 1
    // to 8.
    for (int section = 2; section <= 5; ++section)
        for (int r = section == 3 ? 1 : 0; r < mine->tableView->numberOfRowsInSection(section); ++r)
            rows.push_back({{section, r}, drawn({section, r})});
    // The orders' first row only just showing at the top, the cart's at the bottom.
    auto ordersAtTheTop = [&] {
        // Leaves the lowest 20 points of the hub's row in sight: when the row ends at 400, the
        // offset is 380.
        mine->tableView->setContentOffset({0, mine->tableView->rectForRowAtIndexPath({3, 0}).maxY() - 20});
        driver().wait(0.5);
    };
    // The rounds change the scroll position, the page visited and the state of the hub, so that
    // cells pass from one row to another. A chevron or a detail kept from a cell's former row
    // would then show in the comparison below.
    for (int round = 0; round < 2; ++round) {
        hubOpen(true);
        ordersAtTheTop();
        visit({4, 0});
        ordersAtTheTop();
        visit({3, 4});
        hubOpen(false);
        visit({5, 3});
        hubOpen(true);
        visit({5, 0});
    }
    hubOpen(true);
    for (const auto& r : rows) {
        // Comes before the cell is taken, because it scrolls the row into view and waits for
        // replies that may reload the table.
        const std::string now = drawn(r.ip);
        auto cell = mine->tableView->cellForRowAtIndexPath(r.ip);
        ASSERT_TRUE(cell);
        const std::string title = cell->textLabel()->text();
        // EXPECT_EQ would print the raw bytes of both pictures on a failure; this way only the
        // row's title is printed.
        EXPECT_TRUE(now == r.first) << title;
        EXPECT_EQ(driver().drawnTextFault(title), "");
    }
    row(5, 3);
    EXPECT_EQ(driver().drawnTextFault("个人信息、地址管理等"), "");
}

TEST_F(MineTabTest, BalanceFailuresShowNothingOwed) {
    signIn("100861");
    const char* paths[] = {"/user/queryUserCashAccountInfo.action", "/user/queryUserVirtualAccountInfo.action"};
    struct Case {
        const char* name;
        sandbox::Scripted script;
        // When set, script is ignored and a time-out is scripted for the path instead.
        bool late = false;
    };
    const Case cases[] = {
        {"500", sandbox::Scripted::http(500)},
        {"time-out", {}, true},
        {"not JSON", sandbox::Scripted::raw("<html>")},
        {"array", sandbox::Scripted::withJson(nlohmann::ordered_json::array({1}))},
        {"status 0", sandbox::Scripted::reply("0", "系统繁忙")},
        {"status 300", sandbox::Scripted::reply("300", "查询失败")},
        {"dropped", sandbox::Scripted::drop()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both balance requests fail alike, and only once. The cart count is left to the server,
        // so its 3 below shows that the rest of the page still loads.
        for (const char* path : paths) server->script(path, c.late ? timedOut(path) : c.script, 1);
        open();
        // Missing balances alone prove nothing, since they are missing before the replies too. The
        // wait therefore also asks that both requests were sent and that the cart count has come.
        ASSERT_TRUE(untilSettled([&] {
            return loadingDone() && !mine->cashAccount && !mine->virtualAccount && requestCount(paths[0]) > 0 &&
                   requestCount(paths[1]) > 0 && mine->cartCount == 3;
        }));
        driver().wait(0.5);
        endTimeOuts();
        EXPECT_EQ(driver().drawnTextFault("余额:0.00"), "");
        EXPECT_EQ(driver().drawnTextFault("现金券:0"), "");
        EXPECT_FALSE(hubShowing());
        // The wait above looks for request counts over 0; requests left from this case would
        // satisfy it in the next one before its page had asked.
        server->clearRequests();
        ui::Hud::hideAll();
    }
}

TEST_F(MineTabTest, ACartCountFailureShowsNoBadgeAndNoMessage) {
    signIn("100861");
    // Scripted before open(), because the page asks for the count as it opens, and only that one
    // request is to fail.
    server->script("/cart/countUserCartQuantity.action", sandbox::Scripted::http(500), 1);
    open();
    ASSERT_TRUE(untilSettled([&] { return requestCount("/cart/countUserCartQuantity.action") == 1 && loadingDone(); }));
    driver().wait(0.5);
    EXPECT_EQ(mine->cartCount, 0);
    auto cart = row(4, 0);
    ASSERT_TRUE(cart);
    // Either form means no badge: the label was not made, or it is there but hidden.
    EXPECT_TRUE(!cart->redCountLab || cart->redCountLab->isHidden());
    EXPECT_EQ(toastText(), "");
}

TEST_F(MineTabTest, HeaderMenuWalletAndSettingsOpenTheirPages) {
    signIn("100861");
    open();
    // Taps, expects one page to be pushed, tests its class and pops it again, so that the next
    // call starts with the tab alone on the stack.
    auto opens = [&](const std::function<void()>& tap, const std::function<bool(const ui::ViewController&)>& is) {
        tap();
        EXPECT_TRUE(untilSettled([&] { return nav->viewControllers().size() == 2; }));
        EXPECT_TRUE(is(*nav->viewControllers().back()));
        nav->popViewController(false);
        driver().wait(0.3);
    };
    // The null pointer passed in is never read and only carries a type. decltype turns it into the
    // class the inner lambda casts to, so a page of another class gives null and false.
    auto isA = [](auto* probe) {
        return [](const ui::ViewController& vc) {
            return dynamic_cast<const std::remove_pointer_t<decltype(probe)>*>(&vc) != nullptr;
        };
    };
    opens([&] { mine->headCellDidClickWithMenuType(1000); }, isA((KXMineCardViewController*)nullptr));
    opens([&] { mine->headCellDidClickWithMenuType(1001); }, isA((KXInsuranceViewController*)nullptr));
    opens([&] { mine->headCellDidClickWithMenuType(1002); }, isA((KXBenefitViewController*)nullptr));
    opens([&] { mine->headCellDidClickWithMenuType(1003); }, isA((KXUpdateToOfficialUserViewController*)nullptr));
    opens([&] { mine->headCellDidClickWithMenuType(1004); }, isA((KXEmployeesListViewController*)nullptr));
    // The first tag after the five that open a page.
    mine->headCellDidClickWithMenuType(1005);
    EXPECT_EQ(nav->viewControllers().size(), 1u) << "any other tag does nothing";
    opens([&] { ASSERT_TRUE(tapId("mine-points")); }, isA((KXCoinAccoutViewController*)nullptr));
    opens([&] { ASSERT_TRUE(tapId("mine-setting")); }, isA((KXSettingsViewController*)nullptr));
}

TEST_F(MineTabTest, SignedOutTheWalletButtonsAskForSignIn) {
    // Counts the calls for the sign-in page instead of showing one, so the stack of pages stays as
    // it is.
    struct SignInShell : AppShell {
        int signIns = 0;
        void loadLoginView() override { ++signIns; }
    };
    auto shell = std::make_shared<SignInShell>();
    AppShell::setShared(shell);
    open();
    for (const char* id : {"mine-points", "mine-balance"}) {
        // Taken anew before each tap, so that each button has to ask once by itself and cannot
        // pass on the request of the other.
        int before = shell->signIns;
        ASSERT_TRUE(tapId(id));
        driver().wait(0.3);
        EXPECT_EQ(shell->signIns, before + 1) << id;
        EXPECT_EQ(nav->viewControllers().size(), 1u);
    }
    AppShell::setShared(nullptr);
}

TEST_F(MineTabTest, CustomerServiceCallsOrChatsAndCentresTheHotlineWithoutQQ) {
    for (bool qq : {true, false}) {
        SCOPED_TRACE(qq);
        // Set before open(), since the cell arranges its buttons by whether QQ is installed.
        sdk::QQService::shared().installed = qq;
        open();
        mine->tableView->scrollToRowAtIndexPath({6, 0}, ui::TableViewScrollPosition::Middle, false);
        driver().wait(0.3);
        auto service = std::dynamic_pointer_cast<KXMineInfoServiceCell>(mine->tableView->cellForRowAtIndexPath({6, 0}));
        ASSERT_TRUE(service);
        EXPECT_EQ(service->qqBtn->isHidden(), !qq);
        // Beside the QQ button the phone button starts at 6. Alone it is centred, with half a
        // point to spare for rounding: in a cell 320 wide its middle may lie from 159.5 to 160.5.
        auto phone = service->phoneBtn->frame();
        if (qq)
            EXPECT_EQ(phone.x(), 6);
        else
            EXPECT_NEAR(phone.midX(), service->bounds().width() / 2, 0.5);
        EXPECT_EQ(driver().drawnTextFault("客服电话"), "");
    }
    // The loop ended without QQ. The table is reloaded after the flag and the scheme are set, so
    // that the page already open shows the QQ button again.
    sdk::QQService::shared().installed = true;
    ui::Application::shared().registerScheme("mqqwpa");
    mine->tableView->reloadData();
    driver().wait(0.3);
    ASSERT_TRUE(tapText("客服电话"));
    ASSERT_TRUE(untilSettled([&] { return driver().findByText("锦葵坊客服竭诚为您服务") != nullptr; }));
    ASSERT_TRUE(driver().answerAlert("拨打电话 " + KXMineInfoViewController::hotlineText()));
    ASSERT_FALSE(ui::Application::shared().openedURLs().empty());
    // rfind() with position 0 can match only at the very start, so 0 means that the address begins
    // with this scheme; anywhere else it gives npos.
    EXPECT_EQ(ui::Application::shared().openedURLs().back().rfind("telprompt://", 0), 0u);
    ASSERT_TRUE(tapText("客服QQ"));
    EXPECT_EQ(ui::Application::shared().openedURLs().back().rfind("mqqwpa://im/chat?chat_type=wpa&uin=", 0), 0u);
    sdk::QQService::shared().installed = false;
}

TEST_F(MineTabTest, OrderStripKindsFollowTheCarInsuranceFlag) {
    for (bool car : {false, true}) {
        defaults().setBool(kIsSupportCarInsurance, car);
        // Made after the flag is stored, because the flag decides how many kinds the strip gets.
        auto cell = KXMineInfoOrderCell::create();
        cell->setFrame({0, 0, 320, 60});
        int64_t tapped = -1;
        cell->orderCellCallback = [&](int64_t i) { tapped = i; };
        std::vector<double> widths;
        // Tags from 1000 on mark the kinds' buttons; other subviews of the scroll view are passed
        // over.
        for (const auto& v : cell->scrollView->subviews())
            if (v->tag >= 1000) widths.push_back(v->frame().width());
        // Five kinds fill the 320 points with 64 each. Six get 320 / 5.8, about 55.2 each and 331
        // together, so the strip is wider than the cell and can scroll.
        ASSERT_EQ(widths.size(), car ? 6u : 5u);
        EXPECT_NEAR(widths[0], car ? 320 / 5.8 : 64, 0.01);
        EXPECT_NEAR(cell->scrollView->contentSize().width, widths.size() * widths[0], 0.01);
        // The callback gets the position and not the tag: 1003 arrives as 3.
        cell->btnAction(1003);
        EXPECT_EQ(tapped, 3);
    }
}

TEST_F(MineTabTest, MenuFollowsLevelTypeAndReview) {
    struct Case {
        int64_t level;
        int32_t type;
        bool reviewed;
        std::vector<int64_t> tags;
    };
    // In these cases 1001 turns up only with the review flag set. At level 1, type 2 goes from no
    // menu to two entries with the flag, while type 7 has none even then.
    const Case cases[] = {
        {0, 1, false, {1000, 1002, 1003}}, {1, 0, true, {1000, 1001}}, {1, 21, false, {1000}}, {1, 2, false, {}},
        {1, 2, true, {1000, 1001}},        {1, 7, true, {}},
    };
    for (const Case& c : cases) {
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
        // Only the buttons carry a tag above 0. Buttons left from the first setUserinfo() would be
        // counted too, giving 6 instead of 3 in the first case.
        for (const auto& v : cell->menuView->subviews()) buttons += v->tag > 0 ? 1 : 0;
        EXPECT_EQ(buttons, c.tags.size());
        EXPECT_EQ(cell->nameLab->text(), "您好，13800138000") << "no nickname or real name";
    }
}

TEST_F(MineTabTest, RedPacketDotFollowsTheFetchedCount) {
    signIn("100864");  // four packets sent to 李娜 wait unopened on the server
    defaults().setBool(kIsShowRedpacket, true);
    open();
    ASSERT_TRUE(untilSettled([&] { return requestCount(kRedPacketPath) == 1; }));
    // A counted request may still be waiting for its reply, so a second wait looks at the flag
    // that the reply sets.
    ASSERT_TRUE(untilSettled([&] { return mine->hasNewRedPacket; }));
    EXPECT_EQ(defaults().integer(kRedpacketCount), 4);
    EXPECT_FALSE(row(5, 0)->redPointView->isHidden());

    // She opens them from her records: none left, the dot goes the next time the tab shows.
    auto records = KXGetRedpacketListReq::create();
    // No second page is asked for below, so this one has to hold the four unopened packets.
    records->num_per_page = 50;
    auto listed = sendAndWait(records);
    ASSERT_FALSE(listed->error);
    auto page = std::dynamic_pointer_cast<KXGetRedpacketListResp>(listed->result.response);
    ASSERT_TRUE(page);
    int opened = 0;
    for (const auto& packet : page->packetList) {
        // Packets with another status or without a code are passed over; the count after the loop
        // makes sure that four were opened all the same.
        if (packet->status != 0 || !packet->receive_code) continue;
        auto receive = KXRecvRedpacketReq::create();
        receive->code = packet->receive_code;
        ASSERT_FALSE(sendAndWait(receive)->error);
        ++opened;
    }
    EXPECT_EQ(opened, 4);
    // Stands for the tab being shown again, which asks for the packet count a second time.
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
    auto prompt = std::dynamic_pointer_cast<KXVipUpdateViewController>(nav->viewControllers().back());
    ASSERT_TRUE(prompt);
    EXPECT_FALSE(prompt->canContinue);
    EXPECT_EQ(driver().drawnTextFault("取消"), "");
}

TEST_F(MineTabTest, MemberRecordFailuresKeepTheStoredHeader) {
    signIn("100861");
    struct Case {
        const char* name;
        sandbox::Scripted script;
        std::string toast;  // "" : handled centrally, nothing shown here
        bool late = false;
    };
    const Case cases[] = {
        {"dropped", sandbox::Scripted::drop(), "获取个人信息失败"},
        {"500", sandbox::Scripted::http(500), "获取个人信息失败"},
        {"not JSON", sandbox::Scripted::raw("<html>"), "获取个人信息失败"},
        {"status 300", sandbox::Scripted::reply("300", "查询失败"), "获取个人信息失败"},
        {"status 0", sandbox::Scripted::reply("0", "系统繁忙"), "获取个人信息失败"},
        {"array", sandbox::Scripted::withJson(nlohmann::ordered_json::array({1})), "获取个人信息失败"},
        {"time-out", {}, "获取个人信息失败", true},
        {"-1", sandbox::Scripted::reply("-1", "您的账号已在其他设备登录"), ""},
        {"918", sandbox::Scripted::reply("918", "x"), ""},
    };
    // This first read succeeds and stores the member's record. The cases then fail a later read,
    // so there is a header to keep.
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->script(kMineTabPersonPath, c.late ? timedOut(kMineTabPersonPath) : c.script, 1);
        size_t before = requestCount(kMineTabPersonPath);
        mine->viewWillAppear(false);
        // An empty toast marks the replies -1 and 918. For them loadingDone() is not waited for;
        // the end of the request is enough, and the dismissal is checked through
        // centralDismissed().
        bool central = c.toast.empty();
        ASSERT_TRUE(untilSettled([&] {
            return requestCount(kMineTabPersonPath) > before && (central || loadingDone()) &&
                   !mine->getUserInfoReq->inFlight();
        }));
        endTimeOuts();
        EXPECT_EQ(toastText(), c.toast);
        EXPECT_EQ(driver().drawnTextFault("您好，伟哥爱旅行"), "");
        if (central)
            EXPECT_TRUE(centralDismissed());
        else
            EXPECT_FALSE(hubShowing());
        // A toast still up would be read by the next case: the one of the time-out would fail the
        // -1 after it, which expects none.
        ui::Hud::hideAll();
    }
    // And the next appearance reads it again.
    mine->viewWillAppear(false);
    // Each script served a single request, so this read gets the server's own reply.
    ASSERT_TRUE(untilSettled(loadingDone));
    EXPECT_EQ(toastText(), "");
}

TEST_F(MineTabTest, AvatarUploadIsMultipartAndTheHeaderReloads) {
    signIn("100861");
    open();
    // Counted before the upload, so a higher count shows that the record was read again because of
    // it.
    size_t reads = requestCount(kMineTabPersonPath);
    ASSERT_TRUE(tapId("mine-avatar"));
    ASSERT_TRUE(driver().answerAlert("选取照片"));
    ASSERT_TRUE(
        sdk::PhotoDevice::shared().choose((testsupport::sourceDir() / "assets/images/QR_icon@2x.png").string()));
    ASSERT_TRUE(untilSettled([&] { return requestCount(kMineTabPersonPath) > reads && loadingDone(); }));
    auto upload = server->lastRequest(kUploadPath);
    ASSERT_TRUE(upload);
    const auto* part = upload->part("userHead");
    ASSERT_TRUE(part);
    EXPECT_EQ(part->filename, "upload.jpg");
    EXPECT_EQ(part->contentType, "image/jpeg");
    // A JPEG begins with 0xFF. The chosen file is a PNG by its name, so the picture was encoded
    // anew before it was sent.
    EXPECT_EQ(static_cast<unsigned char>(part->bytes[0]), 0xFF);
    EXPECT_EQ(upload->field("userId"), "100861");
    // The new address is the server's and the stored record's now, and the header loads it.
    EXPECT_EQ(server->member("100861")->at("userLogo").value("imageUrl", "").find("100861v1_") != std::string::npos,
              true)
        << server->member("100861")->at("userLogo").dump();
    ASSERT_TRUE(untilSettled([&] {
        auto s = KXUserInfo::getUserInfo();
        return s && s->userLogo && s->userLogo->defaultURL().find("v1_") != std::string::npos;
    }));
    auto stored = KXUserInfo::getUserInfo();
    ASSERT_TRUE(stored && stored->userLogo);
    // The stored address goes on after the server's 100861v1_ with the size and the file ending.
    EXPECT_NE(stored->userLogo->defaultURL().find("100861v1_160X160.jpg"), std::string::npos);

    // A refused upload still re-reads the record.
    server->script(kUploadPath, sandbox::Scripted::reply("300", "上传失败"), 1);
    reads = requestCount(kMineTabPersonPath);
    // Goes past the picker and the action sheet, as only the handling of the refusal is tested
    // here.
    mine->uploadImage(gfx::imageNamed("mine_default"));
    ASSERT_TRUE(untilSettled([&] { return requestCount(kMineTabPersonPath) > reads; }));
}

TEST_F(MineTabTest, SignOutElsewhereSwitchesTheHeaderAtOnce) {
    signIn("100861");
    open();
    // At least one balance has to be there first, or the later check that the balances stay would
    // have nothing to show.
    ASSERT_TRUE(untilSettled([&] { return mine->cashAccount != nullptr || mine->virtualAccount != nullptr; }));
    // The flag changes before the notification goes out; a header that reads it on the
    // notification would otherwise still find the member signed in.
    defaults().setBool(kIsLogin, false);
    fnd::NotificationCenter::defaultCenter().post(kLoginSuccNotification);
    driver().wait(0.5);
    EXPECT_EQ(driver().drawnTextFault("登录/注册"), "");
    // The balances stay until the tab shows again.
    EXPECT_TRUE(mine->cashAccount || mine->virtualAccount);
    // The balances are checked straight after this call, without a wait: they go at once and not
    // with some later reply.
    mine->viewWillAppear(false);
    EXPECT_FALSE(mine->cashAccount || mine->virtualAccount);
}

TEST_F(MineTabTest, PortraitRequestReachesTheSandbox) {
    signIn("100861");
    auto req = KXUserPortraitRequest::create();
    req->user_id = "100861";
    req->portrait = gfx::imageNamed("mine_default");
    auto out = sendAndWait(req);
    // On a failure the message gives the error's domain and code, if there is one, and the text
    // received.
    ASSERT_TRUE(out->result.response) << (out->error ? out->error->domain + " " + std::to_string(out->error->code) : "")
                                      << out->result.text.value_or("");
    EXPECT_EQ(out->result.response->status, 200) << out->result.response->rspDesc.value_or("");
    auto reply = out->result.as<KXUserPortraitResponse>();
    // The address is optional, so it is checked before it is read.
    ASSERT_TRUE(reply->imgURL);
    EXPECT_NE(reply->imgURL->find("/images/portrait/100861v1_160X160.jpg"), std::string::npos);
}

TEST(MineRequests, PortraitReplyAddress) {
    struct Case {
        const char* reply;
        std::optional<std::string> url;
    };
    // An address needs an array in data with an entry that has both parts, which are joined as
    // they stand: 1_ and 160X160.jpg end in 1_160X160.jpg. An empty array, an object in its place
    // or no data at all gives none, and none of them is an error.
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

TEST_F(MineTabTest, AMemberRecordWithTextsNoMemberHasIsNotStoredNorShown) {
    signIn("100861");
    // A copy of the server's own record, so the replies below differ from a good one only in the
    // two names, and the server's record stays as it is.
    auto record = *server->member("100861");
    struct Case {
        const char* name;
        size_t length;  // characters of 伟 in the nick and real names
        bool taken;
    };
    // 伟 takes three bytes in UTF-8, so 3 * 1024 * 1024 of them make nine megabytes and 40 make 120
    // bytes. The refused text comes first, while the stored name is still the member's own; after
    // the long name was taken, the checks for the old header would fail.
    for (const Case& c : {Case{"nine megabytes", 3 * 1024 * 1024, false}, Case{"a long name", 40, true}}) {
        SCOPED_TRACE(c.name);
        std::string text;
        for (size_t i = 0; i < c.length; ++i) text += "伟";
        auto r = record;
        r["nickName"] = text;
        r["realName"] = text;
        server->script(kMineTabPersonPath,
                       sandbox::Scripted::withJson(nlohmann::ordered_json{{"status", "200"}, {"data", r}}), 1);
        // On the first pass there is no page yet, and opening it reads the record; later passes
        // make the same page read again. The script is in place before either.
        if (!mine)
            open();
        else
            mine->viewWillAppear(false);
        ASSERT_TRUE(untilSettled([&] { return loadingDone() && !mine->getUserInfoReq->inFlight(); }));
        EXPECT_EQ(toastText(), c.taken ? "" : "获取个人信息失败");
        // size() counts bytes: the five characters of the stored name make 15, the long name 40 *
        // 3 = 120.
        EXPECT_EQ(KXUserInfo::getUserInfo()->nickName.value_or("").size(), c.taken ? text.size() : 15u);
        // Refused, the stored header stays.
        if (c.taken)
            EXPECT_TRUE(driver().findByTextContaining("您好，伟伟伟"));
        else
            EXPECT_EQ(driver().drawnTextFault("您好，伟哥爱旅行"), "");
        ui::Hud::hideAll();
    }
}
