/*
 * Sends membership requests through the test environment's server and checks both what goes out
 * and what comes back: card activation, card purchase, member upgrade, document types, the
 * employee list and a random invitation code. A typical test fills a request, passes it to
 * sendAndWait, then reads either the typed response or the refusal text in error->domain.
 * Activation and purchase are ordered flows: a phone code must be sent and confirmed before the
 * final step is accepted. Paid flows pass their response on to CashierHandOver, whose result holds
 * either an order for the cashier or a message.
 */
#include <vector>

#include "HttpKit/Login/KXGetRandomInviteCodeRequest.h"
#include "HttpKit/Login/KXLoginRequest.h"
#include "HttpKit/Member/KXBuyCardFirstRequest.h"
#include "HttpKit/Member/KXCardActiveFourFiveRequest.h"
#include "HttpKit/Member/KXCardActiveOneRequest.h"
#include "HttpKit/Member/KXCardActiveThreeRequest.h"
#include "HttpKit/Member/KXCardActiveTwoRequest.h"
#include "HttpKit/Member/KXCardType.h"
#include "HttpKit/Member/KXCardTypeRequest.h"
#include "HttpKit/Member/KXGetMyEmployeesListRequest.h"
#include "HttpKit/Member/KXOnlineBuycardReq.h"
#include "HttpKit/Member/KXSendCheckRequest.h"
#include "HttpKit/Member/KXUserUpgradeRequest.h"
#include "account/CashierHandOver.h"
#include "account/SessionStart.h"
#include "core/Constants.h"
#include "core/KXUserInfo.h"
#include "platform/foundation/UserDefaults.h"
#include "support/AppTestEnv.h"

class Membership : public AppTestEnv {
protected:
    // Gives a six-digit code that is sure to differ from the real one: "000000" yields "111111",
    // and anything else yields "000000". A fixed wrong code could by chance equal the one the
    // server sent.
    std::string otherCode(const std::string& code) { return code == "000000" ? "111111" : "000000"; }
};

TEST_F(Membership, CardActivationRunsThroughItsStepsAndSignsTheNewMemberIn) {
    const std::string card = "880012345602";
    auto one = KXCardActiveOneRequest::create();
    one->memberCardNumber = card;
    one->memberCardPassword = "not-the-pass";
    EXPECT_EQ(sendAndWait(one)->error->domain, "卡号或密码错误");
    one = KXCardActiveOneRequest::create();
    one->memberCardNumber = card;
    one->memberCardPassword = "card234567";
    // The later steps take the card number, password and policy type from this info, so it must be
    // present before they are built.
    auto info = sendAndWait(one)->result.as<KXCardActiveOneResponse>()->info;
    ASSERT_TRUE(info);
    EXPECT_EQ(info->memberCardNumber, card);
    EXPECT_EQ(info->policyType, "1");
    EXPECT_EQ(info->insuranceTypeName, "人寿出行险");

    // Confirming a code before one was sent is refused by the server.
    auto three = KXCardActiveThreeRequest::create();
    three->memberCardNumber = info->memberCardNumber;
    // No code exists yet, so its value is irrelevant: the refusal asks for a code to be fetched
    // first, which is a different message from the one for a wrong code below.
    three->checkCode = "123456";
    EXPECT_EQ(sendAndWait(three)->error->domain, "请先获取验证码");

    auto two = KXCardActiveTwoRequest::create();
    two->memberCardNumber = info->memberCardNumber;
    two->mobilePhone = "13633334444";
    auto codeSent = sendAndWait(two)->result.as<KXCardActiveTwoResponse>();
    ASSERT_TRUE(codeSent);
    EXPECT_EQ(codeSent->status, 200);
    EXPECT_FALSE(codeSent->checkCode);  // the code reaches the phone only
    // The response holds no code, so it has to be read from the text message the server recorded
    // for this number.
    std::string code = smsCode("13633334444");

    three = KXCardActiveThreeRequest::create();
    three->memberCardNumber = info->memberCardNumber;
    // The wrong code goes first on purpose: the right one is still accepted afterwards, so a
    // failed attempt does not use up the code.
    three->checkCode = otherCode(code);
    EXPECT_EQ(sendAndWait(three)->error->domain, "验证码不正确");
    three = KXCardActiveThreeRequest::create();
    three->memberCardNumber = info->memberCardNumber;
    three->checkCode = code;
    EXPECT_FALSE(sendAndWait(three)->error);

    auto four = KXCardActiveFourFiveRequest::create();
    four->memberCardNumber = info->memberCardNumber;
    four->realName = "孙丽";
    // 1 goes out as gender "M"; the next test covers 0, which becomes "F".
    four->setSex(1);
    four->certificateCode = "01";
    four->certificateNumber = "11010519491231002X";
    four->birthday = "1949-12-31";
    // The card's initial password is submitted as the member's password, which is why the login
    // further down succeeds with "card234567".
    four->password = info->memberCardPassword;
    four->isBuyPolicy = "1";
    four->policyType = info->policyType;
    auto done = sendAndWait(four)->result.as<KXCardActiveFourFiveResponse>();
    ASSERT_TRUE(done && done->userinfo);
    EXPECT_EQ(sent("/user/activateUserStepFourAndFive.action", "gender"), "M");
    // The test never sets activeType; the request supplies the 0 itself.
    EXPECT_EQ(sent("/user/activateUserStepFourAndFive.action", "activeType"), "0");
    EXPECT_EQ(done->userinfo->mobilePhone, "13633334444");
    EXPECT_EQ(done->userinfo->userLevel, 1);
    EXPECT_EQ(sandbox::cardOfStock(*server, card)["status"], "1");

    // Must be stored before start() runs: the old number 13800138000 differs from the new member's
    // 13633334444, and start() then reports that the cache needs clearing.
    fnd::UserDefaults::standard().setString(kPhoneNumber, "13800138000");
    auto out = SessionStart::start(done->userinfo, true, std::string(SessionStart::kActivationGiftAmount));
    EXPECT_EQ(out.exit, SessionStart::Exit::GiftPage);
    EXPECT_EQ(out.cashCard, "2000");
    EXPECT_TRUE(out.needClearCache);

    // The card's password is now the member's; the card cannot be activated again.
    auto login = KXLoginRequest::create();
    // The card number serves as login name here, not the phone number.
    login->loginName = card;
    login->password = "card234567";
    EXPECT_EQ(sendAndWait(login)->result.response->status, 200);
    one = KXCardActiveOneRequest::create();
    one->memberCardNumber = card;
    one->memberCardPassword = "card234567";
    // Number and password are both right this time, so the refusal comes from the card's state and
    // not from its credentials.
    EXPECT_EQ(sendAndWait(one)->error->domain, "该卡已激活");
}

TEST_F(Membership, ActivationRequestsSendTheirFieldsAsTheFormsGiveThem) {
    // Declining the insurance on an untouched form.
    auto four = KXCardActiveFourFiveRequest::create();
    four->memberCardNumber = "880012345601";
    four->setSex(0);
    four->certificateCode = "01";
    four->password = "card123456";
    // Reads the dictionary the request builds before anything is sent. Fields left unset must be
    // missing from it altogether, not present with empty values.
    fnd::Value env = *four->getJsonDictionary();
    for (const char* key : {"realName", "birthday", "certificateNumber", "isBuyPolicy", "policyType"})
        EXPECT_FALSE(env.contains(key)) << key;
    EXPECT_EQ(env["gender"], "F");
    // Still a number at this point; the activation test reads the same field back from the sent
    // request as the text "0".
    EXPECT_EQ(env["activeType"], 0);
    // Skipping the phone steps is refused, whatever the client sends.
    auto out = sendAndWait(four);
    EXPECT_EQ(out->error->domain, "请先验证手机号码");

    // Either field alone sends neither.
    auto one = KXCardActiveOneRequest::create();
    // With the password missing, even the card number that was set is left out of the dictionary.
    one->memberCardNumber = "880012345601";
    fnd::Value e1 = *one->getJsonDictionary();
    EXPECT_FALSE(e1.contains("memberCardNumber"));
    EXPECT_FALSE(e1.contains("memberCardPassword"));
}

TEST_F(Membership, CardPurchaseHandsTheOrderToTheCashier) {
    const std::string phone = "13644445555";
    auto sms = KXSendCheckRequest::create();
    sms->phone_mob = phone;
    EXPECT_EQ(sendAndWait(sms)->result.as<KXSendCheckResponse>()->status, 200);
    std::string code = smsCode(phone);

    // The order needs a phone whose code was checked.
    auto order = KXOnlineBuycardReq::create();
    order->cardPrice = kCardPurchasePrice;
    order->productSkuCode = kCardPurchaseSku;
    order->hasPolicy = "1";
    order->policyType = "PA001";
    order->phone = phone;
    order->invitationCode = "VT2026";
    order->idCardType = "02";
    order->idCardNum = "E12345678";
    order->name = "周杰";
    order->birthday = "1990-01-18";
    order->setSexValue(1);
    // The code has been sent but not confirmed, and that is not enough for an order. The form is
    // complete, so the unverified phone is what stops it.
    EXPECT_EQ(sendAndWait(order)->error->domain, "请先验证手机号码");

    auto check = KXBuyCardFirstRequest::create();
    check->phone = phone;
    check->phone_code = otherCode(code);
    check->invitationCode = "VT2026";
    EXPECT_EQ(sendAndWait(check)->error->domain, "验证码不正确");
    // Just the code changes; phone and invitation code stay as set on the same request object.
    check->phone_code = code;
    EXPECT_FALSE(sendAndWait(check)->error);

    // The refused order object is used again. cancel() leaves its filled fields in place, so the
    // second send needs no refilling and still carries sex "M".
    order->cancel();
    auto reply = sendAndWait(order)->result.as<KXOnlineBuyCardResp>();
    ASSERT_TRUE(reply);
    EXPECT_EQ(sent("/order/buy_card_online.action", "sex"), "M");
    // The total is text with six decimals. The hand-over turns "100.000000" into 10000 cents and
    // writes "100.00" into the payment order.
    EXPECT_EQ(reply->pay_total, "100.000000");
    auto result = CashierHandOver::cardPurchase(*reply);
    ASSERT_TRUE(result.handOver);
    const auto& h = *result.handOver;
    // Card purchases are handed over as type 5, upgrades as type 6.
    EXPECT_EQ(h.type, 5);
    EXPECT_EQ(h.orderCode, reply->order_no);
    EXPECT_EQ(h.orderID, reply->order_id);
    EXPECT_EQ(h.amountMoney.cents(), 10000);
    // One order number fills three places: the trade number, the default product name and the end
    // of the description.
    EXPECT_EQ(h.alipayOrder->tradeNO, *reply->order_no);
    EXPECT_EQ(h.alipayOrder->productName, *reply->order_no);
    EXPECT_EQ(h.alipayOrder->productDescription, "【锦葵坊】在线购卡: " + *reply->order_no);
    EXPECT_EQ(h.alipayOrder->amount, "100.00");
    EXPECT_EQ(h.alipayOrder->partner, setting("alipayPartner"));
    EXPECT_EQ(h.alipayOrder->seller, setting("alipaySeller"));
    // The single-page form titles the order with its name.
    EXPECT_EQ(CashierHandOver::cardPurchase(*reply, true).handOver->alipayOrder->productName, "锦葵坊会员卡");
    // A purchase never signs anyone in.
    EXPECT_FALSE(fnd::UserDefaults::standard().boolean(kIsLogin));
}

TEST_F(Membership, OrderAmountsAreReadInDoublePrecisionAndNonNumbersStopTheHandOver) {
    struct Case {
        fnd::Value amount;
        // An empty payTotal means the amount could not be read. orderAmount is compared just for
        // the rows that hand over, so it is empty in the others.
        std::optional<std::string> payTotal, orderAmount;
        bool handsOver;
    };
    // 12345678.91 needs ten significant digits. Single precision has steps of 1 at that size and
    // would give 12345679, so this row fails if a float slips in. "12abc" must be rejected whole,
    // not read as 12 from its leading digits.
    std::vector<Case> cases = {
        {"199.9", "199.900000", "199.90", true},
        {"100", "100.000000", "100.00", true},
        {"12345678.91", "12345678.910000", "12345678.91", true},
        {"abc", std::nullopt, std::nullopt, false},
        {"12abc", std::nullopt, std::nullopt, false},
        {"", std::nullopt, std::nullopt, false},
    };
    for (auto& c : cases) {
        // One reply feeds both response types: orderActualAmount becomes pay_total in the first
        // and orderAmount in the second, and both must parse it alike.
        fnd::Value reply = {{"status", "200"},
                            {"data", {{"orderId", "7"}, {"orderCode", "BC1"}, {"orderActualAmount", c.amount}}}};
        auto card = RWBaseResponse::withJsonDictionary<KXOnlineBuyCardResp>(reply);
        auto upgrade = RWBaseResponse::withJsonDictionary<KXUserUpgradeResponse>(reply);
        EXPECT_EQ(card->pay_total, c.payTotal) << c.amount;
        EXPECT_EQ(upgrade->orderAmount, c.payTotal) << c.amount;
        for (auto result : {CashierHandOver::cardPurchase(*card), CashierHandOver::memberUpgrade(*upgrade)}) {
            EXPECT_EQ(result.handOver.has_value(), c.handsOver) << c.amount;
            if (result.handOver) {
                EXPECT_EQ(result.handOver->alipayOrder->amount, c.orderAmount) << c.amount;
            } else {
                // When the amount is unreadable there is no order at all, and the caller gets a
                // message to show instead.
                EXPECT_EQ(result.message, CashierHandOver::kAmountInvalidMessage) << c.amount;
            }
        }
    }
}

TEST_F(Membership, UpgradeOfAnExperienceMemberGoesToTheCashier) {
    signIn("100862");
    auto insured = KXUserUpgradeRequest::create();
    insured->orderType = "4";
    insured->isBuypolicy = "1";
    insured->policyType = "RS002";
    insured->realName = "李娜";
    insured->certificateCode = "01";
    insured->certificateNumber = "440305199208204020";
    insured->birthday = "1992-08-20";
    insured->mobilephone = "13912345678";
    // Unlike activation and purchase, which send "M" or "F", the upgrade sends the number itself.
    insured->sex = 0;
    auto reply = sendAndWait(insured)->result.as<KXUserUpgradeResponse>();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(sent("/order/memberUpgrade.action", "sex"), "0");  // 女, as a number
    // Not set by the test; the request adds it.
    EXPECT_EQ(sent("/order/memberUpgrade.action", "businessType"), "01");
    auto result = CashierHandOver::memberUpgrade(*reply);
    ASSERT_TRUE(result.handOver);
    EXPECT_EQ(result.handOver->type, 6);
    EXPECT_EQ(result.handOver->alipayOrder->amount, "100.00");
    EXPECT_EQ(result.handOver->alipayOrder->tradeNO, *reply->orderNumber);
    EXPECT_EQ(result.handOver->alipayOrder->productName, *reply->orderNumber);

    // Without insurance only the order type, the member and the choice go out.
    auto plain = KXUserUpgradeRequest::create();
    plain->orderType = "4";
    plain->isBuypolicy = "0";
    // Name and sex are filled although insurance is declined, to prove that they are dropped and
    // not sent along.
    plain->realName = "ignored";
    plain->sex = 1;
    EXPECT_EQ(sendAndWait(plain)->result.response->status, 200);
    auto rec = server->lastRequest("/order/memberUpgrade.action");
    // The request was given no member id, so this one comes from the signed-in account.
    EXPECT_EQ(rec->field("userId"), "100862");
    EXPECT_EQ(rec->field("isBuyPolicy"), "0");
    for (const char* key : {"sex", "realName", "policyType", "birthday", "mobilephone"})
        EXPECT_FALSE(rec->hasField(key)) << key;

    // A paid member has nothing to upgrade.
    signIn("100861");
    auto paid = KXUserUpgradeRequest::create();
    paid->orderType = "4";
    paid->isBuypolicy = "0";
    EXPECT_EQ(sendAndWait(paid)->error->domain, "您已经是正式会员");
}

TEST_F(Membership, DocumentTypesByFamilyOfForms) {
    struct Case {
        std::optional<std::string> applicationType;
        std::string sent;
        size_t types;
    };
    // Left unset, applicationType goes out as "01". The other two are crossed: list type 2 is sent
    // as "1" and list type 1 as "2". The last number is how many document types the server lists
    // for that family.
    for (auto c : {Case{std::nullopt, "01", 4}, Case{KXCardTypeRequest::applicationTypeForListType(2), "1", 4},
                   Case{KXCardTypeRequest::applicationTypeForListType(1), "2", 5}}) {
        auto req = KXCardTypeRequest::create();
        if (c.applicationType) req->applicationType = c.applicationType;
        auto reply = sendAndWait(req)->result.as<KXCardTypeResponse>();
        EXPECT_EQ(sent("/user/queryCertifacate.action", "applicationType"), c.sent);
        ASSERT_TRUE(reply && reply->cardList) << c.sent;
        EXPECT_EQ(reply->cardList->size(), c.types) << c.sent;
        EXPECT_TRUE(reply->cardList->front().isResidentIdCard());
        EXPECT_EQ(reply->cardList->front().certifacateName, "身份证");
    }
    EXPECT_FALSE(KXCardType::fromDictionary({{"certifacateCode", "02"}}).isResidentIdCard());
    // Built locally, without asking the server.
    EXPECT_TRUE(KXCardType::residentIdCard().isResidentIdCard());
}

TEST_F(Membership, EnterpriseEmployeesComePageByPage) {
    signIn("200501");
    std::vector<size_t> sizes;
    std::vector<std::string> names;
    // Three employees at two per page give 2, 1 and 0 rows, so the third request deliberately runs
    // past the end.
    for (int64_t page : {1, 2, 3}) {
        auto req = KXGetMyEmployeesListRequest::create();
        req->page = page;
        req->pageSize = 2;
        req->user_id = "200501";
        auto reply = sendAndWait(req)->result.as<KXGetMyEmployeesListResponse>();
        ASSERT_TRUE(reply);
        // A reply without a list counts as zero rows, so the page past the end may come back
        // either way.
        sizes.push_back(reply->employees ? reply->employees->size() : 0);
        if (reply->employees)
            for (auto& e : *reply->employees) names.push_back(e.real_name);
    }
    EXPECT_EQ(sizes, (std::vector<size_t>{2, 1, 0}));
    // The third employee has an empty name and must still be listed; dropping the row would also
    // break the sizes above.
    EXPECT_EQ(names, (std::vector<std::string>{"陈静", "刘洋", ""}));
    EXPECT_EQ(sent("/mall/v2/api/users/my_employee_list", "pageSize"), "2");

    signIn("100861");
    auto other = KXGetMyEmployeesListRequest::create();
    EXPECT_EQ(sendAndWait(other)->error->domain, "您不是企业账户");
}

TEST_F(Membership, RandomInvitationCodeComesThroughTheProxy) {
    auto reply = sendAndWait(KXGetRandomInviteCodeRequest::create())->result.as<KXGetRandomInviteCodeResponse>();
    ASSERT_TRUE(reply);
    // The code is random, so the test can check that one arrived but not its value.
    EXPECT_TRUE(fnd::hasLength(reply->invteCode));
}
