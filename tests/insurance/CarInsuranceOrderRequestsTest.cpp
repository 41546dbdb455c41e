/*
 * Checks the car insurance requests and replies field by field, then two pieces of screen logic:
 * the confirm table's section map and the address filter of the insurer's page. Request bodies are
 * often compared as dumped JSON, so a key left out, a number sent as text or a changed key order
 * fails the test. Replies are either fed straight to a response object or come from the sandbox
 * server, which can be scripted to send odd shapes. Several tests change the signed-in member or
 * reuse a path, so a check on a sent field has to follow its own send.
 */
#include <memory>
#include <string>

#include "CarInsuranceTestEnv.h"
#include "HttpKit/Insurance/KXCIAddOrderRequest.h"
#include "HttpKit/Insurance/KXCICheckCodeRequest.h"
#include "HttpKit/Insurance/KXCIGetDeclarationRequest.h"
#include "HttpKit/Insurance/KXCIGetOrderListReq.h"
#include "HttpKit/Insurance/KXCIGetPaymentURLRequest.h"
#include "HttpKit/Insurance/KXCIOrderSummary.h"
#include "HttpKit/Insurance/KXCISendCheckRequest.h"
#include "HttpKit/Insurance/KXContinueInsuranceRequest.h"
#include "insurance/KXCIConfirmTableDatasource.h"
#include "insurance/KXCIPaymentViewController.h"

namespace {

// A reply as the request layer reads it: every scalar a text.
fnd::Value orderJson(const std::string& text) { return *fnd::json::parseNumbersAsText(text); }

// An empty argument leaves the field unset instead of storing an empty text, which lets a row go
// without a title, a value or a server value.
std::shared_ptr<KXCICarInfoFillType> item(const char* name, const char* title, const char* value,
                                          const char* serverValue) {
    auto f = KXCICarInfoFillType::create();
    f->name = name;
    if (*title) f->inputShowName = title;
    if (*value) f->value = value;
    if (*serverValue) f->serverValue = serverValue;
    return f;
}

// One fixed person; only the plate varies. An empty plate is how a test asks for a car without
// one.
std::shared_ptr<KXCIOwnerInfo> owner(const char* plate) {
    auto o = KXCIOwnerInfo::create();
    o->cityId = "440304";
    o->ownerName = "张伟";
    o->plateNumber = plate;
    o->ownerIdNo = "11010519491231002X";
    o->ownerMobilephone = "13800138000";
    o->email = "zhangwei@example.com";
    return o;
}

}  // namespace

class CarInsuranceOrderRequestsTest : public CarInsuranceTestEnv {
protected:
    // The order object as the submission would send it.
    fnd::Value orderOf(KXCIAddOrderRequest& r) {
        // The envelope holds the order as JSON text in its data field, so it is parsed a second
        // time to get at the single keys.
        fnd::Value* env = r.getJsonDictionary();
        return *fnd::json::parse((*env)["data"].get<std::string>());
    }
};

TEST_F(CarInsuranceOrderRequestsTest, TheOrderCarriesTheCarKeysThePremiumCodesAndTheCoverages) {
    auto r = KXCIAddOrderRequest::create();
    // Amounts are given in cents and sent as plain numbers: 518944 becomes 5189.44, and 51800
    // becomes 518 with no decimals.
    r->totalAmount = Money::fromCents(518944);
    r->points = Money::fromCents(51800);
    r->sessionid = "CI1";
    r->ownerInfo = owner("粤B12345");
    r->carInfo = KXCICarInfo::create();
    r->carInfo->vehicleId = "SVW7167B";
    // The owner's name is set on the car, yet the expected carInfo below does not contain it.
    r->carInfo->owner = "张伟";
    r->carInfo->seats = "5";
    // The list mixes coverages with policy fields. The cov_ items become entries of
    // bizInsuranceList, with value as the insured amount and serverValue as the fee. totalPremium
    // goes straight into the policy with its serverValue, and forceFlag, which has none, is not
    // sent.
    r->insureInfoList = {item("cov_200", "车辆损失险", "1", "2068.80"), item("cov_600", "", "500000", "1500.00"),
                         item("totalPremium", "保费合计", "", "5189.44"), item("forceFlag", "是否投保交强险", "0", ""),
                         item("bizBeginDate", "", "", "2026-01-01")};
    r->forceList = {item("forcePremium", "交强险", "", "950.00")};
    // Dates are taken from value, premium codes from serverValue. Here 2026-01-02 has to replace
    // the 2026-01-01 of the list above.
    r->dateList = {item("bizBeginDate", "商业险起保日期", "2026-01-02", "")};
    auto o = orderOf(*r);
    EXPECT_EQ(o["orderTotalAmount"].dump(), "5189.44");
    EXPECT_EQ(o["points"].dump(), "518");
    EXPECT_EQ(o["userId"], kMember);
    const auto& x = o["expandedRequest"];
    EXPECT_EQ(x["sessionId"], "CI1");
    // The car: the owner's plate and city, the no-plate flag, twelve keys and the city code.
    EXPECT_EQ(x["carInfo"].dump(),
              R"({"licenseNo":"粤B12345","noLicenseFlag":"0","vehicleId":"SVW7167B","seats":"5","cityCode":"440304"})");
    const auto& policy = x["insuranceInfo"];
    EXPECT_EQ(policy["totalPremium"], "5189.44");
    EXPECT_EQ(policy["forcePremium"], "950.00");
    EXPECT_FALSE(policy.contains("forceFlag"));
    // A date field wins over a premium code of the same name.
    EXPECT_EQ(policy["bizBeginDate"], "2026-01-02");
    // The second coverage has no title, so its description key is left out instead of being sent
    // empty.
    EXPECT_EQ(policy["bizInsuranceList"].dump(),
              R"([{"bizInsuranceName":"cov_200","bizInsuranceDescription":"车辆损失险","bizInsuranceValue":"1",)"
              R"("bizInsuranceFee":"2068.80"},{"bizInsuranceName":"cov_600","bizInsuranceValue":"500000",)"
              R"("bizInsuranceFee":"1500.00"}])");
    // Without a holder or an insured person both are the owner.
    std::string ownerPerson =
        R"({"name":"张伟","idCardNo":"11010519491231002X","mobilephone":"13800138000","email":"zhangwei@example.com"})";
    EXPECT_EQ(x["insuredInfo"].dump(), ownerPerson);
    EXPECT_EQ(x["applicantInfo"].dump(), ownerPerson);
    EXPECT_EQ(x["ownerInfo"].dump(), ownerPerson);

    // With nothing but an owner the order still has its car part, with the no-plate flag at 1, and
    // an empty coverage list instead of a missing one.
    auto bare = KXCIAddOrderRequest::create();
    bare->ownerInfo = owner("");
    auto b = orderOf(*bare);
    EXPECT_EQ(b["expandedRequest"]["carInfo"]["noLicenseFlag"], "1");
    EXPECT_EQ(b["expandedRequest"]["insuranceInfo"]["bizInsuranceList"].dump(), "[]");
}

TEST_F(CarInsuranceOrderRequestsTest, APersonNamesItsFirstMissingFieldAndTheOrderReplyPrefersItsExpandedPart) {
    KXCIPersonInfo p;
    struct Case {
        const char *name, *id, *mobile, *missing;
    };
    // The order is name, ID number, mobile number: with all three empty only the name is reported.
    // The email is filled in every case, so the result rests on the other three, and the person
    // can be reused because each round sets all four fields.
    for (const Case& c : {Case{"张伟", "1101", "", "手机号码"}, Case{"", "", "", "姓名"},
                          Case{"张伟", "", "138", "身份证号"}, Case{"张伟", "1101", "138", ""}}) {
        p.name = c.name;
        p.idCardNo = c.id;
        p.mobilephone = c.mobile;
        p.email = "a@b.c";
        EXPECT_EQ(p.checkErrorDomain().value_or(""), c.missing) << c.name << c.id << c.mobile;
    }
    KXCIAddOrderResponse reply;
    // sessionId stands at both levels and the inner one must win. isNeedCheckCode exists only
    // outside and must survive the merge, with its text "1" read as true.
    reply.initWithJsonDictionary(
        orderJson(R"({"status":"200","data":{"orderList":[{"orderCode":"CX1","sessionId":"top","isNeedCheckCode":"1",)"
                  R"("expandedResponse":{"sessionId":"inner","insuranceInfo":{"bizPolicyNo":"PD1"}}}]}})"));
    ASSERT_TRUE(reply.order);
    EXPECT_EQ(reply.order->sessionId, "inner");
    EXPECT_TRUE(reply.order->isNeedCheckCode);
    EXPECT_EQ(reply.order->insuranceInfo->bizPolicyNo, "PD1");
    KXCIAddOrderResponse none;
    // An empty order list leaves the order unset, so callers have to test for it.
    none.initWithJsonDictionary(orderJson(R"({"status":"200","data":{"orderList":[]}})"));
    EXPECT_FALSE(none.order);
}

TEST_F(CarInsuranceOrderRequestsTest, TheCodeAddressAndListRequestsSendOnlyWhatIsSet) {
    // With nothing set the data is still sent, as an empty object; the declaration request further
    // down sends no data key at all.
    auto send = KXCISendCheckRequest::create();
    sendAndWait(send);
    EXPECT_EQ(sent("/insurance/car/getInsuranceCheckCode.action", "data"), "{}");
    auto check = KXCICheckCodeRequest::create();
    check->setSessionid("CI9");
    // The blank is sent as typed: the request does not trim the code.
    check->setCheckcode(" 12");
    sendAndWait(check);
    EXPECT_EQ(sent("/insurance/car/validateInsuranceCheckCode.action", "data"),
              R"({"sessionId":"CI9","checkCode":" 12"})");

    // The payment address carries the signed-in member's own id, whoever that is.
    signIn("100861");
    auto address = KXCIGetPaymentURLRequest::create();
    address->setSessionid("CI9");
    address->setPolicyNo("PD1");
    sendAndWait(address);
    EXPECT_EQ(sent("/insurance/car/getInsurancePaymentUrl.action", "data"),
              R"({"sessionId":"CI9","bizPolicyNo":"PD1"})");
    // The member's id travels in the envelope here, whereas the list request below puts it inside
    // data.
    EXPECT_EQ(sent("/insurance/car/getInsurancePaymentUrl.action", "userId"), "100861");

    auto list = KXCIGetOrderListReq::create();
    // No order type is set, so no orderStatus is sent and the list is not narrowed.
    list->pageNo = 1;
    sendAndWait(list);
    EXPECT_EQ(sent("/order/queryOrderList.action", "data"), R"({"userId":"100861","pageNo":1,"pageSize":20})");
    EXPECT_EQ(sent("/order/queryOrderList.action", "businessType"), "06");
    list = KXCIGetOrderListReq::create();
    list->orderType = 30;
    list->pageNo = 2;
    auto out = sendAndWait(list);
    // The status goes out as the number 30 and comes back in each order as the text "30".
    EXPECT_EQ(sentData("/order/queryOrderList.action")["orderStatus"], 30);
    auto page = out->result.as<KXCIGetOrderListResp>();
    ASSERT_TRUE(page);
    ASSERT_EQ(page->orderList.size(), 20u);
    EXPECT_EQ(page->orderList[0]->orderStatus, "30");
}

TEST_F(CarInsuranceOrderRequestsTest, TheRenewalRequestLeavesOutEmptyFieldsAndTheSandboxPricesIt) {
    signIn("100861");
    // The price is left unset, and its key must then be missing from the request, not sent empty.
    auto r = KXContinueInsuranceRequest::create();
    r->userName = "张伟";
    r->orderType = "5";
    r->policyType = "PA001";
    r->hasPolicy = "1";
    auto out = sendAndWait(r);
    const char* path = "/order/card_upgrade.action";
    EXPECT_FALSE(sentHas(path, "price"));
    EXPECT_EQ(sent(path, "policyType"), "PA001");
    EXPECT_EQ(sent(path, "userId"), "100861");
    // A user_id set on the request takes the place of the envelope's own.
    r->user_id = "100862";
    sendAndWait(r);
    EXPECT_EQ(sent(path, "userId"), "100862");
    // A price the client names is not what the member pays: the policy's renewal fee is.
    auto cheap = KXContinueInsuranceRequest::create();
    cheap->price = "0.01";
    cheap->policyType = "PA001";
    cheap->hasPolicy = "1";
    out = sendAndWait(cheap);
    EXPECT_EQ(sent(path, "price"), "0.01");
    auto reply = out->result.as<KXContinueInsuranceResponse>();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->pay_total, "99.00");
    EXPECT_EQ(reply->order_name, "会员续费");
    // The order number is the id with XF in front. The fallback "?" makes a missing id fail the
    // comparison instead of throwing.
    EXPECT_EQ(reply->order_no, "XF" + reply->order_id.value_or("?"));
    // Only texts are taken: a list, or another key's value, is nothing.
    server->script(path, sandbox::Scripted::withJson({{"status", "200"},
                                                      {"data",
                                                       {{"orderId", sandbox::Json::array({7})},
                                                        {"order_no", "XF7"},
                                                        {"orderCode", "XF7"},
                                                        {"pay_total", "99.00"}}}}));
    out = sendAndWait(KXContinueInsuranceRequest::create());
    reply = out->result.as<KXContinueInsuranceResponse>();
    ASSERT_TRUE(reply);
    // The id came as a list, and the amount stood under a key that the reply does not read, so
    // both stay unset while the order number next to them is still taken.
    EXPECT_EQ(reply->order_id, std::nullopt);
    EXPECT_EQ(reply->order_no, "XF7");
    EXPECT_EQ(reply->pay_total, std::nullopt);
}

TEST_F(CarInsuranceOrderRequestsTest, AnOrderSummaryKeepsItsFiveTextsAndWritesOnlyThoseSet) {
    // The amount is a number in the JSON, but orderJson() turns numbers into texts. productType is
    // a list and stays unset, and orderCode is not one of the five fields, so neither is written
    // back.
    auto summary = KXCIOrderSummary::fromDictionary(
        orderJson(R"({"plateNumber":"粤B12345","orderNumber":"CX1001","orderAmount":6439.44,"currency":"CNY",)"
                  R"("productType":["大众热门"],"orderCode":"CX1001"})"));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->plateNumber, "粤B12345");
    EXPECT_EQ(summary->orderNumber, "CX1001");
    EXPECT_EQ(summary->orderAmount, "6439.44");
    EXPECT_EQ(summary->currency, "CNY");
    EXPECT_EQ(summary->productType, std::nullopt);
    EXPECT_EQ(summary->toDictionary().dump(),
              R"({"plateNumber":"粤B12345","orderNumber":"CX1001","orderAmount":"6439.44","currency":"CNY"})");
    // A list instead of an object gives no summary at all, not one with empty fields.
    EXPECT_FALSE(KXCIOrderSummary::fromDictionary(orderJson(R"(["CX1001"])")));
}

TEST_F(CarInsuranceOrderRequestsTest, TheDeclarationReplyAndTheAddressReplyReadOnlyTexts) {
    auto out = sendAndWait(KXCIGetDeclarationRequest::create());
    auto statement = out->result.as<KXCIGetDeclarationResponse>();
    ASSERT_TRUE(statement && statement->statement);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(statement->statement->rfind("投保人声明", 0), 0u);
    EXPECT_FALSE(sentHas("/insurance/car/getInsuranceStatement.action", "data"));
    KXCIGetPaymentURLResponse address;
    address.initWithJsonDictionary(orderJson(R"({"status":"200","data":{"paymentUrl":["x"]}})"));
    EXPECT_FALSE(address.paymentURL);
}

TEST(CarInsuranceConfirmTable, TheSectionMapFoldsAndUnfolds) {
    KXCIConfirmTableDatasource d;
    // Writes each section's row count as a digit, so it reads clearly only while every count is
    // below 10. Folded, "151" is three sections of 1, 5 and 1 rows; unfolded, "15116651" is eight.
    auto rows = [&d] {
        std::string out;
        for (int s = 0; s < d.numOfSection(); ++s) out += std::to_string(d.numOfRowsInSection(s));
        return out;
    };
    EXPECT_EQ(rows(), "151");
    // Folded, the second section on screen stands for section 6 of the full table, so row 2 of
    // section 1 maps to row 2 of section 6. Once unfolded a path maps to itself.
    EXPECT_EQ(d.transferedPathWithIndexPath({1, 2}), (ui::IndexPath{6, 2}));
    d.setSectionIsExpanded(0, true);
    EXPECT_EQ(rows(), "15116651");
    EXPECT_EQ(d.transferedPathWithIndexPath({1, 2}), (ui::IndexPath{1, 2}));
    // The index names a fold flag, not a section: flag 3 opens section 2 from one row to five, and
    // flag 1 further down closes section 6 to one. Setting a flag twice must give the same result
    // as setting it once, since the call sets a state and does not toggle it.
    d.setSectionIsExpanded(3, true);
    d.setSectionIsExpanded(3, true);
    EXPECT_EQ(d.numOfRowsInSection(2), 5);
    d.setSectionIsExpanded(1, false);
    EXPECT_EQ(d.numOfRowsInSection(6), 1);
    // There is no flag 7: setting it is ignored and reading it gives false.
    d.setSectionIsExpanded(7, true);
    EXPECT_FALSE(d.sectionIsExpanded(7));
    // A negative count is ignored, so section 5 keeps the 9 set before. Section 8 lies past the
    // last one, 7, and has no rows.
    d.setInsureInfoRowCount(9);
    d.setInsureInfoRowCount(-1);
    EXPECT_EQ(d.numOfRowsInSection(5), 9);
    EXPECT_EQ(d.numOfRowsInSection(8), 0);
}

TEST_F(CarInsuranceOrderRequestsTest, TheInsurerPageLoadsOnlyItsOwnWebAddresses) {
    std::string base = setting("carInsurerPayBase");
    // The cases are built by appending to this address; with an empty one they would no longer
    // test the comparison with the base.
    ASSERT_FALSE(base.empty());
    struct Case {
        std::string url;
        bool allowed;
    };
    // An address must start with the base and go on at a path boundary, so base + "-evil" fails
    // although it shares the prefix. A path segment of two dots is refused, also when written as
    // %2E or set off by a backslash, and even where it would stay below the base, as in /pay/..
    // itself. Dots inside a name, as in pay..html, and anything in the query are not segments and
    // pass.
    for (const Case& c :
         {Case{base + "/pay?token=1", true}, Case{base + "/pay/confirm?token=1", true}, Case{"objc:doFunc1", false},
          Case{"objc:" + base, false}, Case{"javascript:alert(1)", false}, Case{"file:///etc/passwd", false},
          Case{base + "-evil/pay", false}, Case{"https://pay.invalid/insurer/pay", false},
          Case{base + "/../admin", false}, Case{base + "/pay/../../admin?token=1", false},
          Case{base + "/%2E%2e/admin", false}, Case{base + "/.%2e/admin", false}, Case{base + "/..\\admin", false},
          Case{base + "/pay/..", false}, Case{base + "/pay..html?x=../", true}})
        EXPECT_EQ(KXCIPaymentViewController::mayLoad(c.url), c.allowed) << c.url;
}
