#include "SandboxTestSupport.h"

#include "sandbox/lib/mall/MallState.h"
#include "sandbox/lib/routes/Payment.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

namespace sandboxtest {

namespace {

// RSA-SHA1 with the sandbox merchant key, computed here on its own, Base64 and escaped.
std::string signWithMerchantKey(const Json& settings, const std::string& text) {
    std::string body = settings.at("alipayPrivateKey").get<std::string>();
    std::string pem = "-----BEGIN PRIVATE KEY-----\n";
    for (size_t i = 0; i < body.size(); i += 64) pem += body.substr(i, 64) + "\n";
    pem += "-----END PRIVATE KEY-----\n";
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    size_t len = 0;
    EVP_DigestSignInit(ctx, nullptr, EVP_sha1(), nullptr, key);
    EVP_DigestSign(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    std::string sig(len, '\0');
    EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &len,
                   reinterpret_cast<const unsigned char*>(text.data()), text.size());
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    std::string b64(4 * ((len + 2) / 3) + 1, '\0');
    b64.resize(static_cast<size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(b64.data()),
                                                   reinterpret_cast<const unsigned char*>(sig.data()),
                                                   static_cast<int>(len))));
    return percentEncode(b64);
}

}  // namespace

class PaymentTest : public SandboxTest {
protected:
    sandbox::Ledger& orders() { return server->ledger(); }
    std::string orderText(const std::string& trade, const std::string& fee, const std::string& subject = "礼盒") {
        return "partner=\"" + settings.value("alipayPartner", "") + "\"&seller_id=\"" +
               settings.value("alipaySeller", "") + "\"&out_trade_no=\"" + trade + "\"&subject=\"" + subject +
               "\"&total_fee=\"" + fee +
               "\"&service=\"mobile.securitypay.pay\"&payment_type=\"1\"&_input_charset=\"utf-8\"";
    }
    Json payInWalletApp(const std::string& content, const std::string& signedPart) {
        std::string s = content + "&sign=\"" + signWithMerchantKey(settings, signedPart) + "\"&sign_type=\"RSA\"";
        return parse(
            client->Post("/sandbox/wallet/pay", formBody({{"orderString", s}}), "application/x-www-form-urlencoded"));
    }
};

// The payable orders are kept with the orders: an order placed (here through the sandbox's own tool
// path) and partly paid under one sandbox is paid under the next one over the same state file.
TEST_F(PaymentTest, AnUnpaidOrderIsPaidAfterARestartOverTheSameState) {
    testsupport::TempDir state;
    auto confirm = [&](const Json& data) {
        Fields f = signedEnvelope(settings, server->createSession("100861"), data.dump());
        setField(f, "businessType", "01");
        return parse(postForm("/pay/payConfirm.action", f));
    };
    restartOver(state.path());
    Json placed = parse(client->Post("/sandbox/mall/orders/place?member=100861&skus=100343001:3", "", "text/plain"));
    ASSERT_EQ(placed["status"], "200") << placed.dump();
    const std::string id = placed["data"]["orderId"], code = placed["data"]["orderCode"];
    EXPECT_EQ(placed["data"]["orderPayAmount"], "131.70");  // 3 x 38.90 and 15.00 freight
    Json part = confirm({{"orderId", id},
                         {"orderCode", code},
                         {"orderAmount", "131.70"},
                         {"walletAmount", "30.00"},
                         {"channelCode", "ZFB_APP"}});
    ASSERT_EQ(part["status"], "200") << part.dump();

    restartOver(state.path());
    auto kept = server->ledger().find(id);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->paidCents, 3000);
    // The wallet and the cash coupons as the order left them: 326.50 less 30.00, 1250 less 3.
    EXPECT_EQ(sandbox::walletCents(*server, "100861"), 29650);
    EXPECT_EQ(server->member("100861")->value("points", ""), "1247");
    Json rest = confirm({{"orderId", id},
                         {"orderCode", code},
                         {"orderAmount", "131.70"},
                         {"walletAmount", "101.70"},
                         {"channelCode", "vtr_wallet"}});
    ASSERT_EQ(rest["status"], "200") << rest.dump();
    // Paid in full after the restart: the mall moves the order on all the same.
    EXPECT_EQ(sandbox::walletCents(*server, "100861"), 19480);
    auto order = server->mallState().orderByCode(code);
    ASSERT_TRUE(order);
    EXPECT_TRUE(order->paid);
    EXPECT_EQ(order->status, sandbox::orderstatus::kAwaitingShipment);
}

// The sandbox's own "pay" tool pays through the payment server, as a member's payment would.
TEST_F(PaymentTest, TheSandboxPayToolPaysThroughThePaymentServer) {
    Json placed = parse(client->Post("/sandbox/mall/orders/place?member=100861&skus=100343001:1", "", "text/plain"));
    ASSERT_EQ(placed["status"], "200") << placed.dump();
    const std::string id = placed["data"]["orderId"], code = placed["data"]["orderCode"];
    ASSERT_TRUE(server->ledger().find(id));
    Json paid = parse(client->Post("/sandbox/mall/orders/pay?orderCode=" + code, "", "text/plain"));
    ASSERT_EQ(paid["status"], "200") << paid.dump();
    EXPECT_EQ(server->ledger().find(id)->status, sandbox::PayStatus::Paid);
    EXPECT_TRUE(server->mallState().orderByCode(code)->paid);
    // Paid once only.
    Json again = parse(client->Post("/sandbox/mall/orders/pay?orderCode=" + code, "", "text/plain"));
    EXPECT_NE(again["status"], "200");
}

TEST_F(PaymentTest, TheRegistryTakesPartsUntilPaidAndTellsTheFeatureOnce) {
    int told = 0;
    orders().add({"100861", 1, "1", "MO1", 10000}, [&](const sandbox::PayableOrder& o) {
        ++told;
        EXPECT_EQ(o.status, sandbox::PayStatus::Paid);
    });
    EXPECT_TRUE(orders().pay(1, "1", 3000));
    EXPECT_EQ(orders().find("1")->dueCents(), 7000);
    EXPECT_FALSE(orders().pay(1, "1", 7001));
    auto trade = orders().openTrade(1, "1", "ZFB_APP", 7000);
    auto later = orders().openTrade(1, "1", "ZFB_APP", 7000);
    EXPECT_EQ(orders().settle(trade.tradeItemCode), "交易已关闭");
    EXPECT_EQ(orders().settle(later.tradeItemCode), "");
    EXPECT_EQ(told, 1);
    EXPECT_EQ(orders().findByCode("MO1")->status, sandbox::PayStatus::Paid);
    EXPECT_EQ(orders().settle(later.tradeItemCode), "该交易已支付");
    EXPECT_FALSE(orders().pay(1, "1", 0));
    EXPECT_FALSE(orders().close(1, "1"));
    EXPECT_EQ(told, 1);

    orders().add({"100861", 2, "2", "FL2", 5000});
    EXPECT_TRUE(orders().close(2, "2"));
    auto closed = orders().openTrade(2, "2", "ZGYL_APP", 5000);
    EXPECT_EQ(orders().settle(closed.tradeItemCode), "订单已关闭");
}

TEST_F(PaymentTest, TheWalletProcessorChecksTheSignatureOverTheExactString) {
    // An order the registry alone keeps: its own hook takes the payment (the mall's knows no such order).
    orders().add({"100861", 1, "1", "MO1", 12345}, [](const sandbox::PayableOrder&) {});
    auto trade = orders().openTrade(1, "1", "ZFB_APP", 12345);
    std::string good = orderText(trade.tradeItemCode, "123.45");
    // Signed over other text, a changed amount, a pair added by a value: all refused.
    EXPECT_EQ(payInWalletApp(good, good + " ")["memo"], "订单签名验证失败");
    std::string cheap = orderText(trade.tradeItemCode, "0.01");
    EXPECT_EQ(payInWalletApp(cheap, cheap)["memo"], "订单金额有误");
    std::string injected = orderText(trade.tradeItemCode, "123.45", "x\"&total_fee=\"0.01");
    EXPECT_EQ(payInWalletApp(injected, injected)["memo"], "订单信息格式有误");
    EXPECT_EQ(orders().find("1")->status, sandbox::PayStatus::Unpaid);
    // The escaped form of the same title is just a title.
    std::string escaped = orderText(trade.tradeItemCode, "123.45", "x%22%26total_fee=%220.01");
    Json paid = payInWalletApp(escaped, escaped);
    EXPECT_EQ(paid["resultStatus"], "9000") << paid.dump();
    EXPECT_EQ(orders().find("1")->status, sandbox::PayStatus::Paid);
    // Once only.
    EXPECT_EQ(payInWalletApp(escaped, escaped)["resultStatus"], "4000");
}

TEST_F(PaymentTest, CardPurchasesAndUpgradesAreRegisteredForTheCashier) {
    std::string token = server->createSession("100862");
    Fields f = signedEnvelope(settings, token);
    setField(f, "orderType", "4");
    setField(f, "isBuyPolicy", "0");
    Json reply = parse(postForm("/order/memberUpgrade.action", f));
    ASSERT_EQ(reply["status"], "200") << reply.dump();
    std::string id = reply["data"]["orderId"];
    auto order = orders().find(id);
    ASSERT_TRUE(order);
    EXPECT_EQ(order->memberId, "100862");
    EXPECT_EQ(order->cashierType, 6);
    EXPECT_EQ(order->amountCents, 10000);
    orders().setStatus(sandbox::cashier::kUpgrade, id, sandbox::PayStatus::Paid);
    auto member = server->member("100862");
    EXPECT_EQ((*member)["userLevel"], "1");
    EXPECT_EQ((*member)["points"], "1080");
}

TEST(PaymentAmounts, AreReadToTheHundredthAndNoFurther) {
    EXPECT_EQ(sandbox::centsOfText("150.000000"), 15000);
    EXPECT_EQ(sandbox::centsOfText("0.5"), 50);
    EXPECT_EQ(sandbox::centsOfText("99"), 9900);
    EXPECT_FALSE(sandbox::centsOfText("12.345"));
    EXPECT_FALSE(sandbox::centsOfText("-1"));
    EXPECT_FALSE(sandbox::centsOfText("1,00"));
    EXPECT_EQ(sandbox::centsText(7), "0.07");
}

}  // namespace sandboxtest
