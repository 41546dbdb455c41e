/*
 * Checks the pages that follow a filed return or exchange: which page a record's status and type
 * open, what it draws and what its button does. Records come from two sources: returnRecord writes
 * them as JSON, which allows combinations and texts at will, while caseIn files a case with the
 * sandbox, moves it on and reads it back. Either kind goes through the factory
 * statViewControllerWithRetusnInfo, and the fixture then pushes the page and keeps what its
 * callback reports. The factory's mapping and the progress bar's geometry are tested without a
 * screen.
 */
#include "kit/PlaceholderScreen.h"
#include "mall/order/KXExpressSelectViewController.h"
#include "mall/order/KXMallOrderDetailViewController.h"
#include "mall/returns/KXGoodsRetBuyerSentViewController.h"
#include "mall/returns/KXGoodsRetExchangeViewController.h"
#include "mall/returns/KXGoodsRetMoneyViewController.h"
#include "mall/returns/KXGoodsRetRefusedViewController.h"
#include "mall/returns/KXGoodsRetVerifiedViewController.h"
#include "mall/returns/KXGoodsRetVerifingViewController.h"
#include "mall/returns/KXMallReturnsProgress.h"
#include "mall/returns/ReturnsTestEnv.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "sandbox/lib/Scripted.h"

namespace {

using sandbox::Json;
constexpr const char* kRetSendedPath = "/mall/v2/api/order/return_sended";

// Status and type are written last and so replace any the extra fields carry. The record is dumped
// to text and parsed again because the sandbox's JSON type is not the one fromJson takes. The
// argument is a copy, so a caller can use the same extras for several records.
std::shared_ptr<KXMallReturnsInfo> returnRecord(int status, int type, Json more = Json::object()) {
    more["refund_status"] = status;
    more["refund_type"] = type;
    return KXMallReturnsInfo::fromJson(*fnd::json::parse(more.dump()));
}

TEST(ReturnPageFactoryTest, PageStatusLineAndStepByStatusAndType) {
    enum Page { None, Verifing, Verified, Refused, Sent, Money, Exchange };
    struct Case {
        int status, type;
        Page page;
        const char* line;
        int step;
    };
    // The status picks the page, and for status 3 the type does too: type 1 opens Money, type 2
    // Exchange and type 5 nothing. Line and step can depend on the type even where the page does
    // not: 7/1 gives 退款中 and step 4, while 7/2 opens the same page with no line and step 0.
    const std::vector<Case> cases{
        {0, 1, Verifing, "审核中", 1},
        {0, 2, Verifing, "审核中", 1},
        {1, 2, Verified, "卖家已同意退/换货", 3},
        {2, 1, Refused, "卖家拒绝退/换货", 2},
        {3, 1, Money, "退款中", 4},
        {3, 2, Exchange, "换货中", 4},
        {3, 5, None, "", 0},
        {4, 1, Exchange, "", 0},
        {4, 2, Exchange, "", 4},
        {5, 1, Exchange, "换货已完成", 0},
        {5, 2, Exchange, "换货已完成", 5},
        {6, 1, Sent, "卖家确认收货中", 3},
        {6, 2, Sent, "卖家确认收货中", 3},
        {7, 1, Money, "退款中", 4},
        {7, 2, Money, "", 0},
        {8, 1, Money, "退款已完成", 5},
        {8, 2, Money, "", 0},
        {9, 1, None, "", 0},
        {-1, 2, None, "", 0},
        {1, 7, Verified, "卖家已同意退/换货", 0},
    };
    for (const auto& c : cases) {
        auto page = KXGoodsRetStatViewController::statViewControllerWithRetusnInfo(returnRecord(c.status, c.type));
        const std::string name = std::to_string(c.status) + "/" + std::to_string(c.type);
        // The first class that fits decides. A null page counts as None, and so does a page of a
        // class not listed here.
        Page got = !page                                                                ? None
                   : std::dynamic_pointer_cast<KXGoodsRetVerifingViewController>(page)  ? Verifing
                   : std::dynamic_pointer_cast<KXGoodsRetVerifiedViewController>(page)  ? Verified
                   : std::dynamic_pointer_cast<KXGoodsRetRefusedViewController>(page)   ? Refused
                   : std::dynamic_pointer_cast<KXGoodsRetBuyerSentViewController>(page) ? Sent
                   : std::dynamic_pointer_cast<KXGoodsRetMoneyViewController>(page)     ? Money
                   : std::dynamic_pointer_cast<KXGoodsRetExchangeViewController>(page)  ? Exchange
                                                                                        : None;
        EXPECT_EQ(got, c.page) << name;
        // Rows that expect no page end here, as there is nothing to ask for a line or step.
        if (!page) continue;
        EXPECT_EQ(page->statusDisplay(), c.line) << name;
        EXPECT_EQ(page->refundStep(), c.step) << name;
    }
    // No record at all: the under-review page with nothing filled in.
    auto empty = KXGoodsRetStatViewController::statViewControllerWithRetusnInfo(nullptr);
    ASSERT_TRUE(std::dynamic_pointer_cast<KXGoodsRetVerifingViewController>(empty));
    EXPECT_EQ(empty->statusDisplay(), "审核中");
    EXPECT_TRUE(KXGoodsRetStatViewController::progressTitlesWithType(0).empty());
}

TEST(ReturnProgressTest, ReachedPartAndCirclesFollowTheStep) {
    auto bar = KXMallReturnsProgress::createWithFrameStepTitles(gfx::Rect{10, 44, 300, 44},
                                                                {"提交申请", "卖家审核", "货物快递", "退款", "完成"});
    EXPECT_EQ(bar->stepsTotal, 5);
    bar->setCurrStep(0);
    EXPECT_EQ(bar->reachedRect().width(), 0);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(bar->reached(i));
    bar->setCurrStep(3);
    // Five circles leave four gaps on a track 250 wide, 62.5 each. Step 3 reaches the circles 0, 1
    // and 2, so the filled part spans two gaps, 125. A circle counts as reached when its index is
    // below the step.
    EXPECT_DOUBLE_EQ(bar->reachedRect().width(), 250.0 / 4 * 2);
    EXPECT_TRUE(bar->reached(2));
    EXPECT_FALSE(bar->reached(3));
    bar->setCurrStep(5);
    EXPECT_DOUBLE_EQ(bar->reachedRect().width(), bar->trackRect().width());
    // Measured inside the bar, not on its parent: the last circle sits at 275 of 300, the end of a
    // 250 wide track that starts at 25. The frame's own x of 10 does not enter into it.
    EXPECT_DOUBLE_EQ(bar->circleRect(4).midX(), 275);
    EXPECT_DOUBLE_EQ(bar->titleRect(0).x(), 5);
}

class ReturnPagesTest : public ReturnsTestEnv {
protected:
    std::shared_ptr<KXGoodsRetStatViewController> page;
    std::shared_ptr<KXMallReturnsInfo> called;
    // Means that no callback has come yet; 0 would not do, as it is a real status.
    int32_t calledStatus = -100;

    // Can be called several times in a test, each call putting a fresh placeholder and page on
    // screen. A record whose status has no page ends the helper at the assertion, before anything
    // is pushed.
    void open(const std::shared_ptr<KXMallReturnsInfo>& info) {
        show(std::make_shared<PlaceholderScreen>("订单列表"));
        page = KXGoodsRetStatViewController::statViewControllerWithRetusnInfo(info);
        ASSERT_TRUE(page);
        page->setRefundCallback([this](const std::shared_ptr<KXMallReturnsInfo>& r, int32_t s) {
            called = r;
            calledStatus = s;
        });
        nav->pushViewController(page, false);
        driver().wait(0.5);
        ASSERT_TRUE(driver().waitIdle());
    }
    // A filed case moved to a status, as the portal reads it.
    std::shared_ptr<KXMallReturnsInfo> caseIn(int status, int type, const std::string& line = "") {
        std::string id = applyReturn(type, line, 2);
        // EXPECT rather than ASSERT, because GoogleTest's fatal checks cannot be used in a
        // function that returns a value.
        EXPECT_FALSE(id.empty());
        // A newly filed case already has status 0. The record is fetched after the move, so it
        // also holds what the server adds on the way, such as the exchange order's code.
        if (status != 0) EXPECT_TRUE(moveReturn(id, status));
        return fetchReturn(id);
    }
};

TEST_F(ReturnPagesTest, ApprovedPageRegistersTheParcelOnceAndCallsBack) {
    auto info = caseIn(1, 2);
    ASSERT_TRUE(info);
    open(info);
    EXPECT_EQ(page->title(), "换货详情");
    for (auto text : {"售后服务进度条", "卖家已同意退/换货", "商品返回方式", "快递至卖家", "选择物流公司", "换货"})
        EXPECT_EQ(driver().drawnTextFault(text), "") << text;
    EXPECT_EQ(driver().drawnTextFault(page->warning()), "") << "the notice shows for an exchange too";

    // Nothing chosen, then a blank waybill: told, nothing sent.
    ASSERT_TRUE(driver().tap(*page->footerButton));
    EXPECT_EQ(toastText(), "请选择快递公司");
    ASSERT_TRUE(tapText("选择物流公司"));
    // Waits for the carrier as well as for the page, since the tap below needs the row to be
    // there.
    ASSERT_TRUE(untilSettled([&] { return top<KXExpressSelectViewController>() && driver().findByText("顺丰速运"); }));
    ASSERT_TRUE(tapText("顺丰速运"));
    ASSERT_TRUE(untilSettled([&] { return top<KXGoodsRetVerifiedViewController>() != nullptr; }));
    EXPECT_EQ(driver().drawnTextFault("顺丰速运"), "");
    fill("请输入退/换货快递单号", " \t ");
    page->view()->endEditing(true);
    ASSERT_TRUE(driver().tap(*page->footerButton));
    EXPECT_EQ(toastText(), "请输入快递单号");
    EXPECT_EQ(requestCount(kRetSendedPath), 0u);

    // Refused once: told, the inputs stay; a second tap while the first is on its way sends nothing.
    fill("请输入退/换货快递单号", " SF 1234567890");
    page->view()->endEditing(true);
    driver().wait(3);  // the earlier toast goes
    ASSERT_TRUE(driver().waitIdle());
    shot("return-status.png");
    // Holds for one request only. The page, the typed waybill and the callback's untouched -100
    // show that a refusal changes nothing, so the next tap can send the same inputs.
    server->script(kRetSendedPath, sandbox::Scripted::reply("500", "系统繁忙"), 1);
    ASSERT_TRUE(driver().tap(*page->footerButton));
    ASSERT_TRUE(untilSettled([&] { return toastText() == "系统繁忙"; }));
    EXPECT_TRUE(top<KXGoodsRetVerifiedViewController>());
    EXPECT_EQ(driver().drawnTextFault(" SF 1234567890"), "");
    EXPECT_EQ(calledStatus, -100);

    // Keeps the request under way while footerAction is called again directly. The count of 2
    // below is the refused request and this one; a third would mean that the repeated call had
    // gone out too.
    server->script(kRetSendedPath, sandbox::Scripted::delayed(std::chrono::milliseconds(300)), 1);
    ASSERT_TRUE(driver().tap(*page->footerButton));
    page->footerAction();
    ASSERT_TRUE(untilSettled([&] { return calledStatus == 6; }));
    EXPECT_EQ(requestCount(kRetSendedPath), 2u);
    // An all-blank waybill was refused above, but one with other characters keeps its leading and
    // inner spaces on the way to the server.
    EXPECT_EQ(sent(kRetSendedPath, "invoice_no"), " SF 1234567890") << "sent as typed";
    // The carrier goes out as its code, not as the name the row shows.
    EXPECT_EQ(sent(kRetSendedPath, "express_company"), "SF");
    EXPECT_EQ(sent(kRetSendedPath, "request_id"), *info->refund_id);
    EXPECT_EQ(called, info) << "the record goes back unchanged";
    EXPECT_EQ(toastText(), "快递信息已提交");
    EXPECT_FALSE(top<KXGoodsRetVerifiedViewController>());
    EXPECT_EQ(fetchReturn(*info->refund_id)->refundStatus(), 6);
    EXPECT_FALSE(hubShowing());
}

TEST_F(ReturnPagesTest, RefusedPageShowsTheReasonAndOffersTheHotline) {
    auto info = caseIn(2, 1);
    ASSERT_TRUE(info);
    open(info);
    EXPECT_EQ(page->title(), "退货详情");
    // caseIn hands over no reason when it moves the case, and the page is expected to read 无
    // beside 拒绝理由.
    for (auto text : {"卖家拒绝退/换货", "拒绝理由", "无", "服务类型", "退货", "提交数量", "屏幕有坏点"})
        EXPECT_EQ(driver().drawnTextFault(text), "") << text;
    driver().scroll(*page->tableView, 0, 300);
    driver().wait(1);
    EXPECT_EQ(driver().drawnTextFault(page->warning()), "");
    ASSERT_TRUE(tapText("我要维权"));
    driver().wait(1);
    auto sheets = ui::ActionSheet::visibleSheets();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0]->title, "锦葵坊客服竭诚为您服务");
    ASSERT_TRUE(tapText("拨打电话 400-888-0000"));
    ASSERT_FALSE(ui::Application::shared().openedURLs().empty());
    // The sheet shows the number with dashes, the opened URL holds the digits alone.
    EXPECT_EQ(ui::Application::shared().openedURLs().back(), "telprompt://4008880000");
}

TEST_F(ReturnPagesTest, ExchangePageOpensTheNewOrderByItsCode) {
    // No exchange order yet: told where to look.
    open(returnRecord(4, 2));
    ASSERT_TRUE(tapText("查看订单"));
    EXPECT_EQ(toastText(), "未找到相关订单，请到订单列表查看");
    EXPECT_TRUE(top<KXGoodsRetExchangeViewController>());

    // Moved on by the seller: the portal names the exchange order, and the detail opens with its code.
    auto info = caseIn(4, 2);
    // The code is an optional that is dereferenced at the end of the test, so its presence is
    // settled here.
    ASSERT_TRUE(info && info->exchange_order_sn);
    open(info);
    EXPECT_EQ(driver().drawnTextFault("卖家正在帮您换货，详情请至订单中心查看。"), "");
    ASSERT_TRUE(tapText("查看订单"));
    ASSERT_TRUE(untilSettled([&] { return top<KXMallOrderDetailViewController>() != nullptr; }));
    auto detail = top<KXMallOrderDetailViewController>();
    ASSERT_TRUE(detail->orderInfo);
    EXPECT_EQ(detail->orderInfo->orderCode, info->exchange_order_sn);
    EXPECT_EQ(detail->orderInfo->orderId, info->exchange_order_id);
    EXPECT_TRUE(server->mallState().orderOf(kMember, *info->exchange_order_sn));
}

TEST_F(ReturnPagesTest, ExchangePageOpensTheNewOrderFromItsIdAlone) {
    // A server that names the exchange order by its id only: the detail asks for it by that id.
    auto info = caseIn(4, 2);
    ASSERT_TRUE(info && info->exchange_order_id && info->exchange_order_sn);
    const std::string code = *info->exchange_order_sn;
    // The code is copied first and then removed from the record, which leaves the page only the id
    // to open the order with. The copy later tells whether the right order was found.
    info->exchange_order_sn.reset();
    open(info);
    ASSERT_TRUE(tapText("查看订单"));
    ASSERT_TRUE(untilSettled([&] { return top<KXMallOrderDetailViewController>() != nullptr; }));
    auto detail = top<KXMallOrderDetailViewController>();
    // The page cannot know the code when it opens, so this waits for the detail reply to fill it
    // in.
    ASSERT_TRUE(untilSettled([&] { return detail->orderInfo && detail->orderInfo->orderCode == code; }));
    EXPECT_EQ(sent("/order/getOrderDetail.action", "orderId"), *info->exchange_order_id);
    EXPECT_EQ(toastText(), "");
}

TEST_F(ReturnPagesTest, PagesShowTheirRowsAndAtMostFourPhotos) {
    Json attachments = Json::array();
    // Five photos, one more than the page has room for, so the limit of four is really tried.
    for (int i = 0; i < 5; ++i) attachments.push_back({{"thumb", server->baseUrl() + "/img/p/100001-1_160X160.jpg"}});
    auto info = returnRecord(6, 1,
                             {{"attachments", attachments},
                              {"express_company", "中通快递"},
                              {"invoice_no", "ZT7788"},
                              {"refund_desc", "收到时外壳有裂痕"},
                              {"goods_info", Json::array({{{"rec_id", "1"}, {"quantity", "3"}}})}});
    open(info);
    for (auto text : {"卖家确认收货中", "退货物流", "中通快递", "快递单号", "ZT7788", "3", "收到时外壳有裂痕"})
        EXPECT_EQ(driver().drawnTextFault(text), "") << text;
    driver().scroll(*page->tableView, 0, 400);
    ASSERT_TRUE(driver().waitIdle());
    auto shownPhotos = [&] {
        int shown = 0;
        // The photo views carry the tags 1000 to 1003. A view counts only once its image has
        // arrived, which is why the count below is polled; tag 1004, where a fifth would be, must
        // not exist at all.
        for (int tag = 1000; tag < 1004; ++tag)
            if (auto v = std::dynamic_pointer_cast<ui::ImageView>(page->view()->viewWithTag(tag));
                v && !v->image().isNull())
                ++shown;
        return shown;
    };
    EXPECT_TRUE(until([&] { return shownPhotos() == 4; })) << shownPhotos();
    EXPECT_FALSE(page->view()->viewWithTag(1004));

    // A second record without any extras, so this page has to open with no photos, carrier or
    // description to show.
    open(returnRecord(8, 1));
    EXPECT_EQ(driver().drawnTextFault("退款已按照原支付方式返还，请注意查收。"), "");
    EXPECT_EQ(driver().drawnTextFault("退款已完成"), "");
}

// The status pages a return record opens, each with the longest texts a record holds (a description
// of 200 characters, the longest carrier, waybill, address and refusal), drawn whole top to foot on
// the small screen.
TEST_F(ReturnPagesTest, StatusPagesDrawTheLongestRecordWhole) {
    const std::string description =
        "收到的手机屏幕左上角有三个坏点，亮屏时非常明显，外壳边框也有一道约两厘米长的划痕，包装盒完好无损，应是出厂时就"
        "有的问题。联系客服后建议申请退换货，已按要求拍照上传，请尽快处理，谢谢！联系客服后建议申请退换货，已按要求拍照"
        "上传，请尽快处理，谢谢！联系客服后建议申请退换货，已按要求拍照上传，请尽快处理，谢谢！联系客服后建议申请退换货"
        "，已按要求拍照上传，请尽快处理，谢谢！联系客服后建议申请退换货，已按要";
    Json attachments = Json::array();
    for (int i = 0; i < 4; ++i) attachments.push_back({{"thumb", server->baseUrl() + "/img/p/100001-1_160X160.jpg"}});
    const Json longest{
        {"return_sn", "20261218235959123456"},
        {"refund_desc", description},
        {"attachments", attachments},
        {"express_company", "中铁快运物流（国际件）"},
        {"invoice_no", "SF1234567890123456"},
        {"return_to", "广东省深圳市福田区华强北街道深南中路3018号世纪汇广场B座28楼2801-2806室锦葵坊售后服务中心"},
        {"return_to_name", "锦葵坊售后服务中心（退换货组）"},
        {"return_to_tel", "0755-88886666转80001"},
        {"remark",
         "经核实，商品已超过七天无理由退换期限，且外壳划痕属于人为使用痕迹，不符合平台退换货规则，如有疑问请联系客服"},
        {"goods_info", Json::array({{{"rec_id", "1"}, {"quantity", "99"}}})}};
    // Between them these pairs open all six page classes, with Money and Exchange both under way
    // and completed.
    const struct {
        int status, type;
        const char* name;
    } pages[] = {{0, 1, "reviewing"}, {1, 2, "approved"}, {2, 1, "refused"},    {6, 1, "sent"},
                 {7, 1, "refunding"}, {8, 1, "refunded"}, {4, 2, "exchanging"}, {5, 2, "exchanged"}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.name);
        open(returnRecord(p.status, p.type, longest));
        shotWhole(std::string("small-return-stat-") + p.name);
        // One picture of the top comes first, then three more, each after scrolling 400 points
        // further, so a page gives four pictures told apart by the number at the end of the name.
        for (int i = 1; i <= 3; ++i) {
            driver().scroll(*page->tableView, 0, 400);
            shotWhole(std::string("small-return-stat-") + p.name + "-" + std::to_string(i));
        }
    }
}

}  // namespace
