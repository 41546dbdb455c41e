#include "HttpKit/Order/KXMallOrderListRequest.h"
#include "HttpKit/Returns/KXOrderReturnSendedRequest.h"
#include "mall/returns/ReturnsTestEnv.h"
#include "sandbox/lib/Scripted.h"

namespace {

using sandbox::Json;
constexpr const char* kApplyPath = "/mall/v2/api/order/return_request";
constexpr const char* kSendedPath = "/mall/v2/api/order/return_sended";

TEST(ReturnRecordTest, StatusTextsLinesAndTypesAsThePortalSendsThem) {
    struct Case {
        Json status;
        const char* text;
        int value;
    };
    const std::vector<Case> cases{{0, "审核中", 0},   {"1", "审核已通过", 1}, {2, "审核未通过", 2},
                                  {3, "正在处理", 3}, {4, "正在处理", 4},     {"5", "已完成", 5},
                                  {6, "正在处理", 6}, {7, "退款中", 7},       {8, "已退款", 8},
                                  {9, "联系客服", 9}, {-1, "联系客服", -1},   {nullptr, "审核中", 0}};
    for (const auto& c : cases) {
        Json j{{"rec_id", "7"}, {"refund_type", 2}};
        if (!c.status.is_null()) j["refund_status"] = c.status;
        auto info = KXMallReturnsInfo::fromJson(*fnd::json::parse(j.dump()));
        ASSERT_TRUE(info) << c.status;
        EXPECT_EQ(info->refundStatus(), c.value) << c.status;
        EXPECT_EQ(info->statusDesc(), c.text) << c.status;
        // The order record's text gives way to the case's, also through the base class.
        EXPECT_EQ(static_cast<const KXMallOrderSummary&>(*info).statusDesc(), c.text) << c.status;
    }
    auto info = KXMallReturnsInfo::fromJson(*fnd::json::parse(
        R"({"rec_id":12,"order_id":"900","order_sn":"MO1","refund_type":"1",
            "attachments":[{"thumb":"a.jpg"},"x",{"thumb":"c.jpg"}],
            "goods_info":[{"rec_id":"55","goods_name":"真丝围巾","quantity":"2","price":"399.00"}]})"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->refund_id, "12");
    EXPECT_EQ(info->orderCode, "MO1");
    EXPECT_EQ(info->refund_type, 1);
    EXPECT_EQ(info->attachments.size(), 3u);
    ASSERT_EQ(info->orderItemLines.size(), 1u);
    EXPECT_EQ(info->orderItemLines[0]->orderItemId, "55");
    EXPECT_EQ(info->orderItemLines[0]->quantity, 2);
    EXPECT_EQ(info->orderItemLines[0]->orderId, "900") << "a line knows its order, for the application";
    // A text where a number belongs reads as 0; a dictionary where a text belongs fails the record.
    EXPECT_FALSE(KXMallReturnsInfo::fromJson(*fnd::json::parse(R"({"remark":{"a":1}})")));
}

class ReturnRequestsTest : public ReturnsTestEnv {};

TEST_F(ReturnRequestsTest, ApplicationSendsTopLevelFieldsAndOnePartPerPhoto) {
    struct Case {
        const char* name;
        int photos;
        std::string line;
        int64_t type;
    };
    const std::vector<Case> cases{{"three photos", 3, "L", 1}, {"no photo", 0, "L", 2}, {"no line", 1, "", 0}};
    for (const auto& c : cases) {
        server->script(kApplyPath, sandbox::Scripted::withJson({{"status", 200}, {"result", "1"}}), 1);
        auto req = KXMallOrderReturnRequest::create();
        req->order_id = lineOrderId;
        req->refund_type = c.type;
        if (!c.line.empty()) req->goods_id = lineId;
        req->return_number = 2;
        req->refund_desc = "鞋码偏小";
        for (int i = 0; i < c.photos; ++i) req->attachments.push_back(photo(i + 1));
        auto out = sendAndWait(req);
        auto reply = out->result.as<KXMallOrderReturnResponse>();
        ASSERT_TRUE(reply) << c.name;
        EXPECT_FALSE(reply->result) << c.name << ": a number arrives as text";
        auto rec = server->lastRequest(kApplyPath);
        ASSERT_TRUE(rec) << c.name;
        EXPECT_EQ(sent(kApplyPath, "order_id"), lineOrderId) << c.name;
        EXPECT_EQ(sent(kApplyPath, "refund_type"), std::to_string(c.type)) << c.name;
        EXPECT_EQ(sent(kApplyPath, "refund_desc"), "鞋码偏小") << c.name;
        EXPECT_EQ(sentHas(kApplyPath, "goods[" + lineId + "]"), !c.line.empty()) << c.name;
        if (!c.line.empty()) EXPECT_EQ(sent(kApplyPath, "goods[" + lineId + "]"), "2") << c.name;
        EXPECT_FALSE(rec->envelope.contains("data")) << c.name;
        EXPECT_FALSE(rec->envelope.contains("businessType")) << c.name;
        std::vector<std::string> names;
        for (const auto& p : rec->parts)
            if (p.name.rfind("attachments[", 0) == 0) {
                names.push_back(p.name);
                EXPECT_EQ(p.contentType, "image/jpeg");
                EXPECT_EQ(p.filename, "upload.jpg");
            }
        std::vector<std::string> want;
        for (int i = 0; i < c.photos; ++i) want.push_back("attachments[" + std::to_string(i) + "]");
        EXPECT_EQ(names, want) << c.name;
    }
}

// Pieces an open after-sale case already names cannot come back through the older portal too.
TEST_F(ReturnRequestsTest, PortalRefusesPiecesAnAfterSaleCaseHolds) {
    ASSERT_FALSE(apply(1, 2).empty());
    EXPECT_TRUE(applyReturn(1).empty());
    EXPECT_EQ(sent(kApplyPath, "goods[" + lineId + "]"), "1");
}

// The portal takes an application only from the line's owner, for a received line, once while it
// is open; the parcel only for an approved case of the member's, with a known company.
TEST_F(ReturnRequestsTest, PortalChecksOwnerStatusAndParcel) {
    std::string id = applyReturn(1, "", 2);
    ASSERT_FALSE(id.empty());
    auto info = fetchReturn(id);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->refundStatus(), 0);
    EXPECT_EQ(info->attachments.size(), 2u);
    EXPECT_EQ(info->orderItemLines.at(0)->orderItemId, lineId);
    EXPECT_FALSE(info->return_to.value_or("").empty());
    EXPECT_TRUE(applyReturn(2).empty()) << "a line with an open case";

    auto sendParcel = [&](const std::string& company, const std::string& number) {
        auto req = KXOrderReturnSendedRequest::create();
        req->request_id = id;
        req->express_company = company;
        req->invoice_no = number;
        auto out = sendAndWait(req);
        return out->result.response ? out->result.response->status : 0;
    };
    EXPECT_EQ(sendParcel("SF", "SF1234567890"), 409) << "still under review";
    ASSERT_TRUE(moveReturn(id, 1));
    EXPECT_EQ(sendParcel("NOPE", "SF1234567890"), 400);
    EXPECT_EQ(sendParcel("SF", ""), 400);
    EXPECT_EQ(sent(kSendedPath, "invoice_no"), "") << "an empty waybill still goes";
    EXPECT_TRUE(sentHas(kSendedPath, "invoice_no"));

    // Another member sees nothing of it and cannot register its parcel.
    signIn("100862");
    EXPECT_FALSE(fetchReturn(id));
    EXPECT_EQ(sendParcel("SF", "SF1234567890"), 404);
    signIn(kMember);
    EXPECT_EQ(sendParcel("SF", " SF1234567890 "), 200);
    info = fetchReturn(id);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->refundStatus(), 6);
    EXPECT_EQ(info->express_company, "顺丰速运");
    EXPECT_EQ(info->invoice_no, "SF1234567890");  // the waybill as the carrier knows it

    // Lines of an order still awaiting shipment cannot go back.
    auto shipping = placeOrder(kMember, false);
    lineOrderId = std::to_string(shipping.children[0].orderId);
    EXPECT_TRUE(applyReturn(1, std::to_string(shipping.children[0].lines[0].lineId)).empty());
}

}  // namespace

// A starter order of the member with cases of every kind offers the older return form on a line: a
// received line with pieces left and no older return of its own.
TEST_F(ReturnRequestsTest, AStarterOrderOffersALineToTheOlderReturnForm) {
    signIn("100864");
    int returnable = 0;
    for (int64_t page = 1; page <= 5; ++page) {
        auto req = KXMallOrderListRequest::create();
        req->pageNo = page;
        auto reply = sendAndWait(req)->result.as<KXMallOrderListResponse>();
        if (!reply || reply->ordersArray.empty()) break;
        for (const auto& order : reply->ordersArray)
            for (const auto& child : order->orderItem)
                for (const auto& line : child->orderItemPOList) returnable += line->returnable == 1;
    }
    EXPECT_GT(returnable, 0);
}
