// The QR reader: what each code leads to, the one-code flag, the table lookup and its failures,
// and the product card over the camera.
#include <functional>
#include <map>

#include "HttpKit/Local/LocalHosts.h"
#include "ShopsTestEnv.h"
#include "core/Constants.h"
#include "core/KXUserInfo.h"
#include "kit/PlaceholderScreen.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Url.h"
#include "platform/gfx/QRCode.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/CodeCamera.h"
#include "platform/ui/Hud.h"
#include "sandbox/lib/Scripted.h"
#include "shops/KXQRCodeReaderViewController.h"
#include "shops/KXQrcodeResultViewController.h"

namespace qrreader {

constexpr const char* kTablePath = "/o2o/billiards/Share/GetBilliardInfo";
constexpr const char* kCartPath = "/cart/addUserCart.action";

// A screen opened by name, keeping what it was opened with.
class OpenedScreen : public PlaceholderScreen {
public:
    OpenedScreen(std::string name, fnd::Value params)
        : PlaceholderScreen(name), name(std::move(name)), params(std::move(params)) {}
    std::string name;
    fnd::Value params;
};

class QRReaderTest : public ShopsTestEnv {
protected:
    std::shared_ptr<ui::ViewController> root = ui::ViewController::create();
    std::shared_ptr<KXQRCodeReaderViewController> reader;

    void SetUp() override {
        ShopsTestEnv::SetUp();
        ui::CodeCamera::reset();
        auto record = server->member("100861");
        ASSERT_TRUE(record.has_value());
        auto user = KXUserInfo::initWithDictionary(*record);
        // The local hosts know the member by this installation's key.
        user->token = server->members().createSession("100861", DVHttpManager::getInstantane().appKey(), server->now());
        user->saveData();
        defaults().setBool(kIsLogin, true);
        for (const char* name :
             {screens::kBilliardsScanInfo, screens::kKXBuyDrinks, screens::kKXOrderPay, screens::kTicketing})
            ScreenRegistry::shared().add(
                name, [n = std::string(name)](const fnd::Value& p) { return std::make_shared<OpenedScreen>(n, p); });
        show(root);
        reader = KXQRCodeReaderViewController::create();
        nav->pushViewController(reader, false);
        driver().wait(0.5);
    }
    void TearDown() override {
        reader.reset();
        ui::CodeCamera::reset();
        ShopsTestEnv::TearDown();
    }

    // The code held before the camera, as a printed picture.
    void hold(const std::string& text) {
        auto picture = gfx::qrCodeImage(text, 360);
        ASSERT_TRUE(picture.has_value()) << text;
        ui::CodeCamera::shared().showPicture(*picture);
        driver().wait(0.3);
    }
    // Nothing before the lens: a camera that starts again would read the held code once more.
    void clearLens() { ui::CodeCamera::shared().showPicture(gfx::Image()); }
    std::shared_ptr<OpenedScreen> opened() { return top<OpenedScreen>(); }
    bool scanning() { return reader->session && reader->session->isRunning() && !reader->scanOver; }
    std::shared_ptr<KXQrcodeResultViewController> card() {
        for (auto& c : nav->childViewControllers())
            if (auto r = std::dynamic_pointer_cast<KXQrcodeResultViewController>(c)) return r;
        return nullptr;
    }
    // Back on the reader with nothing before the lens (else the camera reads the held code again).
    void backToReader() {
        ui::CodeCamera::shared().showPicture(gfx::Image());
        nav->popToViewController(reader.get(), false);
        driver().wait(0.5);
        ui::Hud::hideAll();
    }
    // A view in the window by its test id, faded out or hidden as well.
    bool inWindow(const std::string& id) {
        std::function<bool(const ui::View&)> has = [&](const ui::View& v) {
            if (v.testId == id) return true;
            for (auto& s : v.subviews())
                if (has(*s)) return true;
            return false;
        };
        return has(driver().window());
    }
    std::string travelBase() { return local::hostBase(local::LocalHost::Travel); }
};

TEST_F(QRReaderTest, DecodesClubCodesPlainOrInBase64) {
    using Code = KXQRCodeReaderViewController::Code;
    const std::string b64 = fnd::crypto::base64Encode("vantoria&type=1&product_id=A1");
    struct Case {
        std::string text;
        Code expected;
    } cases[] = {
        {"vantoria&type=1&product_id=A1", {{"type", "1"}, {"product_id", "A1"}}},
        {b64, {{"type", "1"}, {"product_id", "A1"}}},
        {"  " + b64.substr(0, 8) + "\n" + b64.substr(8), {{"type", "1"}, {"product_id", "A1"}}},
        {"billiards&btid=7&mid=3", {{"btid", "7"}, {"mid", "3"}}},
        {"vantoria&btid=7&mid=3", {{"btid", "7"}, {"mid", "3"}}},
        {"Vantoria&type=1&product_id=A1", {}},                                     // the word is case-sensitive
        {"vantoria&type=1&product_id=A=B", {{"type", "1"}, {"product_id", "A"}}},  // a third part is dropped
        {"vantoria&type=1&type=3", {{"type", "3"}}},                               // a later key wins
        {"vantoriaX&type=1", {}},                                                  // a whole piece only
        {"hello_world&x=1", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(KXQRCodeReaderViewController::decodeStr(c.text), c.expected) << c.text;
}

TEST_F(QRReaderTest, AProductCodeOpensTheCardWhichAddsToTheCartAndGoesHome) {
    EXPECT_EQ(reader->title(), "二维码");
    EXPECT_TRUE(shows("对准二维码到框内，即可自动扫描"));
    hold(fnd::crypto::base64Encode("vantoria&type=1&product_id=100001"));
    ASSERT_TRUE(until([&] { return card() && card()->goodsDetail && loadingDone(); }));
    driver().wait(0.5);
    EXPECT_FALSE(reader->session->isRunning());
    EXPECT_EQ(card()->goodsId, "100001");
    ASSERT_TRUE(driver().waitIdle());  // the product's picture is in
    // Every version wraps inside the card, none cut at its edge.
    for (const char* text :
         {"极客派 K9 Pro 游戏电竞手机", "加入购物车", "更多图文详情", "8GB+128GB", "8GB+256GB", "12GB+256GB"})
        EXPECT_TRUE(shows(text)) << text << ": " << driver().drawnTextFault(text);
    EXPECT_TRUE(driver().findByTextContaining("库存:"));
    shot("scanned-product.png");
    ASSERT_TRUE(tapText("加入购物车"));
    ASSERT_TRUE(
        until([&] { return nav->topViewController() == root && requestCount(kCartPath) == 1 && loadingDone(); }));
    EXPECT_EQ(alertMessage(), "商品已成功加入购物车");
    EXPECT_TRUE(defaults().boolean(kShoppingCarHasNew));
}

TEST_F(QRReaderTest, AnOutOfStockSkuCannotGoToTheCart) {
    hold("vantoria&type=1&product_id=100002");
    ASSERT_TRUE(until([&] { return card() && card()->goodsDetail && loadingDone(); }));
    auto c = card();
    std::shared_ptr<KXProductSKU> empty;
    for (auto& sku : c->goodsDetail->productSKUArray)
        if (sku->stock == "0") empty = sku;
    ASSERT_TRUE(empty);
    c->didSelectProductSKU(empty);
    driver().wait(0.5);
    // The stock line lies below the card's buttons until the card is scrolled.
    const auto face = c->scrollView;
    face->setContentOffset({0, face->contentSize().height + face->contentInset().bottom - face->bounds().height()});
    driver().wait(0.3);
    EXPECT_TRUE(shows("库存:0")) << driver().drawnTextFault("库存:0");
    EXPECT_FALSE(c->addCartBtn->isEnabled());
    EXPECT_EQ(c->quantity, 0);
    c->addProductToShopCar();
    driver().wait(0.5);
    EXPECT_EQ(requestCount(kCartPath), 0u);
    // A tap outside the card puts it away and the camera reads again.
    driver().tapAt({160, 520});
    driver().wait(0.5);  // the card fades out
    EXPECT_FALSE(card());
    EXPECT_TRUE(scanning());
    // The same code, still before the lens, does not bring the card straight back.
    hold("vantoria&type=1&product_id=100002");
    EXPECT_FALSE(card());
}

TEST_F(QRReaderTest, ACardWhoseDetailIsAnsweredCentrallyLeavesTheWindowAndScanningGoesOn) {
    const std::string hint = "对准二维码到框内，即可自动扫描";
    for (const char* status : {"-1", "918"}) {
        server->script("/product/getProductInfo.action", sandbox::Scripted::reply(status, "请重新登录"), 1);
        hold("vantoria&type=1&product_id=100001");
        // On app time: the card fades out before it leaves (until() would hold the clock still).
        ASSERT_TRUE(driver().waitUntil([&] { return !card() && scanning(); })) << status;
        // Gone from the window too, not left there faded out over the camera.
        EXPECT_FALSE(inWindow("qrcodeResult.card")) << status;
        for (auto* v : {reader->backImageView.get(), reader->lineImageView.get()})
            EXPECT_TRUE(driver().isVisible(*v)) << status;
        EXPECT_TRUE(shows(hint)) << status << ": " << driver().drawnTextFault(hint);
        ui::Hud::hideAll();
        clearLens();
        driver().wait(0.3);
    }
}

TEST_F(QRReaderTest, ATableCodeOpensTheScreenOfTheTablesState) {
    auto table = [](std::string status, std::string orderId, std::string end, std::string orderStatus) {
        return nlohmann::ordered_json{{"code", 0},
                                      {"msg", "成功"},
                                      {"data",
                                       {{"MerchantName", "星牌台球会所(车公庙店)"},
                                        {"TableName", "1号台"},
                                        {"RateByHour", "45"},
                                        {"RateCoupon", "15"},
                                        {"TableStatus", status},
                                        {"OrderId", orderId},
                                        {"EndTime", end},
                                        {"OrderStatus", orderStatus},
                                        {"TableId", "900101"},
                                        {"MerchantId", "9001"}}}};
    };
    struct Case {
        nlohmann::ordered_json reply;
        std::string screen;
        int64_t type;
    } cases[] = {
        {table("2", "BT1", "", "1"), screens::kKXBuyDrinks, 0},
        {table("2", "", "", ""), screens::kBilliardsScanInfo, 2},
        {table("1", "", "", ""), screens::kBilliardsScanInfo, 1},
        {table("1", "BT1", "2026-01-01 10:00:00", "3"), screens::kBilliardsScanInfo, 1},
        {table("3", "BT1", "2026-01-01 10:00:00", "0"), screens::kKXOrderPay, 0},
        {table("3", "", "", ""), screens::kBilliardsScanInfo, 3},
        {nlohmann::ordered_json{{"code", 0}, {"msg", "二维码已失效"}}, screens::kBilliardsScanInfo, 4},
    };
    for (const auto& c : cases) {
        server->script(kTablePath, sandbox::Scripted::withJson(c.reply), 1);
        hold("billiards&mid=9001&btid=900101");
        ASSERT_TRUE(until([&] { return opened() != nullptr && loadingDone(); })) << c.reply.dump();
        auto s = opened();
        EXPECT_EQ(s->name, c.screen) << c.reply.dump();
        if (c.screen == screens::kBilliardsScanInfo) EXPECT_EQ(s->params.value("type", int64_t{0}), c.type);
        if (c.type == 1) {
            EXPECT_EQ(s->params.value("merId", ""), "9001");
            EXPECT_EQ(s->params.value("btId", ""), "900101");
        }
        if (c.type == 1 || c.screen != screens::kBilliardsScanInfo)
            EXPECT_EQ(s->params["billiardsTableInfo"].value("TableName", ""), "1号台");
        if (c.screen == screens::kKXOrderPay) EXPECT_EQ(s->params.value("isPayStatus", ""), "0");
        backToReader();
        EXPECT_TRUE(scanning());
    }
    EXPECT_EQ(sent(kTablePath, "data"), R"({"uId":"100861","merId":"9001","btId":"900101"})");
    // A closed order that is not waiting for payment fits no rule: the member is asked to try again.
    server->script(kTablePath, sandbox::Scripted::withJson(table("2", "BT1", "2026-01-01 10:00:00", "1")), 1);
    hold("billiards&mid=9001&btid=900102");
    ASSERT_TRUE(until([&] { return alertShown() && loadingDone(); }));
    EXPECT_EQ(alertMessage(), "未获取到该球桌的状态，确定重新获取吗？");
    clearLens();
    ASSERT_TRUE(driver().answerAlert("确定"));
    EXPECT_TRUE(scanning());
    EXPECT_TRUE(reader->maskView->isHidden());
}

// A code taken goes with the reader that took it: back on that reader, or on one opened anew, nothing
// is read until a code is held up, and a second, different table opens its own screen.
TEST_F(QRReaderTest, EachReaderReadsTheCodeHeldBeforeItNotTheLastOneTaken) {
    auto table = [](const char* btid) {
        return std::string(R"({"uId":"100861","merId":"9001","btId":")") + btid + R"("})";
    };
    hold("billiards&mid=9001&btid=900101");
    ASSERT_TRUE(until([&] { return opened() != nullptr && loadingDone(); }));
    EXPECT_EQ(sent(kTablePath, "data"), table("900101"));
    // Back on the same reader.
    nav->popToViewController(reader.get(), false);
    driver().wait(1);
    EXPECT_TRUE(scanning());
    EXPECT_FALSE(opened());
    EXPECT_EQ(requestCount(kTablePath), 1u);
    hold("billiards&mid=9001&btid=900102");
    ASSERT_TRUE(until([&] { return opened() != nullptr && loadingDone(); }));
    EXPECT_EQ(sent(kTablePath, "data"), table("900102"));
    // A reader opened anew.
    nav->popToRootViewController(false);
    reader = KXQRCodeReaderViewController::create();
    nav->pushViewController(reader, false);
    driver().wait(1);
    EXPECT_TRUE(scanning());
    EXPECT_FALSE(opened());
    EXPECT_EQ(requestCount(kTablePath), 2u);
    hold("billiards&mid=9001&btid=900101");
    ASSERT_TRUE(until([&] { return opened() != nullptr && loadingDone(); }));
    EXPECT_EQ(sent(kTablePath, "data"), table("900101"));
    EXPECT_EQ(requestCount(kTablePath), 3u);
}

TEST_F(QRReaderTest, ACodeIsRoutedOnceWhateverItsKind) {
    server->script(kTablePath, sandbox::Scripted::delayed(std::chrono::milliseconds(300)));
    reader->handleScannerResult("billiards&mid=9001&btid=900101");
    reader->handleScannerResult("billiards&mid=9001&btid=900101");
    reader->handleScannerResult(travelBase() + "/scan?sid=7001&type=1");
    reader->handleScannerResult("vantoria&type=1&product_id=100001");
    ASSERT_TRUE(until([&] { return opened() != nullptr && loadingDone(); }));
    EXPECT_EQ(requestCount(kTablePath), 1u);
    EXPECT_EQ(opened()->name, screens::kBilliardsScanInfo);
    EXPECT_FALSE(card());
}

TEST_F(QRReaderTest, CodesThatLeadNowhereSayItAndScanningGoesOn) {
    const std::string member = fnd::crypto::base64Encode("vantoria&name=张伟&card_no=8800100861&phone_no=13800138000");
    for (const std::string& code : {member, std::string("vantoria&type=3&wish_id=12"), std::string("hello&x=1"),
                                    travelBase() + "/scan", travelBase() + "/scan?type=1"}) {
        hold(code);
        EXPECT_EQ(toastText(), "无法识别的二维码") << code;
        EXPECT_TRUE(scanning()) << code;
        ui::Hud::hideAll();
    }
    // The camera still takes the next good code.
    hold("vantoria&type=1&product_id=100001");
    ASSERT_TRUE(until([&] { return card() != nullptr && loadingDone(); }));
}

TEST_F(QRReaderTest, ATableCodeWithoutMidAsksWithAnEmptyMerchant) {
    hold("billiards&btid=900101");
    ASSERT_TRUE(until([&] { return opened() != nullptr && loadingDone(); }));
    EXPECT_EQ(sent(kTablePath, "data"), R"({"uId":"100861","merId":"","btId":"900101"})");
    EXPECT_EQ(opened()->params.value("type", int64_t{0}), 4);  // no such table: the code is no longer valid
}

TEST_F(QRReaderTest, ASightLinkOpensItsTicketsByName) {
    hold(travelBase() + "/scan?sid=7001&type=1");
    ASSERT_TRUE(until([&] { return opened() != nullptr; }));
    EXPECT_EQ(opened()->name, screens::kTicketing);
    EXPECT_EQ(opened()->params.value("strScenicId", ""), "7001");
    EXPECT_EQ(opened()->params.value("strTicketType", ""), "1");
    backToReader();
    hold(travelBase() + "/scan?sid=7002");
    ASSERT_TRUE(until([&] { return opened() != nullptr; }));
    EXPECT_EQ(opened()->params.value("strScenicId", ""), "7002");
    EXPECT_EQ(opened()->params.value("strTicketType", "<none>"), "");
    backToReader();
    // Until the tickets are there, the member is told and scanning goes on.
    ScreenRegistry::shared().reset();
    hold(travelBase() + "/scan?sid=7003&type=1");
    EXPECT_EQ(toastText(), "暂不支持该景点购票");
    EXPECT_TRUE(scanning());
}

TEST_F(QRReaderTest, OnlyALinkOfTheTravelHostItselfOpensTickets) {
    const std::string base = travelBase();
    auto at = fnd::Url::parse(base);
    ASSERT_TRUE(at);
    const std::string origin = at->scheme + "://" + at->host + (at->port ? ":" + std::to_string(at->port) : "");
    const std::string otherPort = at->scheme + "://" + at->host + ":" + std::to_string(at->port + 1) + at->path;
    for (const std::string& code : {
             "http://phish.example/win?from=" + base + "&sid=7001&type=1",  // names the host as a parameter
             "http://phish.example/" + base + "?sid=7001&type=1",           // or in its path
             otherPort + "/scan?sid=7001&type=1",                           // another port
             "https" + base.substr(base.find("://")) + "/scan?sid=7001",    // another scheme
             origin + "/elsewhere?sid=7001&type=1",                         // outside the base path
             base + "x/scan?sid=7001&type=1",                               // a longer path that begins alike
         }) {
        hold(code);
        EXPECT_EQ(toastText(), "无法识别的二维码") << code;
        EXPECT_FALSE(opened()) << code;
        EXPECT_TRUE(scanning()) << code;
        ui::Hud::hideAll();
    }
    hold(base + "/scan?sid=7001&type=1");
    ASSERT_TRUE(until([&] { return opened() != nullptr; }));
    EXPECT_EQ(opened()->params.value("strScenicId", ""), "7001");
}

TEST_F(QRReaderTest, BackFromATableScreenTheReaderIsSeenScanning) {
    hold("billiards&mid=9001&btid=900101");
    ASSERT_TRUE(until([&] { return opened() != nullptr && loadingDone(); }));
    backToReader();
    EXPECT_TRUE(scanning());
    // The frame, the moving line and the hint are in sight: no white cover over them.
    EXPECT_TRUE(shows("对准二维码到框内，即可自动扫描")) << driver().drawnTextFault("对准二维码到框内，即可自动扫描");
    ASSERT_TRUE(driver().isVisible(*reader->lineImageView));
    auto picture = driver().snapshot();
    const double k = picture.scale();
    auto pixelAt = [&](gfx::Point p) { return picture.pixel(static_cast<int>(p.x * k), static_cast<int>(p.y * k)); };
    auto line = reader->lineImageView->convertRectTo(reader->lineImageView->bounds(), nullptr);
    auto frame = reader->scanRect;
    const gfx::Point outside = reader->view()->convertPointTo({frame.x() / 2, frame.midY()}, nullptr);
    for (gfx::Point p : {gfx::Point{line.midX(), line.midY()}, outside})
        EXPECT_FALSE(pixelAt(p).approxEquals(gfx::Color::white())) << p.x << "," << p.y;
}

TEST_F(QRReaderTest, AFailedLookupLetsTheMemberScanAgainOrLeave) {
    server->script(kTablePath, sandbox::Scripted::drop(), 1);
    hold("billiards&mid=9001&btid=900101");
    ASSERT_TRUE(until([&] { return alertShown() && loadingDone(); }));
    EXPECT_EQ(alertMessage(), "无法连接服务器，确定重新连接吗？");
    clearLens();
    ASSERT_TRUE(driver().answerAlert("确定"));
    EXPECT_TRUE(scanning());

    server->script(kTablePath, sandbox::Scripted::withJson({{"code", 1}, {"msg", "球台维护中"}}), 1);
    hold("billiards&mid=9001&btid=900102");
    ASSERT_TRUE(until([&] { return toastText() == "球台维护中" && loadingDone(); }));
    EXPECT_TRUE(scanning());
    // The refused code, still before the lens, is not asked about again and again.
    driver().wait(1);
    EXPECT_EQ(requestCount(kTablePath), 2u);
    EXPECT_FALSE(hubShowing());

    server->script(kTablePath, sandbox::Scripted::http(500), 1);
    hold("billiards&mid=9001&btid=900101");
    ASSERT_TRUE(until([&] { return alertShown() && loadingDone(); }));
    ASSERT_TRUE(driver().answerAlert("取消"));
    ASSERT_TRUE(until([&] { return nav->topViewController() == root; }));
}

TEST_F(QRReaderTest, TheTorchTogglesOnlyWithATorch) {
    auto& camera = ui::CodeCamera::shared();
    for (auto expected : {ui::TorchMode::On, ui::TorchMode::Off, ui::TorchMode::On}) {
        ASSERT_TRUE(tapId("reader.torch"));
        EXPECT_EQ(camera.torchMode, expected);
    }
    camera.hasTorch = false;
    ASSERT_TRUE(tapId("reader.torch"));
    EXPECT_EQ(camera.torchMode, ui::TorchMode::On);
    shot("qr-reader.png");
}

}  // namespace qrreader
