/*
 * Takes the mall's order requests from a priced cart through submission, payment, shipping,
 * cancelling and deletion, and compares the app's replies with the state the server keeps. The
 * tests build on settle(), which loads and prices the cart, submission(), which turns it into a
 * request, and place(), which sends it. Their order matters: prices must be in before the ticked
 * goods are grouped, and each store's freight must be set before the request is built. act() and
 * confirm() then send follow-up requests for a placed order. Sums are compared exactly, as text in
 * replies and as whole cents on the server.
 */
#include "support/AppTestEnv.h"

#include "HttpKit/Order/KXConfirmRequest.h"
#include "HttpKit/Order/KXMallCancelOrderRequest.h"
#include "HttpKit/Order/KXMallConfirmReceipt.h"
#include "HttpKit/Order/KXMallDelOrderRequest.h"
#include "HttpKit/Order/KXMallOrderDetailRequest.h"
#include "HttpKit/Order/KXMallRemindDeliverRequest.h"
#include "HttpKit/Order/KXMallSubmitOrderRequest.h"
#include "HttpKit/Payment/KXGetPayNORequest.h"
#include "HttpKit/Payment/KXMallMultiOrderStatusRequest.h"
#include "mall/order/KXMallCartService.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "sandbox/lib/mall/MallState.h"
#include "sandbox/lib/routes/Payment.h"

namespace {

using sandbox::Json;

// From the cart to a placed order and on: member 100861 buys 3 bottles of water (a quantity
// discount from 2 on) and 2 packs of wipes, from two stores that charge freight.
class OrderSubmissionTest : public AppTestEnv {
protected:
    // The base set-up runs first because the rest fills its server. Cart and address list are
    // replaced whole, so a test starts with 5 pieces and a single address, the one submission()
    // names.
    void SetUp() override {
        AppTestEnv::SetUp();
        signIn("100861");
        server->mallState().replaceCart("100861", {{"100343001", 3}, {"100257001", 2}});
        server->withState([](Json& root) {
            root["addresses"]["100861"] = Json::array({{{"addressId", "1"},
                                                        {"consignee", "张伟"},
                                                        {"regionId", "440305"},
                                                        {"address", "科技园南区高新南七道18号"},
                                                        {"phoneMobile", "13800138000"}}});
            return 0;
        });
        service = KXMallCartService::create();
        model = KXMallCartModel::create();
    }
    void TearDown() override {
        service.reset();
        AppTestEnv::TearDown();
    }

    // The cart, all ticked and priced, in settlement form with each store's major option.
    KXMallCartModel::ShopList settle() {
        // Both callbacks write to these locals by reference, so each request has to be waited for
        // before the next step. Pricing comes last because it works on the list and the ticks the
        // model holds by then.
        bool loaded = false, priced = false;
        service->getProductList([&](auto stores, auto) {
            // loaded turns true for a null list too: the wait is for an answer, not for its
            // success.
            if (stores) model->updateWithNewShopList(*stores);
            loaded = true;
        });
        EXPECT_TRUE(until([&] { return loaded; }));
        model->setAllProductIsSelect(true);
        service->getSpareInfoWithProductListCallback(model, [&](bool ok, auto) { priced = ok; });
        EXPECT_TRUE(until([&] { return priced; }));
        auto groups = model->getSelectedShopListToOrder();
        const auto& catalogue = server->catalogue();
        // The fee comes from the server's own catalogue, for the store's major option and the sum
        // of its line totals; the water's 116.70 is passed as 11670 cents. A fee that differs is
        // refused at submission, as the freight case below shows.
        for (auto& g : groups) {
            const auto* store = catalogue.store(*g->store_id);
            Money goods;
            for (const auto& l : g->goods) goods += Money::leading(l->subTotal);
            auto fee = *catalogue.deliveryFee(store->storeId, store->majorOption()->id, goods.cents());
            g->expressInfo = KXExpressInfo::initWithDictionary(
                {{"id", store->majorOption()->id}, {"deliveryFee", sandbox::moneyText(fee)}});
        }
        return groups;
    }
    // The builder answers twice, with the request and through the flag, and both must be good. The
    // address is not part of the groups, so it is set afterwards.
    std::shared_ptr<KXMallSubmitOrderRequest> submission(const KXMallCartModel::ShopList& groups) {
        bool isSelect = false;
        auto req = KXMallSubmitOrderRequest::requestWithStoreListIsSelectExpress(groups, &isSelect);
        EXPECT_TRUE(req && isSelect);
        req->userAddressId = "1";
        return req;
    }
    // An error is recorded as a test failure without stopping the run, and a result without a
    // submit response gives null, so callers assert the order before reading it.
    std::shared_ptr<KXMallOrderSummary> place() {
        auto out = sendAndWait(submission(settle()));
        EXPECT_FALSE(out->error) << (out->error ? out->error->domain : "");
        auto reply = out->result.as<KXMallSubmitOrderResponse>();
        return reply ? reply->orderList : nullptr;
    }
    // Serves requests that name their order differently: the compile-time checks fill order_code
    // or order_id only where R has that member. An empty id stays unset, so act<R>(code) goes by
    // code, while act<R>({}, id) goes by id.
    template <class R>
    std::shared_ptr<SentOutcome> act(const std::string& code, const std::string& id = {}) {
        auto req = R::create();
        if constexpr (requires { req->order_code; }) req->order_code = code;
        if constexpr (requires { req->order_id; })
            if (!id.empty()) req->order_id = id;
        return sendAndWait(req);
    }

    // The cashier's confirmation: `wallet` from the balance, the rest through `channel`.
    std::shared_ptr<SentOutcome> confirm(const KXMallOrderSummary& order, const char* wallet, const char* channel) {
        // The order amount sent is the whole total, whatever part the wallet pays. The rest is
        // worked out by the server: 100.00 from the wallet on 256.50 leaves 156.50 due.
        auto req = KXGetPayNORequest::create();
        req->orderId = order.orderId;
        req->orderCode = order.orderCode;
        req->channelCode = std::string(channel);
        req->walletAmount = *Money::parse(wallet);
        req->orderAmount = Money::leading(order.orderTotalAmount);
        req->businessType = "01";
        return sendAndWait(req);
    }
    std::string coupons(const std::string& member = "100861") {
        auto record = server->member(member);
        return record ? record->value("points", std::string("?")) : "?";
    }
    // Asks for the detail as the app does and returns the amount still to be paid. A detail
    // without an amount gives an empty text and a missing detail a marker, so a failed check tells
    // them apart.
    std::string payAmountShown(const std::string& code) {
        auto out = act<KXMallOrderDetailRequest>(code);
        auto reply = out->result.as<KXMallOrderDetailResponse>();
        return reply && reply->orderDetail ? reply->orderDetail->orderPayAmount.value_or("") : "<none>";
    }

    std::shared_ptr<KXMallCartService> service;
    std::shared_ptr<KXMallCartModel> model;
};

// One sum is checked at three stations: 131.70 for the water's store and 124.80 for the wipes'
// store make 256.50 in the request, 256.50 in the reply and 25650 cents in the stored order.
TEST_F(OrderSubmissionTest, PlacesTheOrderWithExactSumsAndEmptiesTheCart) {
    auto groups = settle();
    ASSERT_EQ(groups.size(), 2u);
    auto water = groups[0]->goods[0];
    EXPECT_EQ(*water->salePrice, "38.90");  // 39.90 less the discount from two bottles on
    EXPECT_EQ(*water->subTotal, "116.70");
    auto req = submission(groups);
    // 116.70 + 15.00 freight, and 109.80 + 15.00 freight.
    EXPECT_EQ(req->itemTotalAmount.text(), "256.50");

    auto out = sendAndWait(req);
    ASSERT_FALSE(out->error) << out->error->domain;
    auto order = out->result.as<KXMallSubmitOrderResponse>()->orderList;
    ASSERT_TRUE(order);
    EXPECT_EQ(order->status, 10);
    EXPECT_EQ(*order->orderPayAmount, "256.50");
    EXPECT_EQ(*order->orderShowStatus, "待付款");
    // The order is split into one child per store, in the order of the groups, so the water comes
    // first.
    ASSERT_EQ(order->orderItem.size(), 2u);
    EXPECT_EQ(*order->orderItem[0]->orderItemPOList[0]->price, "38.90");
    EXPECT_EQ(*order->orderItem[0]->deliveryAddressPO->consignee, "张伟");
    EXPECT_EQ(*order->address->areaName, "南山区");
    // The codes too: an after-sale application sends them back as its contact region.
    const auto& delivered = *order->orderItem[0]->deliveryAddressPO;
    // The address was stored with region 440305 alone; the reply has to name all three levels,
    // 440000 for the province, 440300 for the city and 440305 for the district.
    EXPECT_EQ(delivered.provinceId, std::optional<std::string>("440000"));
    EXPECT_EQ(delivered.cityId, std::optional<std::string>("440300"));
    EXPECT_EQ(delivered.areaId, std::optional<std::string>("440305"));
    EXPECT_EQ(server->mallState().cartPieces("100861"), 0);

    auto stored = server->mallState().orderOf("100861", *order->orderCode);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->total, 25650);
}

// The same request object goes out three times: the immediate repeat is refused, the one 11
// seconds later is accepted.
TEST_F(OrderSubmissionTest, TheSameSubmissionSentAgainPlacesNothing) {
    auto req = submission(settle());
    auto first = sendAndWait(req);
    ASSERT_FALSE(first->error);
    // Dated by the server's clock, which follows the app's (Beijing time).
    EXPECT_EQ(*first->result.as<KXMallSubmitOrderResponse>()->orderList->creationTime, "2026-01-01 08:00:00");
    auto again = sendAndWait(req);
    ASSERT_TRUE(again->error);
    EXPECT_EQ(again->error->domain, "订单已提交，请勿重复提交");
    EXPECT_EQ(server->mallState().orders("100861").size(), 1u);
    // Ten seconds later on that clock it is a new order, however little real time went by.
    clock->set(clock->now() + 11);
    // This succeeds although the first order emptied the cart: the request carries its goods
    // itself, so an empty cart is not what stops a repeat.
    EXPECT_FALSE(sendAndWait(req)->error);
    EXPECT_EQ(server->mallState().orders("100861").size(), 2u);
}

TEST_F(OrderSubmissionTest, RefusesAmountsThatAreNotTheServers) {
    using Groups = KXMallCartModel::ShopList;
    // groups edits the settled cart before the request is built, and request overwrites values in
    // the finished request; an empty function skips that stage. So a false total contradicts lines
    // that are still right, such as 1.00 against 256.50.
    struct Case {
        const char* name;
        std::function<void(Groups&)> groups;
        std::function<void(KXMallSubmitOrderRequest&)> request;
        const char* message;
    } cases[] = {
        {"a unit price", [](Groups& g) { g[0]->goods[0]->salePrice = "38.00"; }, {}, "商品价格已变动，请重新确认订单"},
        {"cash coupons", [](Groups& g) { g[1]->goods[0]->salePoints = "0"; }, {}, "商品价格已变动，请重新确认订单"},
        {"the total",
         {},
         [](auto& r) { r.itemTotalAmount = Money::leading("1.00"); },
         "订单金额与实际金额不符，请重新确认订单"},
        {"the pay amount",
         {},
         [](auto& r) { r.orderPayAmount = Money::leading("0.01"); },
         "订单金额与实际金额不符，请重新确认订单"},
        {"the freight", [](Groups& g) { g[1]->expressInfo->price = Money(); }, {}, "运费已变动，请重新确认订单"},
        {"an unknown address", {}, [](auto& r) { r.userAddressId = "99"; }, "请选择收货地址"},
    };
    // The cart is loaded and priced anew for each case, since a case edits its goods in place.
    // That works only because a refusal leaves all 5 pieces in the cart.
    for (auto& c : cases) {
        auto groups = settle();
        if (c.groups) c.groups(groups);
        auto req = submission(groups);
        if (c.request) c.request(*req);
        auto out = sendAndWait(req);
        ASSERT_TRUE(out->error) << c.name;
        EXPECT_EQ(out->error->domain, c.message) << c.name;
        EXPECT_EQ(server->mallState().orders("100861").size(), 0u) << c.name;
        EXPECT_EQ(server->mallState().cartPieces("100861"), 5) << c.name;
    }
}

// Tried by the order's code, by a store's child code and by id. The answer is "not found" rather
// than "not allowed", so it does not give away that the order exists.
TEST_F(OrderSubmissionTest, AnotherMembersOrderIsNotFound) {
    auto order = place();
    ASSERT_TRUE(order);
    std::string code = *order->orderCode, child = *order->orderItem[0]->orderCode;
    signIn("100862");
    for (const auto& c : {code, child}) {
        auto detail = act<KXMallOrderDetailRequest>(c);
        ASSERT_TRUE(detail->error);
        EXPECT_EQ(detail->error->domain, "订单不存在");
        EXPECT_EQ(detail->error->code, 404);
        EXPECT_EQ(act<KXMallCancelOrderRequest>(c)->error->domain, "订单不存在");
        EXPECT_EQ(act<KXMallDelOrderRequest>(c)->error->domain, "订单不存在");
    }
    auto portal = KXMallConfirmReceipt::create();
    portal->order_id = *order->orderId;
    EXPECT_EQ(sendAndWait(portal)->error->domain, "订单不存在");
    EXPECT_EQ(server->mallState().orderOf("100861", code)->status, 10);
}

// Walks one order from unpaid (10) through paid and shipped (40) to completed and deleted, trying
// on the way what a status forbids or allows. Payment covers the whole order, while shipping goes
// by child code, store by store.
TEST_F(OrderSubmissionTest, ActionsFollowTheOrdersStatus) {
    auto order = place();
    ASSERT_TRUE(order);
    std::string code = *order->orderCode, first = *order->orderItem[0]->orderCode,
                second = *order->orderItem[1]->orderCode;
    // Folds message and code into one text, so a single comparison checks both.
    auto refused = [&](const std::shared_ptr<SentOutcome>& out) {
        return out->error ? out->error->domain + "/" + std::to_string(out->error->code) : std::string("done");
    };
    EXPECT_EQ(refused(act<KXConfirmRequest>(first)), "订单当前状态不能确认收货/409");
    EXPECT_EQ(refused(act<KXMallRemindDeliverRequest>(code)), "订单当前状态不能提醒发货/409");
    EXPECT_EQ(refused(act<KXMallDelOrderRequest>(code)), "订单当前状态不能删除/409");

    ASSERT_TRUE(server->mallState().markPaid(code));
    EXPECT_EQ(refused(act<KXMallCancelOrderRequest>(code)), "订单当前状态不能取消/409");
    auto remind = act<KXMallRemindDeliverRequest>({}, *order->orderId);
    ASSERT_FALSE(remind->error);
    EXPECT_TRUE(remind->result.as<KXMallRemindDeliverResponse>()->result);

    ASSERT_TRUE(server->mallState().ship(first));
    auto detail = act<KXMallOrderDetailRequest>(first);
    ASSERT_FALSE(detail->error);
    auto child = detail->result.as<KXMallOrderDetailResponse>()->orderDetail;
    ASSERT_TRUE(child);
    EXPECT_EQ(child->status, 40);
    EXPECT_EQ(*child->orderShowStatus, "待收货");
    // This is the amount still due, not the price, so a paid order shows 0.00.
    EXPECT_EQ(*child->orderPayAmount, "0.00");
    EXPECT_TRUE(child->orderItemPOList.at(0)->isCanApplyAfterSale);
    EXPECT_EQ(refused(act<KXConfirmRequest>(first)), "done");  // the detail confirms by the child's code

    // The id below names the whole order, whose first child is already confirmed. The call still
    // succeeds and completes the second child, as its line shows afterwards.
    ASSERT_TRUE(server->mallState().ship(second));
    auto portal = KXMallConfirmReceipt::create();
    portal->order_id = *order->orderId;
    auto confirmed = sendAndWait(portal);
    ASSERT_FALSE(confirmed->error);
    EXPECT_TRUE(confirmed->result.as<KXMallConfirmReceiptResponse>()->confireComplte);

    detail = act<KXMallOrderDetailRequest>(second);
    auto line = detail->result.as<KXMallOrderDetailResponse>()->orderDetail->orderItemPOList.at(0);
    EXPECT_EQ(line->isEvaluable, 1);  // completed: a comment may be written
    // The delete refused while the order was unpaid is accepted now that both children are
    // completed, and it removes the order with them.
    auto deleted = act<KXMallDelOrderRequest>(code);
    ASSERT_FALSE(deleted->error);
    EXPECT_TRUE(deleted->result.as<KXMallDelOrderResponse>()->succ);
    EXPECT_TRUE(server->mallState().orders("100861").empty());
}

// Cancelling moves the status from 10 to -20 and notes the time. The order is kept and can still
// be read back by its code.
TEST_F(OrderSubmissionTest, AnUnpaidOrderCanBeCancelled) {
    auto order = place();
    ASSERT_TRUE(order);
    auto out = act<KXMallCancelOrderRequest>(*order->orderCode);
    ASSERT_FALSE(out->error);
    EXPECT_EQ(out->result.as<KXMallCancelOrderReponse>()->status, 200);
    auto stored = server->mallState().orderOf("100861", *order->orderCode);
    EXPECT_EQ(stored->status, -20);
    EXPECT_FALSE(stored->cancelledAt.empty());
    EXPECT_FALSE(server->mallState().markPaid(*order->orderCode));  // a cancelled order is not paid
}

// Paying and cancelling as the payment server and the mall see them together.
TEST_F(OrderSubmissionTest, ACancelGivesBackTheWalletPartAndTheCouponsAndClosesTheOrderForPayment) {
    // The balances a cancel has to restore, checked before anything is spent.
    EXPECT_EQ(coupons(), "1250");
    EXPECT_EQ(sandbox::walletCents(*server, "100861"), 32650);
    auto order = place();
    ASSERT_TRUE(order);
    // 3 x 1 + 2 x 2 cash coupons leave with the order.
    EXPECT_EQ(coupons(), "1243");

    // 100.00 from the wallet, the rest through the wallet app (not paid yet): 156.50 is still due.
    auto part = confirm(*order, "100.00", "ZFB_APP");
    ASSERT_FALSE(part->error) << part->error->domain;
    // The wallet part is taken at once, 32650 - 10000 = 22650 cents, although the rest is still
    // open.
    EXPECT_EQ(sandbox::walletCents(*server, "100861"), 22650);
    EXPECT_EQ(payAmountShown(*order->orderCode), "156.50");

    ASSERT_FALSE(act<KXMallCancelOrderRequest>(*order->orderCode)->error);
    // 22650 + 10000 cents and 1243 + 7 coupons bring both back to their starting values.
    EXPECT_EQ(sandbox::walletCents(*server, "100861"), 32650);
    EXPECT_EQ(coupons(), "1250");
    EXPECT_EQ(payAmountShown(*order->orderCode), "0.00");

    // A cancelled order takes no payment, whichever way it is asked.
    auto walletOnly = confirm(*order, "256.50", "vtr_wallet");
    ASSERT_TRUE(walletOnly->error);
    EXPECT_EQ(walletOnly->error->domain, "订单已取消，无法支付");
    EXPECT_EQ(sandbox::walletCents(*server, "100861"), 32650);
    auto check = KXMallMultiOrderStatusRequest::create();
    check->order_id = order->orderId;
    auto checked = sendAndWait(check)->result.as<KXMallMultiOrderStatusResponse>();
    ASSERT_TRUE(checked);
    // Both are checked, so a check that got no answer cannot pass for a "no".
    EXPECT_TRUE(checked->answered);
    EXPECT_FALSE(checked->isValid);
    EXPECT_EQ(server->mallState().orderByCode(*order->orderCode)->status, -20);
}

// The status is forced in the mall's state without a cancel request. The wallet payment has to
// notice it by itself: the balance stays whole and the ledger's entry ends up closed.
TEST_F(OrderSubmissionTest, AnOrderCancelledElsewhereIsNotPaid) {
    auto order = place();
    ASSERT_TRUE(order);
    ASSERT_TRUE(server->mallState().forceStatus(*order->orderCode, -20));
    auto out = confirm(*order, "256.50", "vtr_wallet");
    ASSERT_TRUE(out->error);
    EXPECT_EQ(out->error->domain, "订单已取消，无法支付");
    EXPECT_EQ(sandbox::walletCents(*server, "100861"), 32650);
    EXPECT_EQ(server->ledger().find(*order->orderId)->status, sandbox::PayStatus::Closed);
}

// Coupons just enough for one order: of two orders sent at once, one is placed.
TEST_F(OrderSubmissionTest, TwoOrdersAtOnceCannotSpendTheSameCoupons) {
    server->ledger().setCoupons("100861", 7);
    server->withState([](Json& root) {
        // A second address makes the two submissions differ, so the loser is refused for its
        // coupons and not as a repeat.
        root["addresses"]["100861"].push_back(Json{{"addressId", "2"},
                                                   {"consignee", "张伟"},
                                                   {"regionId", "440305"},
                                                   {"address", "科技园南区高新南九道9号"},
                                                   {"phoneMobile", "13800138000"}});
        return 0;
    });
    // Both requests come from one settlement made before either is sent, because the first order
    // placed empties the cart.
    auto groups = settle();
    auto one = submission(groups);
    auto other = submission(groups);
    other->userAddressId = "2";
    auto a = std::make_shared<SentOutcome>(), b = std::make_shared<SentOutcome>();
    // The shared pointer is captured by value, so the outcome lives as long as the callback. calls
    // counts the answers and ends the wait below.
    auto into = [](std::shared_ptr<SentOutcome> out) {
        return [out](const RequestResult& r, const std::optional<fnd::Error>& e) {
            ++out->calls;
            out->result = r;
            out->error = e;
        };
    };
    // Sent directly, since sendAndWait() would finish one request before the other starts.
    one->sendReuqest(into(a));
    other->sendReuqest(into(b));
    ASSERT_TRUE(until([&] { return a->calls > 0 && b->calls > 0; }));
    // Which order wins is left open; exactly one must fail, and that one is picked for the message
    // check.
    EXPECT_NE(static_cast<bool>(a->error), static_cast<bool>(b->error));
    const auto& refused = a->error ? a->error : b->error;
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->domain, "您的现金券不足");
    EXPECT_EQ(server->mallState().orders("100861").size(), 1u);
    // 7 - 7 = 0: the placed order took its coupons once, the refused one took none.
    EXPECT_EQ(coupons(), "0");
}

}  // namespace
