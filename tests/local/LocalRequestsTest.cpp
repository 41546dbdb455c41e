/*
 * Fills requests the way a screen does, sends them to a sandbox server and compares what arrived
 * with exact expected texts. Three styles are covered: a signed JSON envelope, an order centre
 * form with member headers, and a merchant query. In each, a request is created and filled, a
 * local::prepare function gives it an address, replyOf sends it, and lastRequest then shows what
 * the server received. The shared fixture supplies the server, the clock and the signed-in member,
 * so the order of sign-in, clock changes and sends matters.
 */
#include <functional>

#include "HttpKit/Local/BilliardsTableInfoRequest.h"
#include "HttpKit/Local/BuyDrinksRequest.h"
#include "HttpKit/Local/BuyGoodsRequest.h"
#include "HttpKit/Local/CategoryRequest.h"
#include "HttpKit/Local/CheckPayStatusRequest.h"
#include "HttpKit/Local/CityListRequest.h"
#include "HttpKit/Local/CommentListRequest.h"
#include "HttpKit/Local/CreatOrderRequest.h"
#include "HttpKit/Local/DrinksListRequest.h"
#include "HttpKit/Local/GetOrderInfoRequest.h"
#include "HttpKit/Local/GetUnPayOrderRequest.h"
#include "HttpKit/Local/MapMerchantRequest.h"
#include "HttpKit/Local/OrderStatusRequest.h"
#include "HttpKit/Local/PostCommentRequest.h"
#include "HttpKit/Local/QiNiuTokenRequest.h"
#include "HttpKit/Local/SearchMerchantRequest.h"
#include "HttpKit/Local/TravelOrderRequest.h"
#include "HttpKit/Local/TravelPurchaseRequest.h"
#include "LocalTestEnv.h"
#include "core/DVHttpManager.h"
#include "platform/foundation/Crypto.h"

namespace {

// One envelope request of a host, as a screen fills it, with the signature input and digest the
// host expects at the fixture's first moment (1767225600000 ms) and version 4.2.0.
struct EnvelopeCase {
    const char* name;
    // A function and not a finished request, because this table is built before any test runs. The
    // request is created only inside the test, once the fixture has set its clock.
    std::function<std::shared_ptr<LocalEnvelopeRequest>()> make;
    const char* path;  // where the sandbox receives it
    const char* appKey;
    // The business fields as one string. It is signed character for character, so key order and
    // number format matter as much as the values.
    const char* data;
    // The text that is digested: the host's secret, then each name directly followed by its value
    // in alphabetical order, then the secret again. Neither separators nor the sign itself take
    // part.
    const char* input;
    const char* sign;
};

// The first three cases share one app key and the others bring one each, so a secret paired with
// the wrong host would show. Where data is empty, as for the city list, its name still stands in
// the signature input, directly followed by "format".
const EnvelopeCase kEnvelopeCases[] = {
    {"merchants near a place",
     [] {
         auto r = MapMerchantRequest::create();
         r->Longitude = 114.0579, r->Latitude = 22.5431, r->PageIndex = 1, r->PageSize = 500, r->City = "深圳";
         return r;
     },
     "/o2o/merchant/v3/Merchants/GetNearMerchants", "vtrm",
     R"({"Longitude":114.0579,"Latitude":22.5431,"PageIndex":1,"PageSize":500,"City":"深圳"})",
     "5E3F3B0S6M2H789W4H5E7I0M7G0U6D20eruzkubfy_wlfqqoescsf"
     R"({"Longitude":114.0579,"Latitude":22.5431,"PageIndex":1,"PageSize":500,"City":"深圳"})"
     "formatjsonplatformiOSsign_methodmd5timestamp1767225600000version4.2.05E0F1A8C3B7D924E6A1C0B3F8D2E7A49",
     "2dbb107a0ef920123e7ac86e0926a3ce"},
    {"the city list with empty data", [] { return CityListRequest::create(); }, "/o2o/merchant/v3/Pub/GetCities",
     "vtrm", "",
     "5E3F3B0S6M2H789W4H5E7I0M7G0U6D20eruzkubfy_wlfqqoescsfformatjsonplatformiOSsign_methodmd5timestamp1767225600000"
     "version4.2.05E0F1A8C3B7D924E6A1C0B3F8D2E7A49",
     "b8c9e289b1fc20b851ebe4b6331cae44"},
    {"a search by a Chinese name",
     [] {
         auto r = SearchMerchantRequest::create();
         r->MerchantName = "喜茶", r->City = "深圳", r->Longitude = 114.0579, r->Latitude = 22.5431;
         r->PageIndex = 1, r->PageSize = 100;
         return r;
     },
     "/o2o/merchant/v3/Merchants/GetMerchantsByName", "vtrm",
     R"({"MerchantName":"喜茶","City":"深圳","Longitude":114.0579,"Latitude":22.5431,"PageIndex":1,"PageSize":100,"AreaId":0,"CategoryId":0,"SortType":0})",
     "5E3F3B0S6M2H789W4H5E7I0M7G0U6D20eruzkubfy_wlfqqoescsf"
     R"({"MerchantName":"喜茶","City":"深圳","Longitude":114.0579,"Latitude":22.5431,"PageIndex":1,"PageSize":100,"AreaId":0,"CategoryId":0,"SortType":0})"
     "formatjsonplatformiOSsign_methodmd5timestamp1767225600000version4.2.05E0F1A8C3B7D924E6A1C0B3F8D2E7A49",
     "97f45d817358b165418324809157a20d"},
    {"the unpaid counts on the order centre's v3 base",
     [] {
         auto r = GetUnPayOrderRequest::create();
         // The member is called UId but the key on the wire is "uId". Since the key is part of the
         // signed text, a change of case would change the digest.
         r->UId = "100861";
         return r;
     },
     "/o2o/ordercentre/v3/OrderCommon/MyUnPayOrder", "VTR", R"({"uId":"100861"})",
     "b9324ad5c992ba3738f6a85b0119ee34actionapp_keyVTRdata{\"uId\":\"100861\"}formatjsonplatformiOSsign_methodmd5"
     "timestamp1767225600000version4.2.0b9324ad5c992ba3738f6a85b0119ee34",
     "6111f2016e35d928c265daa66dd3a04f"},
    {"a page of drinks with numbers as numbers",
     [] {
         auto r = DrinksListRequest::create();
         // Both page values have to appear without quotes in data; quoted numbers would give
         // another signature.
         r->merId = "9001", r->pageSize = 20, r->pageIndex = 3;
         return r;
     },
     "/o2o/billiards/Share/GetGoodsList", "Billard", R"({"merId":"9001","pageSize":20,"pageIndex":3})",
     "C81B4F07E2A95D36B0C7E4F1A8D29B53actionapp_keyBillarddata{\"merId\":\"9001\",\"pageSize\":20,\"pageIndex\":3}"
     "formatjsonplatformiOSsign_methodmd5timestamp1767225600000version4.2.0C81B4F07E2A95D36B0C7E4F1A8D29B53",
     "8de1586d9d1707c8aa57fcee6b4881f6"},
    {"the travel orders with a bare order type",
     [] {
         auto r = TravelOrderRequest::create();
         // An order type of 0 is a real value and must be sent, not skipped as if it were unset.
         r->UserId = "100861", r->orderType = 0;
         return r;
     },
     "/o2o/travel/v2/travel/GetTravelOrders", "XDFS", R"({"userId":"100861","orderType":0})",
     "7A2D9E04B6C1F83D5E8A0B7C4F2D6E19actionapp_keyXDFSdata{\"userId\":\"100861\",\"orderType\":0}"
     "formatjsonplatformiOSsign_methodmd5timestamp1767225600000version4.2.07A2D9E04B6C1F83D5E8A0B7C4F2D6E19",
     "2e34410f5e782f2bc70ff309396136f4"},
};

class LocalEnvelope : public LocalTestEnv {};

TEST_F(LocalEnvelope, EachHostSignsTheExactTextsItSendsAndItsSandboxAccepts) {
    signInHere("100861");
    for (const auto& c : kEnvelopeCases) {
        SCOPED_TRACE(c.name);
        auto req = c.make();
        // This copies the envelope, so the checks below look at one fixed set of texts even if the
        // request builds another when it is sent.
        auto env = *req->getJsonDictionary();
        // The input is compared apart from the digest. If only the later sign check fails, the
        // digest step is at fault; if this one fails, a text or its order is.
        EXPECT_EQ(LocalEnvelopeRequest::signatureInput(local::secretOf(req->host), c.appKey, c.data, "1767225600000",
                                                       "4.2.0"),
                  c.input);
        // Nine texts in this order, none of the gateway's own.
        std::vector<std::string> keys;
        for (auto it = env.begin(); it != env.end(); ++it) keys.push_back(it.key());
        // Comparing whole vectors pins the names, their number and their order at once. The sign
        // comes last, after the eight texts it is made from.
        EXPECT_EQ(keys, (std::vector<std::string>{"action", "app_key", "data", "format", "platform", "sign_method",
                                                  "timestamp", "version", "sign"}));
        EXPECT_EQ(text(env, "action"), "");
        EXPECT_EQ(text(env, "app_key"), c.appKey);
        EXPECT_EQ(text(env, "data"), c.data);
        EXPECT_EQ(text(env, "timestamp"), "1767225600000");
        EXPECT_EQ(text(env, "version"), "4.2.0");
        EXPECT_EQ(text(env, "sign"), c.sign);

        // The address is put together from the sandbox's base and the path in the table, which is
        // also the path that lastRequest is asked for below.
        local::prepareEnvelope(*req, server->baseUrl() + c.path);
        auto reply = replyOf(req);
        // Code "0" means that the sandbox accepted the envelope; if it did not, its message is
        // printed with the failure.
        EXPECT_EQ(text(reply, "code"), "0") << text(reply, "msg");
        auto got = server->lastRequest(c.path);
        ASSERT_TRUE(got);
        // The quotes are part of the search, so only a JSON string that is exactly "token" is
        // caught, not the word inside a longer text.
        EXPECT_EQ(got->body.find("\"token\""), std::string::npos);
        EXPECT_EQ(got->header("Content-Type").value_or(""), "application/json;");
        // Even with a member signed in, an envelope carries the time stamp and signature headers
        // but neither the app key nor the member's Aid.
        EXPECT_TRUE(got->header("timestamp") && got->header("signature"));
        EXPECT_FALSE(got->header("app-key"));
        EXPECT_FALSE(got->header("Aid"));
    }
}

TEST_F(LocalEnvelope, AChangedFieldOrASecondSendSignsAnew) {
    auto req = DrinksListRequest::create();
    req->merId = "9001", req->pageSize = 20, req->pageIndex = 3;
    // The sign is kept as a string before the field changes, so the two signatures can be compared
    // after the dictionary is built again.
    std::string first = text(*req->getJsonDictionary(), "sign");
    req->pageIndex = 4;
    std::string changed = text(*req->getJsonDictionary(), "sign");
    EXPECT_NE(first, changed);
    // The clock counts seconds and the envelope milliseconds, so one second more turns
    // 1767225600000 into 1767225601000. No field has changed since the last build, so the new sign
    // comes from the time alone.
    clock->set(clock->now() + 1);
    auto again = *req->getJsonDictionary();
    EXPECT_EQ(text(again, "timestamp"), "1767225601000");
    EXPECT_NE(text(again, "sign"), changed);
}

TEST_F(LocalEnvelope, TheSandboxRefusesAForgedOrStaleEnvelope) {
    signInHere("100861");
    // Signs a proper request, lets the caller alter a copy of the envelope, and sends that copy.
    // The alteration comes after signing, so the sign still belongs to the unaltered texts.
    auto send = [&](const std::function<void(fnd::Value&)>& spoil) {
        auto req = DrinksListRequest::create();
        req->merId = "9001", req->pageSize = 20, req->pageIndex = 1;
        local::prepareEnvelope(*req, DrinksListRequest::url());
        auto env = *req->getJsonDictionary();
        spoil(env);
        // A stand-alone request that returns a stored body. Sending the drinks request itself
        // would build and sign its envelope again, and the alteration would be lost.
        struct Fixed : RWBaseRequest {
            fnd::Value body;
            fnd::Value* getJsonDictionary() override { return &body; }
        };
        auto fixed = std::make_shared<Fixed>();
        fixed->body = env;
        local::prepareEnvelope(*fixed, DrinksListRequest::url());
        return replyOf(fixed);
    };
    struct Spoil {
        const char* name;
        std::function<void(fnd::Value&)> spoil;
        const char* code;
        const char* msg;
    };
    // Each refusal has its own message: changed data fails the signature, a foreign app key is an
    // invalid application, and a missing field is reported as incomplete with 400 instead of 401.
    // The unspoiled row is the control: it shows that resending a stored envelope works, so the
    // refusals above come from the alteration.
    const Spoil cases[] = {
        {"the data changed after signing",
         [](fnd::Value& e) { e["data"] = R"({"merId":"9002","pageSize":20,"pageIndex":1})"; }, "401", "签名校验失败"},
        {"another host's key", [](fnd::Value& e) { e["app_key"] = "XDFS"; }, "401", "无效的应用"},
        {"a field missing", [](fnd::Value& e) { e.erase("platform"); }, "400", "请求参数不完整"},
        {"nothing spoiled", [](fnd::Value&) {}, "0", "成功"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reply = send(c.spoil);
        EXPECT_EQ(text(reply, "code"), c.code);
        EXPECT_EQ(text(reply, "msg"), c.msg);
    }
    // Sixteen minutes later the same signed texts are stale.
    auto req = DrinksListRequest::create();
    req->merId = "9001", req->pageSize = 20, req->pageIndex = 1;
    // The envelope must be taken before the clock moves, so that it holds the old time stamp
    // together with a sign that matches it.
    auto env = *req->getJsonDictionary();
    // 16 * 60 moves the clock on by 960 seconds. The stored texts are unchanged and correctly
    // signed, so only their age can lead to the refusal.
    clock->set(clock->now() + 16 * 60);
    // Like the fixed body above, this returns the stored envelope; a real request would take the
    // new time and no longer be stale.
    struct Kept : RWBaseRequest {
        fnd::Value body;
        fnd::Value* getJsonDictionary() override { return &body; }
    };
    auto kept = std::make_shared<Kept>();
    kept->body = env;
    local::prepareEnvelope(*kept, DrinksListRequest::url());
    auto reply = replyOf(kept);
    EXPECT_EQ(text(reply, "msg"), "请求已过期，请检查手机时间后重试");
}

TEST_F(LocalEnvelope, BusinessFieldsKeepTheirJsonKinds) {
    auto goods = BuyGoodsRequest::create();
    goods->merId = "9001", goods->uId = "100861", goods->orderId = "";
    // Each pair becomes an object with goId as text and num as a bare number, in the order of the
    // list.
    goods->buyList = {{"G900101", 2}, {"G900103", 1}};
    EXPECT_EQ(
        goods->dataText(),
        R"({"merId":"9001","uId":"100861","orId":"","BuyList":[{"goId":"G900101","num":2},{"goId":"G900103","num":1}]})");

    auto drinks = BuyDrinksRequest::create();  // no order id set
    drinks->merId = "9001";
    // Two kinds of unset field differ here: the order id and member id go out as empty text, while
    // no BuyList key appears at all. The key order also differs from the goods request, with orId
    // before uId.
    EXPECT_EQ(drinks->dataText(), R"({"merId":"9001","orId":"","uId":""})");

    auto comment = PostCommentRequest::create();
    comment->uId = "100861", comment->orderType = "1", comment->orderId = "O2O1", comment->merId = "1001";
    // Stars, headPic and photos stay unset. The first two are sent as empty text and photos as an
    // empty array, so the keys are there even for a plain comment.
    comment->userName = "8800100861", comment->content = "好吃";
    EXPECT_EQ(
        comment->dataText(),
        R"({"userId":"100861","orderType":"1","orderId":"O2O1","merId":"1001","userName":"8800100861","stars":"","content":"好吃","headPic":"","photos":[]})");

    auto table = BilliardsTableInfoRequest::create();  // a code without "mid": still built, with empty text
    table->UId = "100861", table->btId = "900101";
    EXPECT_EQ(table->dataText(), R"({"uId":"100861","merId":"","btId":"900101"})");

    auto purchase = TravelPurchaseRequest::create();
    purchase->userId = "100861", purchase->merId = "7001", purchase->priceType = "1";
    TravelSightInfo kind;
    kind.ticketName = "亲子套票", kind.days = "1", kind.tId = "700102", kind.adultPrice = "320",
    kind.childPrice = "160";
    kind.vtrAdultPrice = "258.5", kind.vtrAdultCoupon = "30", kind.vtrChildPrice = "129", kind.vtrChildCoupon = "15";
    // The line is computed from the ticket kind: 3 adults and 1 child give "1120", "904.5" and
    // "105". Head counts and sums travel as text, and the unit prices are not sent.
    purchase->tickets = {*TravelPurchaseRequestTicket::lineFor(kind, 3, 1)};
    EXPECT_EQ(
        purchase->dataText(),
        R"({"userId":"100861","merId":"7001","cardNo":"","priceType":"1","merchantName":"","userName":"","userDate":"","tickets":[{"ticketName":"亲子套票","days":"1","adultTickets":"3","childTickets":"1","price":"1120","vtrPrice":"904.5","coupon":"105","tId":"700102"}]})");
}

class LocalOrderCentreForm : public LocalTestEnv {};

TEST_F(LocalOrderCentreForm, EachClassSendsItsFieldsAsTextInItsOrder) {
    signInHere("100861");
    struct FormCase {
        const char* name;
        std::function<std::shared_ptr<OrderCentreFormRequest>()> make;
        // A vector of pairs and not a map, because the order of the form fields is checked along
        // with their values.
        std::vector<std::pair<std::string, std::string>> fields;
    };
    const FormCase cases[] = {
        {"an order of 30 yuan and 5 coupons",
         [] {
             auto r = CreatOrderRequest::create();
             // The amount is parsed from "30.00" but expected as "30", and "12.50" in the next
             // case as "12.5": trailing zeros are dropped on the way to the form. No case sets
             // UserId for an order; it comes from the signed-in member.
             r->Coupon = 5, r->Amount = *Money::parse("30.00"), r->UserName = "张伟", r->CardNo = "8800100861";
             r->Mobile = "13800138000", r->MerId = "1001", r->MerchantName = "蜀香老火锅", r->MerchantLogo = "x.png";
             r->first_area_id = 440000, r->second_area_id = 440300, r->third_area_id = 440304,
             r->fourth_area_id = 44030401;
             return r;
         },
         {{"UserId", "100861"},
          {"Coupon", "5"},
          {"Amount", "30"},
          {"UserName", "张伟"},
          {"CardNo", "8800100861"},
          {"Mobile", "13800138000"},
          {"MerId", "1001"},
          {"MerchantName", "蜀香老火锅"},
          {"MerchantLogo", "x.png"},
          {"first_area_id", "440000"},
          {"second_area_id", "440300"},
          {"third_area_id", "440304"},
          {"fourth_area_id", "44030401"}}},
        {"an amount with cents",
         [] {
             auto r = CreatOrderRequest::create();
             // With only the amount set, unset texts go out empty and unset numbers as "0", and no
             // field is left out.
             r->Amount = *Money::parse("12.50");
             return r;
         },
         {{"UserId", "100861"},
          {"Coupon", "0"},
          {"Amount", "12.5"},
          {"UserName", ""},
          {"CardNo", ""},
          {"Mobile", ""},
          {"MerId", ""},
          {"MerchantName", ""},
          {"MerchantLogo", ""},
          {"first_area_id", "0"},
          {"second_area_id", "0"},
          {"third_area_id", "0"},
          {"fourth_area_id", "0"}}},
        {"the latest order: one field whatever the base held",
         [] {
             auto r = GetOrderInfoRequest::create();
             r->UId = "100861";
             return r;
         },
         {{"userId", "100861"}}},
        {"the pay status always of type 1",
         [] {
             auto r = CheckPayStatusRequest::create();
             // Only the order number is set here, so the "1" expected for Type comes from the
             // class itself.
             r->OrderNo = "O2O202600000001";
             return r;
         },
         {{"OrderNo", "O2O202600000001"}, {"Type", "1"}}},
        {"the order check holds the member before any field is set",
         [] { return OrderStatusRequest::create(); },
         {{"UserId", "100861"}, {"Coupon", ""}, {"O2O_Order_Number", ""}, {"C2B_Order_Number", ""}, {"CardNo", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto req = c.make();
        // The cases share one address whatever their class, since the form and its headers are
        // under test and not the endpoint's answer. That is also why the reply is ignored.
        local::prepareOrderCentreForm(*req, "/vtrorder/Create");
        replyOf(req);
        auto got = server->lastRequest("/o2o/ordercentre/vtrorder/Create");
        ASSERT_TRUE(got);
        EXPECT_EQ(got->form, c.fields);
        EXPECT_EQ(got->header("Aid").value_or(""), "100861");
        // The same Sign is expected in each case although the fields differ, so it does not depend
        // on the form's content.
        EXPECT_EQ(got->header("Sign").value_or(""), "b9bdf7c766ae6e4428d34dac867cd635");
        // The installation's signature beside the member headers proves the device of the session.
        EXPECT_EQ(got->variant, sandbox::HeaderVariant::Member);
        const std::string stamp = got->header("timestamp").value_or("");
        // Thirteen digits mean milliseconds; a stamp in seconds would have ten.
        EXPECT_EQ(stamp.size(), 13u);
        // The signature is recomputed from the stamp that actually arrived: the MD5 of the signing
        // secret, the app key and the stamp, joined in that order.
        EXPECT_EQ(
            got->header("signature").value_or(""),
            fnd::crypto::md5Hex(setting("requestSigningSecret") + DVHttpManager::getInstantane().appKey() + stamp));
        // Without this, a request that did not arrive in the next round could be hidden by the one
        // left over from this round, as both use the same path.
        server->clearRequests();
    }
}

TEST_F(LocalOrderCentreForm, WithoutAMemberItCarriesTheTimeStampHeadersAndIsRefused) {
    // There is no sign-in before this, which is the whole difference from the test above: the
    // request still goes out with its time stamp headers, but without Aid, and is answered with
    // Result "0".
    auto req = CheckPayStatusRequest::create();
    req->OrderNo = "O2O1";
    local::prepareOrderCentreForm(*req, CheckPayStatusRequest::kPath);
    auto reply = replyOf(req);
    EXPECT_EQ(text(reply, "Result"), "0");
    EXPECT_EQ(text(reply, "Remark"), "签名错误");
    auto got = server->lastRequest("/o2o/ordercentre/OrderCommon/GetOrderStatus");
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->header("timestamp") && got->header("signature"));
    EXPECT_FALSE(got->header("Aid"));
}

class LocalQuery : public LocalTestEnv {};

TEST_F(LocalQuery, FieldsGoIntoTheQueryAndAnEmptyOneAddsNoQuestionMark) {
    auto comments = CommentListRequest::create();
    comments->UserId = "100861", comments->MerId = "1001", comments->Type = 1, comments->PageIndex = 2;
    comments->PageSize = 20;
    local::prepareMerchantQuery(*comments, CommentListRequest::kPath);
    replyOf(comments);
    auto got = server->lastRequest("/o2o/merchant/Merchants/Comments");
    ASSERT_TRUE(got);
    // The raw target is compared, so the names count as sent: PageIndex and PageSize of the class
    // become pageIndex and pageSize, in this order.
    EXPECT_EQ(got->target, "/o2o/merchant/Merchants/Comments?UserId=100861&MerId=1001&Type=1&pageIndex=2&pageSize=20");
    // Merchant queries do carry the app key header, unlike the envelopes.
    EXPECT_TRUE(got->header("app-key"));

    // This request has no fields, so its target must end at the path without a lone question mark.
    auto token = QiNiuTokenRequest::create();
    local::prepareMerchantQuery(*token, QiNiuTokenRequest::kPath);
    replyOf(token);
    got = server->lastRequest("/o2o/merchant/Merchants/Get7NiuUpToken");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->target, "/o2o/merchant/Merchants/Get7NiuUpToken");
}

TEST_F(LocalQuery, ACityNameWithDelimitersStaysOneValue) {
    struct AreaCase {
        const char* city;
        const char* target;
        const char* result;
    };
    // The delimiters must arrive encoded: & as %26, = as %3D and # as %23. Left raw, the second
    // name would add another City parameter, and the third would be cut at the # as a fragment.
    // Both whole texts name no real city, so Result is "0".
    const AreaCase cases[] = {
        {"深圳", "/o2o/merchant/Merchants/GetAreasByCity?City=%E6%B7%B1%E5%9C%B3", "1"},
        {"深圳&City=广州", "/o2o/merchant/Merchants/GetAreasByCity?City=%E6%B7%B1%E5%9C%B3%26City%3D%E5%B9%BF%E5%B7%9E",
         "0"},
        {"广州#x", "/o2o/merchant/Merchants/GetAreasByCity?City=%E5%B9%BF%E5%B7%9E%23x", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.city);
        auto req = CategoryRequest::create();
        // The city is already part of the path that areasPath returns, so the encoding has to
        // happen there and must not be repeated when the query is prepared.
        local::prepareMerchantQuery(*req, CategoryRequest::areasPath(c.city));
        auto reply = replyOf(req);
        auto got = server->lastRequest("/o2o/merchant/Merchants/GetAreasByCity");
        ASSERT_TRUE(got);
        EXPECT_EQ(got->target, c.target);
        // Exactly one parameter, decoded back to the full name, shows that nothing was split off
        // or encoded twice.
        ASSERT_EQ(got->query.size(), 1u);
        EXPECT_EQ(got->query[0].second, c.city);
        EXPECT_EQ(text(reply, "Result"), c.result);
    }
}

}  // namespace
