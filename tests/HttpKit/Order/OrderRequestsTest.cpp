/*
 * Checks what the order requests send and how their replies are read. The submission tests build
 * cart groups with the helpers below, turn them into one request and compare its totals with the
 * amounts the server receives. The action tests send requests again and then sign out, to show
 * that old fields do not linger. The reply table scripts one body per case, and the freight test
 * compares the server's answer with its own catalogue.
 */
#include "support/AppTestEnv.h"

#include "core/Constants.h"

#include "HttpKit/Cart/KXGetExpressPriceRequest.h"
#include "HttpKit/Order/KXConfirmRequest.h"
#include "HttpKit/Order/KXMallCancelOrderRequest.h"
#include "HttpKit/Order/KXMallConfirmReceipt.h"
#include "HttpKit/Order/KXMallDelOrderRequest.h"
#include "HttpKit/Order/KXMallOrderDetailRequest.h"
#include "HttpKit/Order/KXMallRemindDeliverRequest.h"
#include "HttpKit/Order/KXMallSubmitOrderRequest.h"
#include "sandbox/lib/mall/Catalogue.h"

namespace {

using fnd::Value;

// Builds a cart group for one store. A null expressId leaves the group without a delivery option,
// while an empty one gives it an option with an empty id; the tests use both to show that either
// is refused. The fee is used only when an option is made.
std::shared_ptr<KXMallCartShopInfo> group(const char* storeId, const char* expressId, const char* fee,
                                          std::vector<Value> lines) {
    auto g = KXMallCartShopInfo::create();
    g->store_id = storeId;
    if (expressId) g->expressInfo = KXExpressInfo::initWithDictionary({{"id", expressId}, {"deliveryFee", fee}});
    for (const auto& l : lines) g->goods.push_back(KXMallCartProduct::initWithDictionaryError(l));
    return g;
}

// The amounts are texts, as in a reply, and the subtotals are given and not worked out here. They
// have to agree with price times quantity by hand: 99.5 times 2 is "199.00".
Value line(const char* sku, const char* price, const char* points, const char* quantity, const char* subTotal,
           const char* subPoints) {
    return {{"productSKUId", sku},  {"salePrice", price},   {"salePoints", points},
            {"quantity", quantity}, {"subTotal", subTotal}, {"subTotalPoints", subPoints}};
}

using OrderRequestsTest = AppTestEnv;

TEST_F(OrderRequestsTest, SubmissionSumsTheGroupsExactly) {
    signIn("100861");
    // The expected sums follow from both groups: 199.00 + 179.70 + 0.10 for the lines and 10.00 +
    // 0 for delivery make 388.80. The points are 14 + 60 + 0 = 74. Sums of such amounts in binary
    // floating point could miss the exact cent.
    auto a = group("2001", "200101", "10.00",
                   {line("1", "99.5", "7", "2", "199.00", "14"), line("2", "59.9", "20", "3", "179.70", "60")});
    a->guestbook = "";  // cleared by the member: still sent
    auto b = group("2003", "200301", "0", {line("3", "0.1", "0", "1", "0.10", "0"), Value{{"salePrice", "5"}}});
    // The second line has neither a SKU id nor subtotals, and it is unticked, so it must affect
    // neither the list nor the sums.
    b->goods[1]->isSelect = false;
    // Starts as false so that the true found below must have been written by the call.
    bool isSelect = false;
    auto req = KXMallSubmitOrderRequest::requestWithStoreListIsSelectExpress({a, b}, &isSelect);
    ASSERT_TRUE(req);
    EXPECT_TRUE(isSelect);
    EXPECT_EQ(req->itemTotalAmount.text(), "388.80");
    // The three totals are equal and already include delivery; the fee is also kept in a field of
    // its own.
    EXPECT_EQ(req->orderTotalAmount, req->itemTotalAmount);
    EXPECT_EQ(req->orderPayAmount, req->itemTotalAmount);
    EXPECT_EQ(req->orderTbAmount, 74);
    EXPECT_EQ(req->deliveryFee.text(), "10.00");
    // The store list is held as JSON text inside the request, so it has to be parsed before its
    // entries can be compared.
    Value stores = *fnd::json::parse(*req->storeOrderItemPOList);
    ASSERT_EQ(stores.size(), 2u);
    EXPECT_EQ(stores[0]["storeDeliveryId"], "200101");
    EXPECT_EQ(stores[0]["messageToStore"], "");
    // The fee is written as a number here, whereas the prices and quantities of the lines stay
    // texts exactly as they were given: "59.9" gains no second decimal.
    EXPECT_EQ(stores[0]["storeDeliveryFee"], 10.0);
    EXPECT_EQ(stores[0]["orderItemList"][1],
              (Value{{"productSKUCode", "2"}, {"quantity", "3"}, {"price", "59.9"}, {"points", "20"}}));
    EXPECT_FALSE(stores[1].contains("messageToStore"));
    EXPECT_EQ(stores[1]["orderItemList"].size(), 1u);  // the unticked line is neither listed nor counted

    // The address is not part of the groups, so it is set on the finished request before it is
    // sent.
    req->userAddressId = "5";
    sendAndWait(req);
    const char* path = "/order/addMallOrder.action";
    EXPECT_EQ(sent(path, "itemTotalAmount"), "388.80");
    EXPECT_EQ(sent(path, "orderTotalAmount"), "388.80");
    EXPECT_EQ(sent(path, "orderPayAmount"), "388.80");
    EXPECT_EQ(sent(path, "orderTbAmount"), "74");
    // No discount was set, yet the amount is sent as zero with two decimals.
    EXPECT_EQ(sent(path, "discountAmount"), "0.00");
    EXPECT_EQ(sent(path, "userId"), "100861");
    EXPECT_EQ(sent(path, "userAddressId"), "5");
    EXPECT_EQ(sent(path, "businessType"), "01");
    EXPECT_EQ(sent(path, "version"), "1.0.1");
    // The request holds a delivery fee of 10.00 but does not send it at this level; it travels
    // inside each store's entry. The others were not set here, and there is no data block because
    // the fields sit beside the envelope's own.
    for (const char* never : {"deliveryFee", "isNeedInvoice", "invoiceType", "isCommonlyAddress", "discountDescription",
                              "invoiceTitle", "data"})
        EXPECT_FALSE(sentHas(path, never)) << never;
}

TEST_F(OrderRequestsTest, SubmissionNeedsAnOptionForEveryGroup) {
    signIn("100861");
    // Starts as true this time, so that a false afterwards shows the call wrote it.
    bool isSelect = true;
    auto ok = group("2001", "200101", "10", {line("1", "1", "0", "1", "1", "0")});
    // One group without an option is enough to refuse the whole submission: no request is
    // returned, although the first group is complete.
    EXPECT_FALSE(KXMallSubmitOrderRequest::requestWithStoreListIsSelectExpress(
        {ok, group("2003", nullptr, "0", {line("2", "1", "0", "1", "1", "0")})}, &isSelect));
    EXPECT_FALSE(isSelect);
    isSelect = true;
    EXPECT_FALSE(KXMallSubmitOrderRequest::requestWithStoreListIsSelectExpress(
        {group("2003", "", "0", {line("2", "1", "0", "1", "1", "0")})}, &isSelect));
    EXPECT_FALSE(isSelect);

    isSelect = true;
    // An empty cart differs from a refusal: a request does come back, but the flag is false. A
    // caller that looks at the pointer alone would take it for a chosen delivery.
    auto empty = KXMallSubmitOrderRequest::requestWithStoreListIsSelectExpress({}, &isSelect);
    ASSERT_TRUE(empty);
    EXPECT_FALSE(isSelect);
    EXPECT_EQ(*empty->storeOrderItemPOList, "[]");
    EXPECT_TRUE(empty->itemTotalAmount.isZero());
    sendAndWait(empty);
    // At zero the two amounts part ways: the amount to pay is left out, while the item total is
    // still sent as "0.00".
    EXPECT_FALSE(sentHas("/order/addMallOrder.action", "orderPayAmount"));
    EXPECT_EQ(sent("/order/addMallOrder.action", "itemTotalAmount"), "0.00");
    EXPECT_EQ(sent("/order/addMallOrder.action", "storeOrderItemPOList"), "[]");

    // A group whose lines have no SKU id lists nothing, but its amounts still count.
    auto noSku = group("2001", "200101", "8.00", {Value{{"subTotal", "5.50"}, {"subTotalPoints", "3"}}});
    auto req = KXMallSubmitOrderRequest::requestWithStoreListIsSelectExpress({noSku}, &isSelect);
    EXPECT_TRUE(isSelect);
    EXPECT_EQ(*req->storeOrderItemPOList, "[]");
    EXPECT_EQ(req->itemTotalAmount.text(), "13.50");
    EXPECT_EQ(req->orderTbAmount, 3);
}

TEST_F(OrderRequestsTest, ActionRequestsSendTheirFieldsAndNoStaleOnes) {
    signIn("100861");
    auto detail = KXMallOrderDetailRequest::create();
    detail->order_code = "C1";
    sendAndWait(detail);
    EXPECT_EQ(sent("/order/getOrderDetail.action", "orderCode"), "C1");
    // The code was sent once, so this shows whether an unset field also disappears from the
    // envelope.
    detail->order_code.reset();
    detail->cancel();  // the kept envelope is built again after a cancel; a plain resend keeps it
    sendAndWait(detail);
    EXPECT_FALSE(sentHas("/order/getOrderDetail.action", "orderCode"));
    EXPECT_EQ(sent("/order/getOrderDetail.action", "userId"), "100861");
    EXPECT_EQ(sent("/order/getOrderDetail.action", "businessType"), "01");

    auto confirm = KXConfirmRequest::create();
    confirm->order_id = "1";
    confirm->order_code = "M1";
    sendAndWait(confirm);
    // An empty order id is left out, unlike the empty message to the store above, which is sent.
    // The "1" from the first sending must be taken out of the reused envelope, or the server would
    // still see it.
    confirm->order_id = "";
    sendAndWait(confirm);  // the same envelope object, sent again
    EXPECT_FALSE(sentHas("/order/confirmReceived.action", "orderId"));
    EXPECT_EQ(sent("/order/confirmReceived.action", "orderCode"), "M1");
    EXPECT_EQ(sent("/order/confirmReceived.action", "businessType"), "01");  // the envelope's own
    EXPECT_EQ(sent("/order/confirmReceived.action", "version"), "1.0.1");

    auto portal = KXMallConfirmReceipt::create();
    portal->order_id = "100001";
    sendAndWait(portal);
    // The portal version of the confirmation uses plain fields, carries its own version number and
    // has no business type, in contrast to the gateway request just checked.
    auto rec = server->lastRequest("/mall/v2/api/order/confirm_order");
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->field("order_id"), "100001");
    EXPECT_EQ(rec->field("version"), "1.0.0");
    EXPECT_FALSE(rec->hasField("businessType"));

    // None of these has an order code set. They are still sent with their business type, and the
    // cancellation leaves the missing code out instead of sending it empty.
    for (auto req : std::vector<std::shared_ptr<RWBaseRequest>>{
             KXMallCancelOrderRequest::create(), KXMallDelOrderRequest::create(), KXMallRemindDeliverRequest::create()})
        sendAndWait(req);
    EXPECT_EQ(sent("/order/cancelOrder.action", "businessType"), "01");
    EXPECT_FALSE(sentHas("/order/cancelOrder.action", "orderCode"));
    EXPECT_EQ(sent("/order/remindDeliver.action", "businessType"), "01");

    // Signed out: no member id at all.
    defaults().remove(kUserInfo);
    defaults().setBool(kIsLogin, false);
    // The server refuses a visitor, and that ends in the central sign-in handling, not the block.
    size_t before = server->requestsTo("/order/deleteOrder.action").size();
    auto visitor = KXMallDelOrderRequest::create();
    // Sent directly and watched from the server's side, because the result block cannot be relied
    // on to report the end of this request.
    visitor->sendReuqest([](const RequestResult&, const std::optional<fnd::Error>&) {});
    ASSERT_TRUE(until([&] { return server->requestsTo("/order/deleteOrder.action").size() > before; }));
    EXPECT_FALSE(sentHas("/order/deleteOrder.action", "userId"));
}

TEST_F(OrderRequestsTest, ActionRepliesReadTheirOwnShapes) {
    signIn("100861");
    // Each case scripts a reply for a path, builds a fresh request and boils the parsed response
    // down to one bool. The shapes differ by request: a reminder needs a JSON true and rejects
    // "1", while the portal confirmation needs the text "true" and rejects a JSON true. A deletion
    // looks for code "200" inside data, so the same code at the top level does not count. Detail
    // data that is an array yields no order.
    struct Case {
        const char* path;
        Value reply;
        std::function<std::shared_ptr<RWBaseRequest>()> make;
        std::function<bool(const RequestResult&)> value;
        bool expected;
    } cases[] = {
        {"/order/remindDeliver.action",
         {{"status", "200"}, {"data", true}},
         [] { return KXMallRemindDeliverRequest::create(); },
         [](const RequestResult& r) { return r.as<KXMallRemindDeliverResponse>()->result; },
         true},
        {"/order/remindDeliver.action",
         {{"status", "200"}, {"data", "1"}},
         [] { return KXMallRemindDeliverRequest::create(); },
         [](const RequestResult& r) { return r.as<KXMallRemindDeliverResponse>()->result; },
         false},
        {"/order/deleteOrder.action",
         {{"status", "200"}, {"data", {{"code", "200"}}}},
         [] { return KXMallDelOrderRequest::create(); },
         [](const RequestResult& r) { return r.as<KXMallDelOrderResponse>()->succ; },
         true},
        {"/order/deleteOrder.action",
         {{"status", "200"}, {"code", "200"}},
         [] { return KXMallDelOrderRequest::create(); },
         [](const RequestResult& r) { return r.as<KXMallDelOrderResponse>()->succ; },
         false},
        {"/mall/v2/api/order/confirm_order",
         {{"status", "200"}, {"data", "true"}},
         [] { return KXMallConfirmReceipt::create(); },
         [](const RequestResult& r) { return r.as<KXMallConfirmReceiptResponse>()->confireComplte; },
         true},
        {"/mall/v2/api/order/confirm_order",
         {{"status", "200"}, {"data", true}},
         [] { return KXMallConfirmReceipt::create(); },
         [](const RequestResult& r) { return r.as<KXMallConfirmReceiptResponse>()->confireComplte; },
         false},
        {"/order/cancelOrder.action",
         {{"status", "200"}},
         [] { return KXMallCancelOrderRequest::create(); },
         [](const RequestResult& r) { return r.as<KXMallCancelOrderReponse>()->status == 200; },
         true},
        {"/order/getOrderDetail.action",
         {{"status", "200"}, {"data", {"x"}}},
         [] { return KXMallOrderDetailRequest::create(); },
         [](const RequestResult& r) { return r.as<KXMallOrderDetailResponse>()->orderDetail != nullptr; },
         false},
    };
    for (auto& c : cases) {
        // The reply is scripted right before its own request, since several cases share a path but
        // expect different bodies.
        server->script(c.path, sandbox::Scripted::withJson(c.reply), 1);
        auto out = sendAndWait(c.make());
        // The cases that expect false must still get a response object: false has to come from how
        // the body was read, and the value functions follow the typed pointer without testing it.
        ASSERT_TRUE(out->result.response) << c.path;
        EXPECT_EQ(c.value(out->result), c.expected) << c.path << " " << c.reply.dump();
    }
}

}  // namespace

TEST_F(OrderRequestsTest, FreightOfOneOptionIsAskedForTheMembersOwnAddress) {
    constexpr const char* kPath = "/mall/v2/api/cart/get_express_list";
    signIn("100861");
    // Puts an address straight into the server's state under the signed-in member, so that id "1"
    // is known as this member's own when the freight is asked for.
    server->withState([](sandbox::Json& root) {
        root["addresses"]["100861"] = sandbox::Json::array({{{"addressId", "1"},
                                                             {"consignee", "张伟"},
                                                             {"regionId", "440305"},
                                                             {"address", "科技园南区高新南七道18号"},
                                                             {"phoneMobile", "13800138000"}}});
        return 0;
    });
    // The goods lead to their store and the store to its main delivery option, so the ids used
    // below fit together. The chosen goods must therefore belong to a store that has such an
    // option.
    const auto* goods = server->catalogue().goodsById("100343");
    ASSERT_TRUE(goods);
    const auto* store = server->catalogue().store(goods->storeId);
    const std::string option = store->majorOption()->id;
    // Varies the address and the option and keeps store and goods fixed, so a refusal below can be
    // put down to one of those two.
    auto ask = [&](const std::string& address, const std::string& shipping) {
        auto req = KXGetExpressPriceRequest::create();
        req->address_id = address;
        req->store_id = store->storeId;
        req->shipping_id = shipping;
        req->goods_id = goods->productId;
        return sendAndWait(req);
    };
    auto out = ask("1", option);
    ASSERT_FALSE(out->error) << out->error->domain;
    ASSERT_TRUE(out->result.as<KXGetExpressPriceResponse>());
    EXPECT_EQ(sent(kPath, "goods_id"), goods->productId);
    EXPECT_EQ(sent(kPath, "shipping_id"), option);
    EXPECT_FALSE(server->lastRequest(kPath)->envelope.contains("businessType"));
    // The expected fee is worked out from the catalogue with the goods' own price and is not
    // written as a fixed amount, so the test follows the catalogue when its figures change.
    auto fee = server->catalogue().deliveryFee(store->storeId, option, goods->price);
    ASSERT_TRUE(fee);
    // The fee is read from the raw reply and compared as money text, in the same format the server
    // uses.
    const fnd::Value* data = fnd::child(out->result.response->jsonDic, "data");
    ASSERT_TRUE(data);
    EXPECT_EQ(fnd::stringValue(*data, "deliveryFee"), sandbox::moneyText(*fee));

    // An empty field is not sent; without an address of the member's, or for an option the store
    // lacks, there is no freight.
    struct Case {
        const char* address;
        const char* shipping;
        const char* message;
    } cases[] = {{"", option.c_str(), "请选择收货地址"},
                 {"99", option.c_str(), "请选择收货地址"},
                 {"1", "nope", "该物流不支持当前配送区域"}};
    // A missing address and an id the member does not have get the same message. An unknown option
    // gets another, and its case uses the valid address "1" so that the address is not what is
    // refused.
    for (const auto& c : cases) {
        auto refused = ask(c.address, c.shipping);
        ASSERT_TRUE(refused->error) << c.message;
        EXPECT_EQ(refused->error->domain, c.message);
        // An empty C string begins with its terminator, so the comparison is false for "" and true
        // for "99" and "1": the field is expected in exactly the cases that name an address.
        EXPECT_EQ(sentHas(kPath, "address_id"), *c.address != 0) << c.message;
    }
}
