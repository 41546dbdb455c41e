/*
 * Checks which fields the booking requests send, how their replies and the flight order record are
 * read, and which orders the server refuses. Request tests sign in, fill a request, send it with
 * sendAndWait and then inspect what went to a path with sent and sentHas. Record tests build their
 * objects straight from dictionaries and send nothing. A request with a required part missing ends
 * in an error and carries none of its own fields, so many checks here are about keys that must be
 * absent.
 */
#include "HttpKit/Flight/KXFlightBookingChecks.h"
#include "HttpKit/Flight/KXFlightOrder.h"
#include "HttpKit/Flight/KXFlightOrderRequest.h"
#include "flight/FlightTestEnv.h"

namespace {
// Request paths, by which sent and sentHas look up what a request carried.
constexpr const char* kRecOrder = "/order/addTicketOrder.action";
constexpr const char* kRecStock = "/product/getProductSKUStock.action";
constexpr const char* kRecChild = "/flight/v3/api/Flight/cabin/";

// A traveller with an id and a name made from it, such as 旅客a1. KXPassengers::create() is used
// instead where a traveller without an id is wanted.
std::shared_ptr<KXPassengers> saved(const std::string& id) {
    return KXPassengers::withDataInfo({{"contactId", id}, {"realName", "旅客" + id}});
}
// A cabin that carries just its SKU id; an empty id makes the order incomplete.
std::shared_ptr<KXFlightSKU> sku(const std::string& id) {
    auto s = KXFlightSKU::create();
    s->productSKUId = id;
    return s;
}
}  // namespace

// The booking requests and the flight order record.
class BookingRecordsTest : public FlightTestEnv {};

TEST_F(BookingRecordsTest, TheTicketOrderWritesItsFieldsOnlyWhenComplete) {
    signIn("100861");
    struct Case {
        const char* name;
        std::string phone;
        std::vector<std::shared_ptr<KXPassengers>> guests;
        std::string skuId;
    };
    // Each row spoils one of the three needed parts: the phone, a traveller with an id, or the SKU
    // id. The rest of the row is complete, so that one part alone must hold the fields back.
    const Case bare[] = {
        {"no phone", "", {saved("a1")}, "FL20260102-SZXBJS-0-Y"},
        {"no traveller", "13800138000", {}, "FL20260102-SZXBJS-0-Y"},
        {"traveller without id", "13800138000", {KXPassengers::create()}, "FL20260102-SZXBJS-0-Y"},
        {"no SKU", "13800138000", {saved("a1")}, ""},
    };
    for (const auto& c : bare) {
        SCOPED_TRACE(c.name);
        auto req = KXFlightOrderRequest::create();
        req->contactPhone = c.phone;
        req->guestItems = c.guests;
        req->cabin = sku(c.skuId);
        auto out = sendAndWait(req);
        EXPECT_TRUE(out->error);
        // All or nothing: even fields whose values are present, such as the phone in three of the
        // four rows, must stay out.
        for (const char* key : {"contactPhone", "orderItemPOList", "guestIdList", "isNeedInvoice", "isNeenJourney"})
            EXPECT_FALSE(sentHas(kRecOrder, key)) << key;
    }
    auto req = KXFlightOrderRequest::create();
    req->contactPhone = "13800138000";
    // The traveller without an id is dropped and the order of the others is kept. As the sole
    // traveller, in the table above, the same kind of entry holds back all the fields.
    req->guestItems = {saved("a1"), KXPassengers::create(), saved("b2")};
    req->cabin = sku("FL20260102-SZXBJS-0-Y");
    // A zero fee and the empty isEnterprise count as not given and are left out, while the two
    // flags, which are not set here, are sent as 0.
    req->deliveryFee = Money::fromCents(0);
    // 123450 cents are written as 1234.5, with no trailing zero.
    req->itemTotalAmount = Money::fromCents(123450);
    req->isEnterprise = "";
    sendAndWait(req);
    EXPECT_EQ(sent(kRecOrder, "guestIdList"), R"(["a1","b2"])");
    EXPECT_EQ(sent(kRecOrder, "orderItemPOList"), R"([{"productSKUCode":"FL20260102-SZXBJS-0-Y"}])");
    EXPECT_EQ(sent(kRecOrder, "isNeedInvoice"), "0");
    EXPECT_EQ(sent(kRecOrder, "isNeenJourney"), "0");
    EXPECT_EQ(sent(kRecOrder, "itemTotalAmount"), "1234.5");
    EXPECT_EQ(sent(kRecOrder, "userId"), "100861");
    EXPECT_FALSE(sentHas(kRecOrder, "deliveryFee"));
    EXPECT_FALSE(sentHas(kRecOrder, "userAddressId"));
    EXPECT_FALSE(sentHas(kRecOrder, "isEnterprise"));
}

TEST_F(BookingRecordsTest, TheOrderReplyGivesTheFirstOrderOnly) {
    struct Case {
        const char* name;
        fnd::Value data;
        const char* orderId;  // "" when there is none
    };
    const Case cases[] = {
        {"empty", fnd::Value::array(), ""},
        {"text first", fnd::Value::array({"x", {{"orderId", "2"}}}), ""},
        {"two orders", fnd::Value::array({{{"orderId", "1"}}, {{"orderId", "2"}}}), "1"},
        {"a dictionary", fnd::Value{{"orderId", "3"}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // data must be a list whose first entry is a dictionary. A leading text is not skipped to
        // reach order 2, and a bare dictionary gives no order.
        auto reply = RWBaseResponse::withJsonDictionary<KXFlightOrderResponse>({{"status", 200}, {"data", c.data}});
        EXPECT_EQ(reply->filghtOrder ? reply->filghtOrder->orderId.value_or("") : "", c.orderId);
    }
}

TEST_F(BookingRecordsTest, OrderStatusTextsAndWhatIsDue) {
    struct Case {
        int64_t status;
        const char* server;
        const char* text;
    };
    // Statuses 512 and -1 override the server's text, and 1 and 8192 have a text of their own when
    // the server sends none. Status 3 has none, so it shows what the server sent or stays empty.
    const Case cases[] = {
        {512, "超时", "已取消"}, {-1, "正常", "已删除"}, {1, "", "待付款"}, {3, "人工处理", "人工处理"}, {3, "", ""},
        {8192, "", "退款成功"}};
    for (const auto& c : cases) {
        fnd::Value dict{{"status", std::to_string(c.status)}};
        // A case without server text leaves the key out instead of giving an empty string.
        if (*c.server) dict["statusDesc"] = c.server;
        auto order = KXFlightOrder::initWithDictionary(dict);
        EXPECT_EQ(order->statusDesc().value_or(""), c.text) << c.status;
    }
    auto order = KXFlightOrder::initWithDictionary({{"status", "1"}});
    EXPECT_EQ(order->statusDesc().value_or(""), "待付款");
    // The order works out its text anew from the current status, so setting the field changes the
    // text. The change record further down behaves differently.
    order->status = 512;
    EXPECT_EQ(order->statusDesc().value_or(""), "已取消");

    // The amount due comes to the change's orderCash of 20, not its payTotal of 120 or the order's
    // own 980.50.
    auto changed = KXFlightOrder::initWithDictionary(
        {{"status", "32"},
         {"orderType", "0"},
         {"orderTotalAmount", "980.50"},
         {"orderCash", "980.50"},
         {"ticketAlertedPO", {{"status", "1"}, {"payTotal", "120"}, {"orderCash", "20"}}},
         {"ticketJourneyPO", fnd::Value::object()}});
    // What is still due in cash: 100.00 of the change was paid already.
    EXPECT_EQ(changed->amountDue().text(), "20.00");
    // An empty ticketJourneyPO is enough to count as a journey; the order further down has no such
    // key and gives false.
    EXPECT_TRUE(changed->hasJourney());
    EXPECT_TRUE(changed->canPayChange());
    EXPECT_EQ(changed->alteredInfo->statusDesc().value_or(""), "待付款");
    // The change keeps the text of the status it had at its first read.
    changed->alteredInfo->status = 4;
    EXPECT_EQ(changed->alteredInfo->statusDesc().value_or(""), "待付款");
    // With orderType 1 and a change that names no orderCash, nothing is due although payTotal is
    // 120.
    auto employees = KXFlightOrder::initWithDictionary(
        {{"status", "32"}, {"orderType", "1"}, {"ticketAlertedPO", {{"status", "1"}, {"payTotal", "120"}}}});
    EXPECT_TRUE(employees->amountDue().isZero());
    EXPECT_FALSE(employees->hasJourney());

    // 1767225600 is midnight UTC on 1 January 2026, which is expected as 08:00:00, the time eight
    // hours ahead of UTC.
    auto segment = KXFlightOrder::initWithDictionary(
        {{"createTimestamp", "1767225600"},
         {"orderItemPOList",
          fnd::Value::array({{{"flightDate", "2026-01-02 07:15:00"}}, {{"flightDate", "2026-01-02"}}})}});
    ASSERT_EQ(segment->orderItems.size(), 2u);
    // The date is the part in front of the time; a text with no time part yields no date at all.
    EXPECT_EQ(segment->orderItems[0]->flightDate().value_or(""), "2026-01-02");
    EXPECT_FALSE(segment->orderItems[1]->flightDate());
    EXPECT_EQ(segment->createTime().value_or(""), "2026-01-01 08:00:00");
}

// The order the cashier reads after paying a fee whose time ran out: back at its issued ticket, the
// fee cancelled. Only the trade of that cancelled fee counts as timed out.
TEST_F(BookingRecordsTest, AFeeTradeCountsAsTimedOutOnlyWhenItsOwnRecordWasCancelled) {
    auto order = KXFlightOrder::initWithDictionary({{"status", "8"},
                                                    {"orderCode", "JP10086104"},
                                                    {"ticketRiseCabinPO", {{"id", "77"}, {"status", "16"}}},
                                                    {"ticketAlertedPO", {{"id", "5"}, {"status", "2"}}}});
    // Status 8 counts as paid even though a fee record on the order has been cancelled.
    EXPECT_TRUE(order->paidStatus());
    struct Case {
        const char* trade;
        bool cancelled;
    };
    // A fee trade is the order code, R or A for the kind of fee, and the record's id. Only
    // JP10086104_R_77 leads to a record with status 16. The others lead to record 5 with status 2,
    // name no fee, or differ in the id or the order code.
    for (const Case& c : {Case{"JP10086104_R_77", true}, Case{"JP10086104_A_5", false}, Case{"JP10086104", false},
                          Case{"JP10086104_R_78", false}, Case{"JP10086105_R_77", false}}) {
        EXPECT_EQ(order->feeCancelled(c.trade), c.cancelled) << c.trade;
    }
}

TEST_F(BookingRecordsTest, StockAndChildTicketChecksSendTheirFieldsOnlyWhenComplete) {
    signIn("100861");
    // Without a member id neither field goes (the envelope's own "userId" goes with it).
    auto stock = KXFlightStockReqeust::create();
    // The test is signed in, so the id has to be blanked by hand to make the request incomplete.
    stock->userId = "";
    stock->skuId = "FL20260102-SZXBJS-0-Y";
    EXPECT_TRUE(sendAndWait(stock)->error);
    EXPECT_FALSE(sentHas(kRecStock, "productSKUId"));
    EXPECT_FALSE(sentHas(kRecStock, "userId"));

    // Leaves userId as create() set it, which together with the SKU id is enough for a reply with
    // stock.
    auto own = KXFlightStockReqeust::create();
    own->skuId = "FL20260102-SZXBJS-0-B";
    auto out = sendAndWait(own);
    auto reply = out->result.as<KXFlightStockResponse>();
    ASSERT_TRUE(reply && reply->skuStock);
    // The discounted cabin sells child tickets but no infant tickets.
    EXPECT_EQ(reply->skuStock->childSinglePrice.text(), "975.00");
    EXPECT_TRUE(reply->skuStock->babyPrice.isZero());

    // These four fields alone do not make the request complete, so not even flight_date goes out.
    auto child = KXCheckChildTicketReqeust::create();
    child->flight_date = "2026-01-02";
    child->org_city = "SZX";
    child->dst_city = "BJS";
    child->cabin_code = "Y";
    sendAndWait(child);
    EXPECT_FALSE(sentHas(kRecChild, "source"));
    EXPECT_FALSE(sentHas(kRecChild, "flight_date"));

    // The reply's point is read from the key "points". A reply without data, as in the next one,
    // reads as a zero price.
    auto journey = RWBaseResponse::withJsonDictionary<KXFlightGetJourneyPriceResp>(
        {{"status", 200}, {"data", {{"price", "10"}, {"points", "5"}}}});
    EXPECT_EQ(journey->price.text(), "10.00");
    EXPECT_EQ(journey->point.text(), "5.00");
    auto none = RWBaseResponse::withJsonDictionary<KXFlightGetJourneyPriceResp>({{"status", 200}});
    EXPECT_TRUE(none->price.isZero());
    // Child tickets count as available when data holds points; an empty data object means there
    // are none.
    auto one =
        RWBaseResponse::withJsonDictionary<KXCheckChildTicketResponse>({{"status", 200}, {"data", {{"points", "12"}}}});
    EXPECT_TRUE(one->hasChildrenTicket());
    EXPECT_EQ(one->cPoint.text(), "12.00");
    auto empty = RWBaseResponse::withJsonDictionary<KXCheckChildTicketResponse>(
        {{"status", 200}, {"data", fnd::Value::object()}});
    EXPECT_FALSE(empty->hasChildrenTicket());
}

TEST_F(BookingRecordsTest, TheServerPricesTheOrderItselfAndRefusesWhatIsNotTheMembers) {
    signIn("100861");
    struct Case {
        const char* name;
        std::vector<std::string> guests;
        const char* enterprise;
        const char* addressId;
        const char* message;
    };
    // The phone and SKU are the same in each row, so the message must come from the traveller, the
    // enterprise or the address that differs.
    const Case cases[] = {
        {"another member's traveller", {"7001", "7006"}, "", "", "乘机人不存在"},
        {"a traveller without a number", {"7005"}, "", "", "乘机人证件号码不能为空"},
        {"not the member's enterprise", {"7001"}, "20150408", "", "您不是该企业的员工"},
        {"another member's address", {"7001"}, "", "5004", "请填写行程单收件信息"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto req = KXFlightOrderRequest::create();
        req->contactPhone = "13800138000";
        for (const auto& id : c.guests) req->guestItems.push_back(saved(id));
        req->cabin = sku("FL20260102-SZXBJS-0-Y");
        req->isEnterprise = std::string(c.enterprise);
        // The address id goes together with the journey flag, because the expected refusal is
        // about where the itinerary is sent.
        if (*c.addressId) {
            req->isNeenJourney = true;
            req->userAddressId = std::string(c.addressId);
        }
        auto out = sendAndWait(req);
        ASSERT_TRUE(out->error);
        // The server's message is read from the error's domain.
        EXPECT_EQ(out->error->domain, c.message);
    }
    // Whatever total the app names, the order costs the server's fares: an adult and a child.
    auto req = KXFlightOrderRequest::create();
    req->contactPhone = "13800138000";
    req->guestItems = {saved("7001"), saved("7003")};
    req->cabin = sku("FL20260102-SZXBJS-0-Y");
    // The app claims a total of 1.00; the reply must still say 3005.00.
    req->itemTotalAmount = Money::fromCents(100);
    auto out = sendAndWait(req);
    ASSERT_FALSE(out->error);
    auto reply = out->result.as<KXFlightOrderResponse>();
    ASSERT_TRUE(reply && reply->filghtOrder);
    EXPECT_EQ(reply->filghtOrder->orderTotalAmount.text(), "3005.00");
    EXPECT_EQ(reply->filghtOrder->statusDesc().value_or(""), "待付款");
    ASSERT_EQ(reply->filghtOrder->guests.size(), 2u);
    // Guests come back in the order they were requested, and the name is the server's own for
    // 7003, not the 旅客7003 that saved() made up.
    EXPECT_EQ(reply->filghtOrder->guests[1]->name.value_or(""), "张乐乐");
}
