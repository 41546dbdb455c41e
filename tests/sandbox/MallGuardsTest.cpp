// What a member cannot get the mall to do by sending its requests again or with bad texts:
// a captured order submission placed twice, stock sold twice, an address or a case that keeps
// texts no form could send.
#include "SandboxTestSupport.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "sandbox/lib/mall/MallState.h"

#include "sandbox/lib/mall/PictureDrawing.h"

#include <atomic>
#include <chrono>

namespace sandboxtest {

namespace {

using sandbox::Catalogue;
using sandbox::MallState;
using sandbox::OrderRequestStore;

// A SKU with little stock, and its store's usual delivery option.
struct SmallStock {
    const sandbox::MallSku* sku = nullptr;
    const sandbox::MallStore* store = nullptr;
};
SmallStock smallStock(const Catalogue& catalogue) {
    SmallStock out;
    for (const auto& goods : catalogue.goods())
        for (const auto& sku : goods.skus) {
            const auto* store = catalogue.store(goods.storeId);
            if (sku.stock >= 2 && sku.stock <= 20 && store && store->majorOption() &&
                (!out.sku || sku.stock < out.sku->stock))
                out = {&sku, store};
        }
    return out;
}

std::string testPicture() {
    sandbox::PictureJob job;
    job.kind = "p";
    job.width = 120;
    job.height = 90;
    job.title = "别家价格";
    job.shape = "box";
    return sandbox::drawPicture(job);
}

std::vector<OrderRequestStore> allOf(const SmallStock& s, std::int64_t pieces) {
    return {
        OrderRequestStore{s.store->storeId, s.store->majorOption()->id, std::nullopt, {{s.sku->productSKUId, pieces}}}};
}

}  // namespace

// Placing takes the pieces from the stock; cancelling gives them back. Two orders of all of a
// SKU's stock cannot both be placed, even when both were priced before either was placed.
TEST(MallStock, PlacingTakesStockAndCancellingGivesItBack) {
    const Catalogue& catalogue = Catalogue::shared(sandbox::defaultDataDir(testsupport::sourceDir()) / "mall");
    SmallStock s = smallStock(catalogue);
    ASSERT_TRUE(s.sku) << "the catalogue has a SKU with a small stock";
    const std::int64_t stock = s.sku->stock;
    MallState state(catalogue, {});

    auto first = state.price(allOf(s, stock));
    auto second = state.price(allOf(s, stock));
    ASSERT_TRUE(first.refusal.empty()) << first.refusal;
    ASSERT_TRUE(second.refusal.empty()) << second.refusal;
    auto placed = state.place("a", first, {{"consignee", "张伟"}});
    EXPECT_EQ(state.stockLeft(s.sku->productSKUId), 0);
    EXPECT_THROW(state.place("b", second, {{"consignee", "李娜"}}), sandbox::StockShort);
    EXPECT_TRUE(state.orders("b").empty()) << "nothing of the refused order was kept";
    EXPECT_EQ(state.price(allOf(s, 1)).refusal, "商品已售罄");

    ASSERT_TRUE(state.cancel("a", placed.orderCode).done());
    EXPECT_EQ(state.stockLeft(s.sku->productSKUId), stock);
    auto again = state.price(allOf(s, stock));
    ASSERT_TRUE(again.refusal.empty()) << again.refusal;
    state.place("b", again, {{"consignee", "李娜"}});
    EXPECT_EQ(state.price(allOf(s, 1)).refusal, "商品已售罄");
    EXPECT_FALSE(state.cancel("a", placed.orderCode).done()) << "a cancelled order gives its stock back once";
    EXPECT_EQ(state.stockLeft(s.sku->productSKUId), 0);
}

class MallGuardsTest : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        server->setClock([this] { return now(); });
        token = server->createSession("100861");
        Json book = parse(postSigned("/user/queryAddresses.action", token));
        ASSERT_TRUE(book["data"].is_array() && !book["data"].empty()) << book.dump();
        addressId = book["data"][0]["addressId"].get<std::string>();
    }

    // An order of one piece of a SKU as the app submits it, with the server's own prices.
    Fields submission(const std::string& skuId) {
        const Catalogue& catalogue = server->catalogue();
        const auto* sku = catalogue.skuById(skuId);
        const auto* store = catalogue.store(sku->goods->storeId);
        auto price = Catalogue::quantityPrice(*sku, 1);
        auto fee = *catalogue.deliveryFee(store->storeId, store->majorOption()->id, price->totalAmount);
        Json list = Json::array({{{"storeId", store->storeId},
                                  {"storeDeliveryId", store->majorOption()->id},
                                  {"storeDeliveryFee", sandbox::moneyText(fee)},
                                  {"orderItemList", Json::array({{{"productSKUCode", skuId},
                                                                  {"quantity", "1"},
                                                                  {"price", sandbox::moneyText(price->unitAmount)},
                                                                  {"points", std::to_string(price->unitPoints)}}})}}});
        Fields f = signedEnvelope(settings, token, "{}", "f3b1c0de5a7e4d2b9c8a6e4f2d0b1a39", stampNow());
        setField(f, "storeOrderItemPOList", list.dump());
        setField(f, "userAddressId", addressId);
        setField(f, "itemTotalAmount", sandbox::moneyText(price->totalAmount + fee));
        setField(f, "orderTotalAmount", sandbox::moneyText(price->totalAmount + fee));
        setField(f, "orderTbAmount", std::to_string(price->totalPoints));
        return f;
    }
    // The sandbox's clock: the system's, moved on by `later` seconds.
    double now() const {
        return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() + later;
    }
    std::string stampNow() const { return std::to_string(static_cast<long long>(now() * 1000)); }

    std::atomic<double> later{0};
    std::string token, addressId;
};

// A captured submission sent again, byte for byte, places nothing more while its time stamp is
// still fresh; the same goods ordered again in a new request are a new order.
TEST_F(MallGuardsTest, AReplayedSubmissionIsRefusedForTheWholeWindow) {
    Fields captured = submission("100001001");
    httplib::Headers headers = installationHeaders(settings, "f3b1c0de5a7e4d2b9c8a6e4f2d0b1a39", stampNow());
    Json placed = parse(postForm("/order/addMallOrder.action", captured, headers));
    ASSERT_EQ(placed["status"], "200") << placed.dump();

    for (double seconds : {10.0, 300.0, 14 * 60.0}) {
        later = seconds;
        Json replay = parse(postForm("/order/addMallOrder.action", captured, headers));
        EXPECT_EQ(replay["error_msg"]["msg"], "订单已提交，请勿重复提交") << seconds << " s later: " << replay.dump();
    }
    EXPECT_EQ(server->mallState().orders("100861").size(), 1u);

    Json fresh = parse(postForm("/order/addMallOrder.action", submission("100001001")));
    EXPECT_EQ(fresh["status"], "200") << fresh.dump();
    EXPECT_EQ(server->mallState().orders("100861").size(), 2u);
}

// A placing whose commit the disk refuses (a full disk) is told the server is busy and claims
// nothing: the same submission sent again at once is placed, once.
TEST_F(MallGuardsTest, APlacingWhoseCommitIsRefusedHoldsBackNoRetry) {
    const Fields sent = submission("100001001");
    server->stateDatabase().refuseCommit(1);
    Json refused = parse(postForm("/order/addMallOrder.action", sent));
    EXPECT_EQ(refused["error_msg"]["msg"], "服务器繁忙，请稍后重试") << refused.dump();
    EXPECT_TRUE(server->mallState().orders("100861").empty());

    Json placed = parse(postForm("/order/addMallOrder.action", sent));
    EXPECT_EQ(placed["status"], "200") << placed.dump();
    Json twice = parse(postForm("/order/addMallOrder.action", submission("100001001")));
    EXPECT_EQ(twice["error_msg"]["msg"], "订单已提交，请勿重复提交") << twice.dump();
    EXPECT_EQ(server->mallState().orders("100861").size(), 1u);
}

// Texts no form could send are refused before anything is kept: a postcode or landline of a
// megabyte, a name that is no UTF-8 text.
TEST_F(MallGuardsTest, AnAddressKeepsOnlyWhatTheFormAllows) {
    auto bookSize = [&] { return parse(postSigned("/user/queryAddresses.action", token))["data"].size(); };
    const auto before = bookSize();
    struct Case {
        const char* name;
        const char* key;
        std::string value;
    } cases[] = {
        {"huge postcode", "zipcode", std::string(1 << 20, '5')},
        {"letters for a postcode", "zipcode", "51805a"},
        {"huge landline", "phoneTel", std::string(1 << 20, '8')},
        {"name of bytes FF FE", "consignee", "\xFF\xFE"},
        {"address cut mid-character", "address", std::string("科技园").substr(0, 4)},
    };
    for (const auto& c : cases) {
        Fields f = signedEnvelope(settings, token);
        setField(f, "consignee", "张伟");
        setField(f, "regionId", "440305");
        setField(f, "address", "科技园南区高新南七道18号");
        setField(f, "phoneMobile", "13800138000");
        setField(f, c.key, c.value);
        Json reply = parse(postForm("/user/addAddressDetail.action", f));
        EXPECT_NE(reply["status"], "200") << c.name;
    }
    EXPECT_EQ(bookSize(), before);

    Fields ok = signedEnvelope(settings, token);
    for (auto [k, v] : {std::pair{"consignee", "张伟"},
                        {"regionId", "440305"},
                        {"address", "科技园南区高新南七道18号"},
                        {"phoneMobile", "13800138000"},
                        {"zipcode", "518057"},
                        {"phoneTel", "0755-86001234"}})
        setField(ok, k, v);
    EXPECT_EQ(parse(postForm("/user/addAddressDetail.action", ok))["status"], "200");
    EXPECT_EQ(bookSize(), before + 1);
}

// A claim keeps only a web link, and the pictures of a refused claim are not kept.
TEST_F(MallGuardsTest, AClaimKeepsOnlyWebLinksAndARefusedOneNoPictures) {
    const auto* sku = server->catalogue().skuById("100001001");
    const auto* store = server->catalogue().store(sku->goods->storeId);
    auto priced =
        server->mallState().price({{store->storeId, store->majorOption()->id, std::nullopt, {{"100001001", 1}}}});
    auto order = server->mallState().place("100861", priced, {{"consignee", "张伟"}});
    const std::string picture = testPicture();
    auto claim = [&](const std::string& link) {
        Fields f = signedEnvelope(settings, token);
        setField(f, "orderCode", order.orderCode);
        setField(f, "productSkuCode", "100001001");
        setField(f, "description", "别家便宜一百元");
        setField(f, "compareUrl", link);
        httplib::MultipartFormDataItems items;
        for (const auto& [k, v] : f) items.push_back({k, v, "", ""});
        items.push_back({"uploadfile", picture, "1.jpg", "image/jpeg"});
        return parse(client->Post("/guijiupei/applyGuijiupei.action", installationHeaders(settings), items));
    };
    for (const char* link : {"javascript:alert(1)", "file:///etc/passwd", "https://", "http:// x.com"})
        EXPECT_EQ(claim(link)["error_msg"]["msg"], "请输入正确的商品链接") << link;

    Json unpaid = claim("https://item.jd.com/100012043978.html");
    EXPECT_NE(unpaid["status"], "200") << "a claim needs a paid order";
    for (int n = 1; n <= 6; ++n) {
        auto res = client->Get("/upload/" + std::to_string(n) + ".jpg");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 404) << "picture " << n << " of a refused claim was kept";
    }

    ASSERT_TRUE(server->mallState().markPaid(order.orderCode));
    Json placed = claim("https://item.jd.com/100012043978.html");
    ASSERT_EQ(placed["status"], "200") << placed.dump();
    Fields f = signedEnvelope(settings, token);
    setField(f, "guijiupeiId", placed["data"]["guijiupeiId"].get<std::string>());
    Json detail = parse(postForm("/guijiupei/getGuijiupeiDetail.action", f));
    ASSERT_EQ(detail["data"]["imageUrlList"].size(), 1u);
    std::string url = detail["data"]["imageUrlList"][0].get<std::string>();
    auto res = client->Get(url.substr(url.find("/upload/")));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, picture);
}

}  // namespace sandboxtest
