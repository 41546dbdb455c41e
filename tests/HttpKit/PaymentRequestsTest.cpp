/*
 * Checks the money type and the requests around paying: the order string and its signature, the
 * pay-way query, the payment confirmation, and the cash and coupon balances. The plain tests call
 * the value code directly, while the fixture tests send requests to a test server whose answers
 * are partly scripted with sandbox::Scripted. Those tests then look both at the parsed reply and
 * at the data the server received. The signature test also needs two files from the source tree,
 * the development settings and the public key.
 */
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <fstream>
#include <sstream>

#include "HttpKit/Payment/KXAlipayOrder.h"
#include "HttpKit/Payment/KXGetPayNORequest.h"
#include "HttpKit/Payment/KXGetPaymentTypeRequest.h"
#include "HttpKit/User/KXUserCashAccountInfoRequest.h"
#include "HttpKit/User/KXUserVirtualAccountInfoRequest.h"
#include "core/Constants.h"
#include "core/Money.h"
#include "sandbox/lib/Signing.h"
#include "sandbox/lib/WireFormat.h"
#include "support/AppTestEnv.h"

namespace {

// Fills the six fields that come first in the order string and leaves the rest unset. Each call
// returns a fresh order, so a test may change it freely.
std::shared_ptr<KXAlipayOrder> sixFieldOrder() {
    auto o = KXAlipayOrder::create();
    o->partner = "2088060896256182";
    o->seller = "pay@vantoria.invalid";
    o->tradeNO = "BC202612130001";
    o->productName = "BC202612130001";
    o->productDescription = "【锦葵坊】在线购卡: BC202612130001";
    o->amount = "100.00";
    return o;
}

// A file that cannot be opened gives an empty string here rather than a failure, so a wrong path
// shows up later, at the signature check.
std::string merchantPublicKey() {
    std::ifstream in(testsupport::sourceDir() / "sandbox" / "data" / "merchant-public.pem");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(Money, ReadsAndWritesAmountsExactly) {
    struct Case {
        const char* text;
        std::optional<int64_t> cents;
    };
    // An empty {} means the text must be refused. Digits past the cent are rounded: "0.005"
    // becomes 1 cent and "0.004" becomes 0. Surrounding blanks, a bare ".5" and a trailing "5."
    // are accepted, giving 1250, 50 and 500 cents for the rows here, while an exponent or a second
    // point is not.
    const Case cases[] = {{"100", 10000}, {"99.9", 9990}, {"0.01", 1},       {" 12.50 ", 1250},   {"-3.2", -320},
                          {"0.005", 1},   {"0.004", 0},   {"199.90", 19990}, {"12.500000", 1250}, {"abc", {}},
                          {"", {}},       {"1.2.3", {}},  {"1e3", {}},       {".5", 50},          {"5.", 500}};
    for (const auto& c : cases) {
        auto m = Money::parse(c.text);
        // Stops the test at the first row where one side has a value and the other has not, so the
        // two dereferences below are reached with both present.
        ASSERT_EQ(m.has_value(), c.cents.has_value()) << c.text;
        if (m) EXPECT_EQ(m->cents(), *c.cents) << c.text;
    }
    EXPECT_EQ(Money::fromYuan(199.9).cents(), 19990);
    // In binary floating point 0.1 + 0.2 is slightly more than 0.3, so the conversion has to
    // settle on the nearest cent, 30.
    EXPECT_EQ(Money::fromYuan(0.1 + 0.2).cents(), 30);
    EXPECT_EQ(Money::fromCents(1250).text(), "12.50");
    EXPECT_EQ(Money::fromCents(1250).sixDecimals(), "12.500000");
    // The yuan part of -5 cents is zero, which has no sign of its own, so the minus must be
    // written separately to get "-0.05".
    EXPECT_EQ(Money::fromCents(-5).text(), "-0.05");
    // Whole units drop the cents instead of rounding: 35.80 gives 35, not 36.
    EXPECT_EQ(Money::fromCents(3580).wholeUnits(), 35);
    // Ten thousand additions of a cent stay a hundred yuan.
    Money sum;
    for (int i = 0; i < 10000; ++i) sum = sum + *Money::parse("0.01");
    EXPECT_EQ(sum.text(), "100.00");
}

TEST(AlipayOrder, TheOrderStringHasItsFixedPairsAndOrder) {
    auto o = sixFieldOrder();
    // Unset fields leave no pair behind, so with six fields the string stops after total_fee. The
    // sequence is part of the contract, since the signature is made over this exact text.
    EXPECT_EQ(o->description(),
              "partner=\"2088060896256182\"&seller_id=\"pay@vantoria.invalid\"&out_trade_no=\"BC202612130001\""
              "&subject=\"BC202612130001\"&body=\"【锦葵坊】在线购卡: BC202612130001\"&total_fee=\"100.00\"");
    o->notifyURL = "http://127.0.0.1/pay/walletNotify.action";
    o->service = "mobile.securitypay.pay";
    o->paymentType = "1";
    o->inputCharset = "utf-8";
    o->itBPay = "30m";
    o->showUrl = "m.wallet.invalid";
    std::string s = o->description();
    EXPECT_NE(s.find("&total_fee=\"100.00\"&notify_url=\"http://127.0.0.1/pay/walletNotify.action\"&service="),
              std::string::npos);
    EXPECT_TRUE(
        s.ends_with("&service=\"mobile.securitypay.pay\"&payment_type=\"1\"&_input_charset=\"utf-8\""
                    "&it_b_pay=\"30m\"&show_url=\"m.wallet.invalid\""));
    // With nothing set there must not even be a stray separator.
    EXPECT_EQ(KXAlipayOrder::create()->description(), "");
    auto extra = KXAlipayOrder::create();
    extra->partner = "1";
    // Extra parameters follow the named fields and are quoted in the same way.
    extra->extraParams = {{{"rn_check", "T"}}};
    EXPECT_EQ(extra->description(), "partner=\"1\"&rn_check=\"T\"");
}

TEST(AlipayOrder, NoValueCanAddOrChangeAPair) {
    auto o = sixFieldOrder();
    // Written as it stands, this title would close its own quotes and start a second total_fee of
    // 0.01. The expected string has each inner quote as %22 and each & as %26, so everything stays
    // inside the one subject value.
    o->productName = "礼盒\"&total_fee=\"0.01";
    o->productDescription = "A&B 100% \"正品\"\n";
    std::string s = o->description();
    EXPECT_NE(s.find("&subject=\"礼盒%22%26total_fee=%220.01\"&"), std::string::npos) << s;
    // The percent sign itself becomes %25, without which decoding could not tell a typed "%22"
    // from an encoded quote. The line break becomes %0A, while spaces and Chinese characters stay
    // as they are.
    EXPECT_NE(s.find("&body=\"A%26B 100%25 %22正品%22%0A\"&"), std::string::npos) << s;
    // Split as the wallet service does, there is one total fee and the title comes back whole.
    int fees = 0;
    // The search text includes the leading & and the opening quote, so the encoded copy inside the
    // subject does not match. Stepping pos by one after a hit keeps find from returning the same
    // place again.
    for (size_t pos = 0; (pos = s.find("&total_fee=\"", pos)) != std::string::npos; ++pos) ++fees;
    EXPECT_EQ(fees, 1);
    // The 9 is the length of subject=" including its quote. The next quote must be the end of the
    // value, because quotes inside it are encoded.
    size_t at = s.find("subject=\"") + 9;
    EXPECT_EQ(sandbox::percentDecode(s.substr(at, s.find('"', at) - at), false), "礼盒\"&total_fee=\"0.01");
}

TEST(AlipayOrder, TheSignedStringCarriesAnRsaSha1SignatureOverTheExactString) {
    // The signing key comes from the development settings and has to be the partner of
    // merchant-public.pem; replacing one without the other makes the verification below fail.
    auto settings =
        nlohmann::ordered_json::parse(std::ifstream(testsupport::sourceDir() / "config" / "development.json"));
    std::string key = settings.value("alipayPrivateKey", "");
    std::string order = sixFieldOrder()->description();
    auto signedString = KXAlipayOrder::signedOrderString(order, key);
    ASSERT_TRUE(signedString);
    ASSERT_TRUE(signedString->starts_with(order + "&sign=\""));
    ASSERT_TRUE(signedString->ends_with("\"&sign_type=\"RSA\""));
    // Skips the order and the seven characters of &sign=" so that the text starts at the
    // signature; the next line cuts it at the closing quote.
    std::string sign = signedString->substr(order.size() + 7);
    sign = sign.substr(0, sign.find('"'));
    // Base64 can contain +, / and =, which must be percent-encoded inside the order string.
    EXPECT_EQ(sign.find_first_of("+/="), std::string::npos) << sign;
    std::string raw;
    // Undoes the two encodings in reverse order, percent first and then Base64, to get back the
    // raw signature bytes.
    ASSERT_TRUE(sandbox::base64Decode(sandbox::percentDecode(sign, false), raw));
    std::string pem = merchantPublicKey();
    EXPECT_TRUE(sandbox::rsaSha1Verify(order, raw, pem));
    // One added space is enough to break the signature, so the order must not be altered in any
    // way between signing and sending.
    EXPECT_FALSE(sandbox::rsaSha1Verify(order + " ", raw, pem));
    // A key that cannot sign gives no string.
    EXPECT_FALSE(KXAlipayOrder::signedOrderString(order, "bm90IGEga2V5"));
    EXPECT_FALSE(KXAlipayOrder::signedOrderString(order, ""));
}

class PaymentRequests : public AppTestEnv {};

TEST_F(PaymentRequests, BusinessTypesFollowTheirTwoTables) {
    // The index is the type, from 0 to 10. The tables agree except for types 5, 6 and 7, which are
    // "02" in the query but "01" in the confirmation, so the two mappings cannot be merged. Types
    // 0 and 10, at the edges, give an empty text.
    const char* query[] = {"", "01", "02", "04", "03", "02", "02", "02", "08", "22", ""};
    const char* confirm[] = {"", "01", "02", "04", "03", "01", "01", "01", "08", "22", ""};
    for (int type = 0; type <= 10; ++type) {
        EXPECT_EQ(KXGetPaymentTypeRequest::businessTypeFor(type), query[type]) << type;
        EXPECT_EQ(KXGetPayNORequest::businessTypeFor(type), confirm[type]) << type;
    }
}

TEST_F(PaymentRequests, PayWaysTakeOnlyTextChannelCodes) {
    // Four entries, of which one is usable: a text code, a code that is an object, an entry with
    // no code, and a bare text instead of an object. The bad ones are skipped without losing the
    // good one.
    server->script("/pay/queryThirdpartyPayType.action",
                   sandbox::Scripted::withJson({{"status", "200"},
                                                {"data",
                                                 {{{"channelCode", "ZFB_APP"}},
                                                  {{"channelCode", {{"code", "WX"}}}},
                                                  {{"channelName", "银联"}},
                                                  "ZGYL_APP"}}}));
    auto r = KXGetPaymentTypeRequest::create();
    r->businessType = "01";
    auto out = sendAndWait(r);
    auto reply = out->result.as<KXGetPaymentTypeResponse>();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->payTypes, std::vector<std::string>{"ZFB_APP"});
    // A "data" that is a text rather than a list must still give a reply, with no pay ways in it.
    server->script("/pay/queryThirdpartyPayType.action",
                   sandbox::Scripted::withJson({{"status", "200"}, {"data", "x"}}));
    out = sendAndWait(KXGetPaymentTypeRequest::create());
    EXPECT_TRUE(out->result.as<KXGetPaymentTypeResponse>()->payTypes.empty());
}

TEST_F(PaymentRequests, TheConfirmationSendsExactAmountsAndReadsTheServicesData) {
    // The reply mixes texts and numbers on purpose: prepayNo arrives as a number and must come out
    // as the text "201612130001", while timestamp stays numeric in wxPayInfo.
    server->script("/pay/payConfirm.action", sandbox::Scripted::withJson({{"status", "200"},
                                                                          {"data",
                                                                           {{"tradeItemCode", "PT0001"},
                                                                            {"prepayNo", 201612130001},
                                                                            {"cashAmount", "70.00"},
                                                                            {"notifyUrl", "http://127.0.0.1/n"},
                                                                            {"partnerId", "1900000109"},
                                                                            {"prepayId", "wx201612"},
                                                                            {"nonceString", "abc"},
                                                                            {"packageValue", "Sign=WXPay"},
                                                                            {"timestamp", 1765612800},
                                                                            {"sign", "ABC"}}}}));
    auto r = KXGetPayNORequest::create();
    r->orderId = "900001";
    // An empty order code is left out of the data altogether, as is the member's id when nobody is
    // signed in. An amount that was not set, walletAmount, is still sent, as "0.000000".
    r->orderCode = "";
    r->channelCode = "ZFB_APP";
    r->orderAmount = *Money::parse("12.5");
    r->businessType = "01";
    auto out = sendAndWait(r);
    auto data = server->lastRequest("/pay/payConfirm.action")->data;
    EXPECT_EQ(data.value("walletAmount", ""), "0.000000");
    EXPECT_EQ(data.value("orderAmount", ""), "12.500000");
    EXPECT_EQ(data.value("orderId", ""), "900001");
    EXPECT_FALSE(data.contains("orderCode"));
    EXPECT_FALSE(data.contains("userId"));
    auto reply = out->result.as<KXGetPayNOResponse>();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->tradeItemCode, std::optional<std::string>("PT0001"));
    EXPECT_EQ(reply->ylPrepayNo, std::optional<std::string>("201612130001"));
    EXPECT_EQ(reply->cashAmount, std::optional<std::string>("70.00"));
    EXPECT_EQ(reply->wxPayInfo->timeStamp, 1765612800u);
    EXPECT_EQ(reply->wxPayInfo->prepayId, "wx201612");
    // Data with none of the expected keys still produces a wxPayInfo, with a zero time stamp,
    // while tradeItemCode stays unset.
    server->script("/pay/payConfirm.action", sandbox::Scripted::withJson({{"status", "200"}, {"data", {{"x", 1}}}}));
    out = sendAndWait(KXGetPayNORequest::create());
    reply = out->result.as<KXGetPayNOResponse>();
    ASSERT_TRUE(reply && reply->wxPayInfo);
    EXPECT_EQ(reply->wxPayInfo->timeStamp, 0u);
    EXPECT_FALSE(reply->tradeItemCode);
}

TEST_F(PaymentRequests, BalancesTakeTheFirstRecordOfTheirList) {
    // The trailing 1 makes this answer good for a single request, so the later requests in this
    // test get the sandbox's own balances. The two records differ in balance, which shows that the
    // first one is taken.
    server->script("/user/queryUserCashAccountInfo.action",
                   sandbox::Scripted::withJson({{"status", "200"},
                                                {"data",
                                                 {{"balanceList",
                                                   {{{"currencyTypeCode", "01"}, {"balance", "326.50"}},
                                                    {{"currencyTypeCode", "02"}, {"balance", "9.00"}}}}}}}),
                   1);
    auto cash = sendAndWait(KXUserCashAccountInfoRequest::create());
    auto info = cash->result.as<KXUserCashAccountInfoResponse>()->cashAccountInfo;
    ASSERT_TRUE(info);
    EXPECT_EQ(info->balance, std::optional<std::string>("326.50"));
    EXPECT_EQ(info->balanceAmount().cents(), 32650);
    // Without a member: no "userId"; the sandbox has no balance for nobody.
    auto data = server->lastRequest("/user/queryUserCashAccountInfo.action")->data;
    // Compares the whole object, so any extra key would fail. Without a setting the currency code
    // sent is "01".
    EXPECT_EQ(data, (nlohmann::ordered_json{{"currencyTypeCode", "01"}}));
    EXPECT_FALSE(sendAndWait(KXUserCashAccountInfoRequest::create())
                     ->result.as<KXUserCashAccountInfoResponse>()
                     ->cashAccountInfo);

    signIn("100861");
    auto other = KXUserCashAccountInfoRequest::create();
    // With currencyType 1 no currency code is sent, and since a member is now stored the data
    // holds the userId alone.
    other->currencyType = 1;
    auto balance = sendAndWait(other)->result.as<KXUserCashAccountInfoResponse>()->cashAccountInfo;
    EXPECT_EQ(server->lastRequest("/user/queryUserCashAccountInfo.action")->data,
              (nlohmann::ordered_json{{"userId", "100861"}}));
    ASSERT_TRUE(balance);
    EXPECT_EQ(balance->balance, std::optional<std::string>("326.50"));

    auto coupons = sendAndWait(KXUserVirtualAccountInfoRequest::create());
    auto account = coupons->result.as<KXUserVirtualAccountResponse>()->accountInfo;
    ASSERT_TRUE(account);
    EXPECT_EQ(account->accountTypeName, std::optional<std::string>("现金券"));
    EXPECT_EQ(account->balance, std::optional<std::string>("1250"));
    EXPECT_EQ(server->lastRequest("/user/queryUserVirtualAccountInfo.action")->data.value("accountType", ""), "100");
    // Account type 1 is sent as "200" and type 5 as an empty text or not at all, since value falls
    // back to "" for a missing key. An untouched request sent "100" just above.
    for (auto [type, sent] : {std::pair{1, "200"}, std::pair{5, ""}}) {
        auto r = KXUserVirtualAccountInfoRequest::create();
        r->accountType = type;
        auto empty = sendAndWait(r)->result.as<KXUserVirtualAccountResponse>();
        EXPECT_EQ(server->lastRequest("/user/queryUserVirtualAccountInfo.action")->data.value("accountType", ""), sent);
        if (type == 1) EXPECT_FALSE(empty->accountInfo);
    }
    // An empty list must leave accountInfo unset instead of reading a first record that is not
    // there.
    server->script(
        "/user/queryUserVirtualAccountInfo.action",
        sandbox::Scripted::withJson({{"status", "200"}, {"data", {{"balanceList", nlohmann::ordered_json::array()}}}}));
    EXPECT_FALSE(
        sendAndWait(KXUserVirtualAccountInfoRequest::create())->result.as<KXUserVirtualAccountResponse>()->accountInfo);
}
