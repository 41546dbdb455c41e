#include "kit/PlaceholderScreen.h"
#include "kit/widgets/PhotoBrowser.h"
#include "mall/aftersale/AfterSaleTestEnv.h"
#include "mall/aftersale/KXAfterSaleDetailPhotoCell.h"
#include "mall/aftersale/KXAfterSaleDetailViewController.h"
#include "mall/aftersale/KXAfterSaleLogisticsViewController.h"
#include "mall/aftersale/KXMallApplyAfterSaleServiceViewController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "sandbox/lib/Scripted.h"

namespace {

using sandbox::Json;
using sandbox::Scripted;
constexpr const char* kDetailPath = "/afterSeller/getReturnFlowDetail.action";

// A screen under the detail, as the after-sale list is.
class ListStandIn : public PlaceholderScreen {
public:
    // A type of its own, so that top<ListStandIn>() can tell that the detail has gone back to the
    // list.
    ListStandIn() : PlaceholderScreen("售后列表") {}
};

class AfterSaleDetailTest : public AfterSaleTestEnv {
protected:
    std::shared_ptr<KXAfterSaleDetailViewController> detail;
    // Counts kAfterSaleListDidChange notifications. A successful cancel or delete must send
    // exactly one, a refused one none.
    int changes = 0;
    std::shared_ptr<void> observer;

    // The observer is registered before the screen exists, so no notification is missed. The
    // detail gets a record with nothing but the case code, so everything it shows comes from its
    // own load. A failed assertion in here ends only this helper, not the calling test.
    void open(const std::string& code) {
        observer = fnd::NotificationCenter::defaultCenter().addObserver(
            kAfterSaleListDidChange, [this](const fnd::Notification&) { ++changes; });
        show(std::make_shared<ListStandIn>());
        detail = KXAfterSaleDetailViewController::create();
        auto start = KXMallAfterSaleInfo::create();
        start->returnFlowCode = code;
        detail->saleInfo = start;
        nav->pushViewController(detail, false);
        ASSERT_TRUE(untilSettled([&] { return !detail->isLoading; }));
    }
    // Titles in the order of btns, which runs from the rightmost button to the left.
    std::vector<std::string> buttons() const {
        std::vector<std::string> out;
        for (auto& b : detail->handleView->btns) out.push_back(*b->titleForState(ui::ControlStateBit::Normal));
        return out;
    }
    // Taps the real button through the driver rather than calling its handler, and fails the test
    // if no button has this title.
    void tapButton(const std::string& title) {
        for (auto& b : detail->handleView->btns)
            if (b->titleForState(ui::ControlStateBit::Normal) == title) {
                ASSERT_TRUE(driver().tap(*b)) << title;
                return;
            }
        FAIL() << "no button " << title;
    }
};

TEST_F(AfterSaleDetailTest, ShowsTheCaseAndItsActionsFromTheRight) {
    // Two pieces and two photos; the photo browser below must count the same two.
    std::string code = apply(1, 2, 2);
    open(code);
    EXPECT_EQ(detail->tableView->numberOfSections(), 4);
    for (auto text : {"您的售后申请已提交，请耐心等待客服审核。", "处理进度:", "对应订单号:", "退货", "待审核",
                      "外包装破损，商品有划痕"})
        EXPECT_EQ(driver().drawnTextFault(text), "") << text;
    EXPECT_EQ(buttons(), (std::vector<std::string>{"修改", "取消申请"}));
    // The tag tells the handler which action was tapped: 1 for 修改 and 2 for 取消申请. The second
    // button's right edge must lie left of the first one's left edge.
    auto& b = detail->handleView->btns;
    EXPECT_EQ(b[0]->tag, 1);
    EXPECT_EQ(b[1]->tag, 2);
    EXPECT_LT(b[1]->frame().maxX(), b[0]->frame().x()) << "the first button stands rightmost";
    ASSERT_TRUE(driver().waitIdle());
    shot("after-sale-detail.png");
    // The contact rows lie below the visible part, and text can only be checked as drawn once it
    // has been scrolled into view.
    driver().scroll(*detail->tableView, 0, 400);
    driver().wait(1);
    for (auto text : {"张伟", "13800138000", "北京市北京市东城区东长安街1号"})
        EXPECT_EQ(driver().drawnTextFault(text), "") << text;

    // The second photo opens the browser on it, with both photos.
    auto photo = driver().findByTestId("aftersale-proof-1");
    // The ids count from 0, so proof-1 is the second photo and the browser must open at index 1.
    ASSERT_TRUE(photo);
    ASSERT_TRUE(driver().tap(*photo));
    driver().wait(1);
    // The browser may be presented by the detail or by the navigation controller around it, so
    // both are asked, here and again when waiting for it to close.
    auto presented =
        detail->presentedViewController() ? detail->presentedViewController() : nav->presentedViewController();
    auto browser = std::dynamic_pointer_cast<ui::NavigationController>(presented);
    ASSERT_TRUE(browser);
    auto pb = std::dynamic_pointer_cast<PhotoBrowser>(browser->topViewController());
    ASSERT_TRUE(pb);
    EXPECT_EQ(pb->currentIndex(), 1u);
    EXPECT_EQ(detail->browserDelegate()->photos().size(), 2u);
    // Opened on its own, it has its own way back, drawn on its bar.
    ASSERT_FALSE(browser->navigationBar()->leftViews().empty());
    auto back = browser->navigationBar()->leftViews().front();
    EXPECT_EQ(driver().checkDrawnText(*back), "");
    ASSERT_TRUE(driver().tap(*back));
    ASSERT_TRUE(
        driver().waitUntil([&] { return !detail->presentedViewController() && !nav->presentedViewController(); }));
}

// The longest contact name the form takes wraps in its place; the mobile and the address follow below.
TEST_F(AfterSaleDetailTest, ALongContactNameIsShownWholeAboveTheMobile) {
    // Twenty characters, too long for one line of the name's label.
    const std::string name = "欧阳慕容雪晴代收转交前台值班室保安大叔叔";
    open(apply(1, 1, 1, "", name));
    driver().scroll(*detail->tableView, 0, 400);
    driver().wait(1);
    for (const auto& text : {name, std::string("13800138000"), std::string("北京市北京市东城区东长安街1号")})
        EXPECT_EQ(driver().drawnTextFault(text), "") << text;
    auto shownName = std::dynamic_pointer_cast<ui::Label>(driver().findByText(name));
    auto mobile = driver().findByText("13800138000");
    ASSERT_TRUE(shownName && mobile);
    // A single line would stay below this height, so more than 30 shows that the name wrapped
    // instead of being cut off.
    EXPECT_GT(shownName->drawnTextRect().height(), 30) << "two lines";
    // Both frames are converted to one shared coordinate space first, because the labels' own
    // bounds cannot be compared with each other.
    EXPECT_GE(mobile->convertRectTo(mobile->bounds(), nullptr).minY(),
              shownName->convertRectTo(shownName->bounds(), nullptr).maxY());
}

// Goes through the three ways a cancel can end: declined in the alert, refused by the server, and
// accepted. Only the last may send the notification and leave the screen.
TEST_F(AfterSaleDetailTest, CancelAsksThenPostsOnceAndGoesBack) {
    std::string code = apply(1);
    open(code);
    tapButton("取消申请");
    EXPECT_EQ(alertMessage(), "确定取消申请吗?");
    // 取消 here is the alert's own way out, not the cancelling of the case, so no request may
    // follow.
    driver().answerAlert("取消");
    EXPECT_EQ(requestCount("/afterSeller/cancelReturnFlow.action"), 0u);

    // Refused first: the message shows, the screen stays and can try again.
    server->script("/afterSeller/cancelReturnFlow.action", Scripted::reply("409", "售后单当前状态不能取消"), 1);
    // The scripted refusal covers one request, so the next attempt further down reaches the
    // sandbox itself.
    tapButton("取消申请");
    driver().answerAlert("确定");
    // Waits for both, since the retry needs the message on screen and the busy state ended.
    ASSERT_TRUE(until([&] { return alertShown() && !detail->isLoading; }));
    EXPECT_EQ(alertMessage(), "售后单当前状态不能取消");
    closeAlert();
    EXPECT_EQ(changes, 0);

    tapButton("取消申请");
    driver().answerAlert("确定");
    ASSERT_TRUE(untilSettled([&] { return changes > 0; }));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(top<ListStandIn>());
    EXPECT_EQ(fetch(code)->statusValue(), -10);
}

TEST_F(AfterSaleDetailTest, DeleteRunsOnceWhileItsRequestIsOnItsWay) {
    // A finished quick refund of an order awaiting shipment: approved, refunded, completed.
    auto shipping = placeOrder(kMember, false);
    // apply reads the order and line from these two members. They are pointed at the unshipped
    // order because the quick refund, kind 2, is refused for a received one.
    childCode = shipping.children[0].orderCode;
    lineId = std::to_string(shipping.children[0].lines[0].lineId);
    std::string quick = apply(2);
    ASSERT_FALSE(quick.empty());
    // There is no receive step: nothing was shipped, so nothing comes back before the refund.
    ASSERT_TRUE(move(quick, "approve"));
    ASSERT_TRUE(move(quick, "refund"));
    ASSERT_TRUE(move(quick, "complete"));
    open(quick);
    EXPECT_EQ(driver().drawnTextFault("您的售后服务已完成。"), "");
    EXPECT_EQ(buttons(), std::vector<std::string>{"删除售后单"});
    // The delay of 300 ms keeps the first delete under way while the second one is tried.
    server->script("/afterSeller/deleteReturnFlow.action", Scripted::delayed(std::chrono::milliseconds(300)), 1);
    tapButton("删除售后单");
    EXPECT_EQ(alertMessage(), "确定删除售后单吗?");
    driver().answerAlert("确定");
    // Proves that the request is still running; otherwise the second attempt would test nothing.
    ASSERT_TRUE(detail->isLoading);
    // Asks for action 4 directly, without a tap, and then confirms whatever alert that brings up.
    // The request count of 1 below shows that the second attempt was dropped.
    detail->checkHandleType(4);
    driver().answerAlert("确定");
    ASSERT_TRUE(untilSettled([&] { return changes > 0; }));
    EXPECT_EQ(requestCount("/afterSeller/deleteReturnFlow.action"), 1u);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(fetch(quick));
}

// However a reload fails, the case stays on screen with its actions, nothing stays busy, and a
// later reload works.
TEST_F(AfterSaleDetailTest, AFailedReloadKeepsTheCase) {
    std::string code = apply(1);
    open(code);
    // Kept to compare by pointer: a failed load must leave the very same record in place, not an
    // equal or half-filled new one.
    auto shown = detail->saleInfo;
    struct Case {
        const char* name;
        Scripted script;
        // True demands an alert. False demands nothing, so an alert would not fail that row.
        bool alert;
    };
    const std::vector<Case> cases{
        {"HTTP 500", Scripted::http(500), false},
        {"dropped", Scripted::drop(), true},
        {"not JSON", Scripted::raw("<html>busy</html>"), false},
        {"an array", Scripted::withJson(Json::array({1})), false},
        {"status 0 with a message", Scripted::reply("0", "暂无数据"), false},
        {"status 0 without data", Scripted::withJson({{"status", "0"}}), false},
        {"refused", Scripted::reply("500", "系统繁忙"), true},
        {"-1", Scripted::reply("-1", "您的账号已在其他设备登录"), false},
        {"918", Scripted::reply("918", "请升级会员"), false},
    };
    for (const auto& c : cases) {
        // The reply is replaced for one request only, so the reload after the loop gets the
        // sandbox's real answer.
        server->script(kDetailPath, c.script, 1);
        detail->loadDetailData();
        ASSERT_TRUE(untilSettled([&] { return !detail->isLoading; })) << c.name;
        // The busy indicator is checked only when the reply caused no call on the seam. The calls
        // are cleared afterwards so that each row is judged by its own.
        if (seam->calls.empty()) EXPECT_FALSE(hubShowing()) << c.name;
        seam->calls.clear();
        EXPECT_EQ(detail->saleInfo, shown) << c.name;
        EXPECT_EQ(buttons(), (std::vector<std::string>{"修改", "取消申请"})) << c.name;
        if (c.alert) EXPECT_TRUE(alertShown()) << c.name;
        // An alert left over from one row would satisfy alertShown() in the next.
        ui::AlertView::removeAll();
    }
    // The case is moved on first, so that a working reload has something new to show: other text
    // and other buttons.
    ASSERT_TRUE(move(code, "approve"));
    detail->loadDetailData();
    ASSERT_TRUE(untilSettled([&] { return !detail->isLoading; }));
    EXPECT_EQ(driver().drawnTextFault("您的售后申请已审核通过，请将商品寄回。"), "");
    EXPECT_EQ(buttons(), (std::vector<std::string>{"登记快递", "取消申请"}));
}

TEST_F(AfterSaleDetailTest, RejectedCaseOffersTheHotline) {
    std::string code = apply(1);
    ASSERT_TRUE(move(code, "refuse"));
    open(code);
    // The progress text marks 联系客服 with an <a> tag. The label must draw it without the tag and
    // offer it as its only link.
    auto label = detail->statusView->info;
    EXPECT_EQ(driver().drawnTextFault("您的售后申请审核不通过，若有疑问请联系客服。"), "");
    auto link = label->links();
    ASSERT_EQ(link.size(), 1u);
    auto at = label->rectForLink(link[0]);
    ASSERT_TRUE(at);
    // Three points in from the link's left edge and halfway down its height, converted from the
    // label's coordinates to the window's, where the driver taps.
    driver().tapAt(label->convertPointToWindow({at->x() + 3, at->y() + at->height() / 2}));
    driver().wait(1);
    auto sheets = ui::ActionSheet::visibleSheets();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0]->title, "锦葵坊客服竭诚为您服务");
    EXPECT_EQ(sheets[0]->buttonTitleAtIndex(sheets[0]->destructiveButtonIndex), "拨打电话 400-888-0000");
    ASSERT_TRUE(driver().tap("拨打电话 400-888-0000"));
    ASSERT_FALSE(ui::Application::shared().openedURLs().empty());
    // The number loses its hyphens on the way from the button's title to the URL.
    EXPECT_EQ(ui::Application::shared().openedURLs().back(), "telprompt://4008880000");
    EXPECT_EQ(buttons(), std::vector<std::string>{"取消申请"});
}

// At a width of 320 each photo is 67.5 wide, so four take 270 and leave 50 for the gaps. Five
// photos need a second row: the height goes from 112.5 to 195, which is one more photo plus 15.
TEST_F(AfterSaleDetailTest, PhotoCellFitsFourToARow) {
    auto cell = KXAfterSaleDetailPhotoCell::create();
    cell->setFrame({0, 0, 320, 100});
    Json proofs = Json::array();
    for (int i = 0; i < 6; ++i) proofs.push_back({{"returnProofId", std::to_string(i)}, {"imageUrl", ""}});
    // Builds a case whose single line holds the first n proofs; n may not exceed the six prepared
    // above.
    auto record = [&](int n) {
        Json line{{"mallReturnProofPOList", Json::array()}};
        for (int i = 0; i < n; ++i) line["mallReturnProofPOList"].push_back(proofs[static_cast<size_t>(i)]);
        return KXMallAfterSaleInfo::fromJson({{"mallReturnFlowDetailDTOList", Json::array({line})}});
    };
    cell->setSaleInfo(record(5));
    EXPECT_DOUBLE_EQ(cell->frame().height(), 195);
    EXPECT_DOUBLE_EQ(cell->photos[4]->frame().width(), 67.5);
    // setSaleInfo changes the cell's height, so the frame is put back to show that 112.5 does not
    // depend on the taller layout before it.
    cell->setFrame({0, 0, 320, 100});
    cell->setSaleInfo(record(1));
    EXPECT_DOUBLE_EQ(cell->frame().height(), 112.5);
    cell->setSaleInfo(record(6));
    int tapped = -1;
    cell->photoClick = [&](int i) { tapped = i; };
    // Calls the photo's action directly. The sixth photo must report index 5, counted across rows
    // and not within its own.
    cell->imgAction(*cell->photos[5]);
    EXPECT_EQ(tapped, 5);
    // The same record again rebuilds nothing.
    auto same = cell->saleInfo;
    auto first = cell->photos[0];
    cell->setSaleInfo(same);
    // Compared by pointer: a rebuilt cell would hold a new view even if it looked the same.
    EXPECT_EQ(cell->photos[0], first);
}

}  // namespace
