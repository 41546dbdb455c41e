/*
 * Drives the sandbox server's local-services endpoints with the app's own request classes and
 * checks the replies a member would get: merchants, orders, comments, billiards tables, sight
 * tickets and pictures. A request is prepared in one of three styles (envelope, order-centre form
 * or merchant query), sent through replyOf, and read back as raw JSON or through the app's model
 * classes. The style decides the reply's keys: "code", "msg" and "data" for envelopes, "Result",
 * "Remark" and "Data" for the other two. State sits in the server, its ledger and the test clock,
 * so the steps within a test build on each other and their order matters.
 */
#include "HttpKit/Local/BilliardsOpenTableRequest.h"
#include "HttpKit/Local/BilliardsOrderListRequest.h"
#include "HttpKit/Local/BilliardsTableInfo.h"
#include "HttpKit/Local/BilliardsTableInfoRequest.h"
#include "HttpKit/Local/BusinessDetailRequest.h"
#include "HttpKit/Local/BusinessListInfo.h"
#include "HttpKit/Local/BusinessdetailInfo.h"
#include "HttpKit/Local/BuyDrinksRequest.h"
#include "HttpKit/Local/BuyGoodsRequest.h"
#include "HttpKit/Local/CategoryRequest.h"
#include "HttpKit/Local/CheckCardStatusReqeust.h"
#include "HttpKit/Local/CheckPayStatusRequest.h"
#include "HttpKit/Local/CityListRequest.h"
#include "HttpKit/Local/CloseTableRequest.h"
#include "HttpKit/Local/CommentInfo.h"
#include "HttpKit/Local/CommentListRequest.h"
#include "HttpKit/Local/CreatOrderRequest.h"
#include "HttpKit/Local/GNBilliardsOrderInfo.h"
#include "HttpKit/Local/GNOrderNumModel.h"
#include "HttpKit/Local/GetOrderInfoRequest.h"
#include "HttpKit/Local/GetOrderListRequest.h"
#include "HttpKit/Local/GetUnPayOrderRequest.h"
#include "HttpKit/Local/LocalReply.h"
#include "HttpKit/Local/MapMerchantRequest.h"
#include "HttpKit/Local/MemberCardPayRequest.h"
#include "HttpKit/Local/O2OShareInfoRequest.h"
#include "HttpKit/Local/OrderInfo.h"
#include "HttpKit/Local/OrderStatusRequest.h"
#include "HttpKit/Local/PostCommentRequest.h"
#include "HttpKit/Local/PraiseRequest.h"
#include "HttpKit/Local/SearchMerchantRequest.h"
#include "HttpKit/Local/TravelOrderDetailInfo.h"
#include "HttpKit/Local/TravelOrderDetailRequest.h"
#include "HttpKit/Local/TravelOrderInfo.h"
#include "HttpKit/Local/TravelOrderRequest.h"
#include "HttpKit/Local/TravelPurchaseRequest.h"
#include "HttpKit/Local/TravelSightRequest.h"
#include "HttpKit/Local/TravelTicketsListModel.h"
#include "LocalTestEnv.h"
#include "platform/gfx/Image.h"

namespace {

// Adds two request builders and two payment helpers to the shared environment. The builders only
// prepare a request, so a test fills in the fields before it hands the request to replyOf.
class LocalHosts : public LocalTestEnv {
protected:
    // R must offer create() and a static url(). The caller receives a prepared request with its
    // business fields still unset, and its reply is judged with envelopeSucceeded.
    template <class R>
    std::shared_ptr<R> envelope() {
        auto r = R::create();
        local::prepareEnvelope(*r, R::url());
        return r;
    }
    // The counterpart for requests that name a kPath instead of a url(). Their replies carry
    // "Result" and "Remark", so they are judged with resultSucceeded and not with
    // envelopeSucceeded.
    template <class R>
    std::shared_ptr<R> form() {
        auto r = R::create();
        local::prepareOrderCentreForm(*r, R::kPath);
        return r;
    }
    // The member pays an order at the cashier, as the payment server settles it.
    void payAtCashier(const std::string& payOrderId) {
        // Pays exactly what the ledger says is due, so a test need not work out the sum itself. A
        // failed ASSERT here ends this helper and not the calling test, which then goes on with an
        // unpaid order.
        auto order = server->ledger().find(payOrderId);
        ASSERT_TRUE(order);
        ASSERT_TRUE(server->ledger().pay(sandbox::cashier::kLocal, payOrderId, order->dueCents()));
    }
    // Takes the O2O trade number, not the ledger's order id. "Result" is "1" once the order is
    // paid and "0" before that, with the reason in "Remark".
    fnd::Value payStatus(const std::string& o2o) {
        auto r = form<CheckPayStatusRequest>();
        r->OrderNo = o2o;
        return replyOf(r);
    }
};

TEST_F(LocalHosts, MerchantsNearByPageAndFilter) {
    auto near = envelope<MapMerchantRequest>();
    near->Longitude = 114.0579, near->Latitude = 22.5431, near->PageIndex = 1, near->PageSize = 500,
    near->City = "深圳";
    auto reply = replyOf(near);
    ASSERT_TRUE(local::envelopeSucceeded(reply)) << reply.dump();
    auto rows = BusinessListInfo::listFrom(local::arrayAt(reply, "data"));
    // A page size of 500 is far above the 41 merchants of the city, so one reply holds them all
    // and the order check below covers the whole list.
    ASSERT_EQ(rows.size(), 41u);
    // Starts at 1 because each row is compared with the one before it. Equal distances are
    // allowed.
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_LE(rows[i - 1]->Distance, rows[i]->Distance);

    struct SearchCase {
        const char* name;
        int64_t category, area, page, size;
        size_t count;
    };
    // The counts follow from the same 41 merchants: at 20 a page, page 1 holds 20 and page 3 holds
    // the last one, 41 - 40 = 1. The other cases use a page of 100, so their count is the full
    // number of matches.
    const SearchCase cases[] = {
        {"", 0, 0, 1, 20, 20},     {"", 0, 0, 3, 20, 1},
        {"喜茶", 0, 0, 1, 100, 1}, {"", 15, 0, 1, 100, 5},  // 甜品饮品
        {"", 2, 0, 1, 100, 8},                              // 休闲娱乐 with its sub-categories
        {"火锅", 0, 0, 1, 100, 5}, {"不存在的店", 0, 0, 1, 100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.category) + " p" + std::to_string(c.page));
        auto search = envelope<SearchMerchantRequest>();
        search->MerchantName = c.name, search->City = "深圳", search->CategoryId = c.category, search->AreaId = c.area;
        search->PageIndex = c.page, search->PageSize = c.size;
        search->Longitude = 114.0579, search->Latitude = 22.5431;
        auto page = BusinessListInfo::listFrom(local::arrayAt(replyOf(search), "data"));
        EXPECT_EQ(page.size(), c.count);
        // The name check runs only for cases with a search term. An empty term matches by category
        // or not at all, and its rows may have any name.
        for (auto& m : page)
            if (*c.name) EXPECT_NE(m->MerchantsName->find(c.name), std::string::npos);
    }
}

TEST_F(LocalHosts, WithoutAPositionMerchantsComeWithoutDistancesInAFixedOrder) {
    // The member's own position: rows by distance, each with one.
    auto near = envelope<MapMerchantRequest>();
    // This request is the contrast for the cases below: with a real position the rows do carry
    // "Distance", so its absence later is caused by the position and not by the endpoint.
    near->Longitude = 114.0579, near->Latitude = 22.5431, near->PageIndex = 1, near->PageSize = 500;
    near->City = "深圳";
    auto located = replyOf(near);
    ASSERT_TRUE(located["data"].is_array() && !located["data"].empty());
    EXPECT_TRUE(located["data"][0].contains("Distance"));

    // The position is optional because "not sent" and "sent as 0,0" are different requests that
    // must lead to the same answer.
    struct Case {
        const char* name;
        std::optional<double> lat, lon;
    } cases[] = {{"none sent", std::nullopt, std::nullopt}, {"0,0", 0.0, 0.0}};
    // Holds the ids in the order of the very first reply. It outlives both cases, so the second
    // case and the name search are measured against the same list.
    std::vector<std::string> firstOrder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Asked twice with identical fields, since an order that is merely arbitrary would pass a
        // single request.
        for (int again = 0; again < 2; ++again) {
            auto r = envelope<MapMerchantRequest>();
            r->Latitude = c.lat, r->Longitude = c.lon, r->PageIndex = 1, r->PageSize = 500, r->City = "深圳";
            auto reply = replyOf(r);
            ASSERT_TRUE(local::envelopeSucceeded(reply)) << reply.dump();
            ASSERT_EQ(reply["data"].size(), 41u);
            std::vector<std::string> order;
            for (const auto& row : reply["data"]) {
                EXPECT_FALSE(row.contains("Distance")) << row.dump();
                order.push_back(row.value("MerId", ""));
            }
            // Filled once: the size check above guarantees 41 ids, so after the first round the
            // vector is no longer empty and later rounds only compare.
            if (firstOrder.empty()) firstOrder = order;
            EXPECT_EQ(order, firstOrder);
        }
        // The list and the name search alike.
        auto search = envelope<SearchMerchantRequest>();
        // A page of 100 still covers all 41 merchants, which makes the two id lists comparable
        // from end to end.
        search->City = "深圳", search->PageIndex = 1, search->PageSize = 100;
        search->Latitude = c.lat, search->Longitude = c.lon;
        auto found = replyOf(search);
        ASSERT_EQ(found["data"].size(), 41u);
        std::vector<std::string> order;
        for (const auto& row : found["data"]) {
            EXPECT_FALSE(row.contains("Distance")) << row.dump();
            order.push_back(row.value("MerId", ""));
        }
        EXPECT_EQ(order, firstOrder);
    }
    // Nothing made up is sent for an unknown position.
    auto unknown = envelope<MapMerchantRequest>();
    unknown->City = "深圳";
    // The comparison is on the dumped text, so the order of the keys counts too. The page fields
    // go out as 0 although they were not set, while the unset position leaves no key behind, not
    // even a null.
    EXPECT_EQ(unknown->businessData().dump(), R"({"PageIndex":0,"PageSize":0,"City":"深圳"})");
}

TEST_F(LocalHosts, CitiesCategoriesAreasAndAMerchantWithItsComments) {
    auto cities = replyOf(envelope<CityListRequest>());
    ASSERT_TRUE(local::envelopeSucceeded(cities));
    EXPECT_EQ(cities["data"]["HotCities"][0]["Name"], "深圳");

    // One request class serves both the categories and the areas. The path given to
    // prepareMerchantQuery decides which of them is asked for.
    auto categories = CategoryRequest::create();
    local::prepareMerchantQuery(*categories, CategoryRequest::kCategoriesPath);
    auto cats = replyOf(categories);
    ASSERT_TRUE(local::resultSucceeded(cats));
    EXPECT_EQ(cats["Data"][0]["Name"], "美食");
    EXPECT_EQ(cats["Data"][0]["SubCategorys"][0]["Name"], "火锅");

    auto areas = CategoryRequest::create();
    // The city is part of the path here and not a field of the request, so each city needs its own
    // prepared request.
    local::prepareMerchantQuery(*areas, CategoryRequest::areasPath("广州"));
    auto a = replyOf(areas);
    ASSERT_TRUE(local::resultSucceeded(a));
    EXPECT_EQ(a["Data"][0]["SubAdress"][0]["Name"], "天河区");

    auto detail = envelope<BusinessDetailRequest>();
    detail->MerId = "1001";
    auto d = BusinessdetailInfo::fromDictionary(replyOf(detail)["data"]);
    ASSERT_TRUE(d && d->Comment);
    EXPECT_EQ(d->MerchantsName.value_or(""), "蜀香老火锅(福田车公庙店)");
    // These 65 comments also explain the page sizes further down: at 20 a page, three pages are
    // full and the fourth holds 65 - 60 = 5.
    EXPECT_EQ(d->CommentCount, 65);
    EXPECT_EQ(d->Photos.size(), 3u);
    EXPECT_FALSE(d->openingRanges().empty());
    // A fresh request is built for the unknown id, so nothing from the first lookup is sent along
    // with it.
    detail = envelope<BusinessDetailRequest>();
    detail->MerId = "0";
    auto missing = replyOf(detail);
    EXPECT_EQ(text(missing, "msg"), "商户不存在");

    signInHere("100861");
    // Type 0 lists all comments of the merchant and type 1 only those with pictures, which is why
    // the second kind is checked for non-empty pics below.
    auto page = [&](int64_t type, int64_t index) {
        auto r = CommentListRequest::create();
        r->UserId = "100861", r->MerId = "1001", r->Type = type, r->PageIndex = index, r->PageSize = 20;
        local::prepareMerchantQuery(*r, CommentListRequest::kPath);
        return CommentInfo::listFrom(local::arrayAt(replyOf(r), "Data"));
    };
    EXPECT_EQ(page(0, 1).size(), 20u);
    EXPECT_EQ(page(0, 4).size(), 5u);
    auto withPhotos = page(1, 1);
    EXPECT_EQ(withPhotos.size(), 13u);
    for (auto& c : withPhotos) EXPECT_FALSE(c->pics.empty());

    // Read before the like is given, because both its flag and its number of likes are compared
    // with the same comment afterwards.
    auto first = page(0, 1).front();
    EXPECT_EQ(first->is_favorite, 1);
    auto praise = [&] {
        auto r = PraiseRequest::create();
        r->UserId = "100861", r->CommentId = first->com_id;
        local::prepareMerchantQuery(*r, PraiseRequest::kPath);
        return replyOf(r);
    };
    // The first like is accepted and the second is refused with a reason. Both go to the same
    // comment, whose id was taken from the first listing.
    EXPECT_EQ(text(praise(), "Result"), "1");
    auto twice = praise();
    EXPECT_EQ(text(twice, "Result"), "0");
    EXPECT_EQ(text(twice, "Remark"), "您已经点过赞了");
    // Fetched again, since the model read earlier does not follow the server. The flag goes from 1
    // to 0, so 1 means the member can still like the comment. Two attempts add one like, not two.
    auto after = page(0, 1).front();
    EXPECT_EQ(after->is_favorite, 0);
    EXPECT_EQ(after->likes, first->likes + 1);
}

TEST_F(LocalHosts, AMerchantOrderFromCreationToPaymentAndComment) {
    signInHere("100861");  // 1250 cash coupons
    // The amount is written as decimal text and parsed here. The result of the parse is used
    // unchecked, so callers must pass text that Money can read.
    auto create = [&](const char* amount, int64_t coupons) {
        auto r = form<CreatOrderRequest>();
        r->Amount = *Money::parse(amount), r->Coupon = coupons, r->UserName = "张伟", r->CardNo = "8800100861";
        r->Mobile = "13800138000", r->MerId = "1001";
        return replyOf(r);
    };
    // 5000 coupons against the 1250 held. The refusal must leave the balance alone, as the next
    // order takes its coupons from it.
    auto tooMany = create("30", 5000);
    EXPECT_EQ(text(tooMany, "Result"), "0");
    EXPECT_EQ(text(tooMany, "Remark"), "现金券不足");

    auto made = create("12.50", 5);
    ASSERT_TRUE(local::resultSucceeded(made)) << made.dump();
    // One order has three numbers that are not interchangeable: the first is used for the payment
    // status and comments, the second for the order check just below, and the third is the key in
    // the ledger.
    std::string o2o = text(made["Data"], "O2O_trade_no"), trade = text(made["Data"], "C2B_trade_no"),
                payId = text(made["Data"], "C2B_Order_ID");

    // This check succeeds while the payment check after it still says unpaid, so "IsSucc" tells
    // that the order matches what was sent and says nothing about payment.
    auto check = form<OrderStatusRequest>();
    check->Coupon = "5", check->O2O_Order_Number = o2o, check->C2B_Order_Number = trade, check->CardNo = "8800100861";
    EXPECT_EQ(text(replyOf(check)["Data"], "IsSucc"), "1");

    auto unpaid = payStatus(o2o);
    EXPECT_EQ(text(unpaid, "Result"), "0");
    EXPECT_EQ(text(unpaid, "Remark"), "订单未支付");
    // 12.50 yuan is held as 1250 cents. The five coupons are kept apart and do not lower the
    // amount.
    EXPECT_EQ(server->ledger().find(payId)->amountCents, 1250);
    payAtCashier(payId);
    auto paid = payStatus(o2o);
    EXPECT_EQ(text(paid, "Result"), "1");
    EXPECT_EQ(text(paid, "Remark"), "支付成功");

    // Status 1 asks for paid orders. Exactly one row is expected, so this also shows that the
    // refused attempt with 5000 coupons left no order behind.
    auto list = form<GetOrderListRequest>();
    list->PageIndex = 1, list->PageSize = 20, list->Status = 1;
    auto listed = replyOf(list);
    ASSERT_TRUE(local::objectAt(listed, "Data"));
    auto rows = local::arrayAt(*local::objectAt(listed, "Data"), "Details");
    ASSERT_TRUE(rows && rows->size() == 1);
    auto info = OrderInfo::fromDictionary((*rows)[0]);
    EXPECT_EQ(info->Amount.value_or(""), "12.50");
    EXPECT_EQ(info->Coupon.value_or(""), "5");
    EXPECT_EQ(info->IsComment.value_or(""), "0");

    // The picture has to be stored before the comment is sent, as the comment carries only the key
    // that the upload returns.
    const std::string photo = uploadCommentPhoto("100861", "a1");
    ASSERT_FALSE(photo.empty());
    // The order id is the only thing that varies. A second call for the same order therefore
    // repeats the same picture as well, and the answer names the order as the reason, not the
    // picture.
    auto comment = [&](const std::string& orderId) {
        auto r = envelope<PostCommentRequest>();
        r->uId = "100861", r->orderType = "1", r->orderId = orderId, r->merId = "1001", r->userName = "8800100861";
        r->stars = "5", r->content = "锅底很香，服务周到。", r->photos = {photo};
        return replyOf(r);
    };
    EXPECT_EQ(text(comment(o2o), "code"), "0");
    auto again = comment(o2o);
    EXPECT_EQ(text(again, "msg"), "该订单已评价");
    // No UserId is set, so the listing also works without one. The first row is taken as the
    // newest comment.
    auto newest = CommentListRequest::create();
    newest->MerId = "1001", newest->PageIndex = 1, newest->PageSize = 20;
    local::prepareMerchantQuery(*newest, CommentListRequest::kPath);
    auto top = CommentInfo::listFrom(local::arrayAt(replyOf(newest), "Data")).front();
    EXPECT_EQ(top->content.value_or(""), "锅底很香，服务周到。");
    // Signed as the fixture's commenters are: surname and mobile, its last four hidden.
    EXPECT_EQ(top->user_name.value_or(""), "张1380013****");
    ASSERT_EQ(top->pics.size(), 1u);

    // The server composes the sentence itself: the merchant's name comes from the id and the
    // amount saved from the price field, which here carries the five coupons.
    auto share = envelope<O2OShareInfoRequest>();
    share->uId = "100861", share->type = "5", share->price = "5", share->merchantId = "1001";
    auto s = replyOf(share);
    ASSERT_TRUE(local::envelopeSucceeded(s));
    EXPECT_EQ(text(s["data"], "msg"),
              "我在蜀香老火锅(福田车公庙店)消费，用现金券省了5元，一起来Vantoria会员俱乐部吧！");

    // Another member can neither read nor comment on it.
    signInHere("100864");
    // Someone else's order gets the same remark as an order that does not exist, so the reply does
    // not reveal that the number is in use.
    EXPECT_EQ(text(payStatus(o2o), "Remark"), "订单不存在");
    auto r = envelope<PostCommentRequest>();
    r->uId = "100864", r->orderType = "1", r->orderId = o2o, r->merId = "1001", r->stars = "1", r->content = "差";
    EXPECT_EQ(text(replyOf(r), "msg"), "订单不存在");
}

// A comment holds only pictures its member stored and no comment holds yet, at most six, and the
// member's own portrait whatever the client names; pictures no comment took are gone after a day.
TEST_F(LocalHosts, ACommentTakesOnlyTheMembersOwnUnusedUploadsAndItsOwnPortrait) {
    // The other member uploads while signed in, and then the session changes to the member under
    // test. That leaves one stored picture that belongs to somebody else.
    signInHere("100864");
    const std::string theirs = uploadCommentPhoto("100864", "b1");
    signInHere("100861");
    std::vector<std::string> mine;
    // Seven pictures are the smallest set that exceeds the limit of six. The first six later go
    // into the accepted comment.
    for (int i = 0; i < 7; ++i) mine.push_back(uploadCommentPhoto("100861", "m" + std::to_string(i)));
    const std::string spare = uploadCommentPhoto("100861", "spare");
    for (const auto& k : mine) ASSERT_FALSE(k.empty());
    ASSERT_FALSE(theirs.empty());
    ASSERT_FALSE(spare.empty());
    // An amount of 0 with 5 coupons leaves nothing for the cashier, so the order needs no payment
    // step. A failed call or an unreadable reply gives an empty string, which the caller has to
    // check.
    auto paidOrder = [&] {
        httplib::Client c("127.0.0.1", server->port());
        auto r = c.Post("/sandbox/local/merchant-order?member=100861&merId=1001&amount=0&coupon=5");
        auto v = r ? fnd::json::parse(r->body) : std::nullopt;
        return v ? text((*v)["data"], "O2O_Order_Number") : std::string();
    };
    // Photos are taken by value and moved into the request, so the cases can pass their lists
    // repeatedly without losing them.
    auto comment = [&](const std::string& orderId, std::vector<std::string> photos) {
        auto r = envelope<PostCommentRequest>();
        r->uId = "100861", r->orderType = "1", r->orderId = orderId, r->merId = "1001", r->userName = "8800100861";
        r->stars = "4", r->content = "环境不错", r->photos = std::move(photos);
        r->headPic = "javascript:alert(1)";
        return replyOf(r);
    };
    const std::string order = paidOrder();
    ASSERT_FALSE(order.empty());
    struct Case {
        const char* name;
        std::vector<std::string> photos;
        const char* msg;
    };
    // Two cases contain mine[0], which is good by itself, next to a key that is not acceptable.
    // They show that one bad key refuses the whole comment.
    const Case cases[] = {
        {"a key never uploaded", {"userComment_100861_image0_20260101080000_zz"}, "图片无效，请重新上传"},
        {"another member's picture", {mine[0], theirs}, "图片无效，请重新上传"},
        {"one picture twice", {mine[0], mine[0]}, "图片无效，请重新上传"},
        {"seven pictures", mine, "最多上传6张图片"},
    };
    // All cases use the same order. That works only if a refusal neither marks the order as
    // commented nor takes up its pictures, and the accepted comment below relies on both.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text(comment(order, c.photos), "msg"), c.msg);
    }
    // Takes m0 to m5, exactly the limit of six. The seventh picture and the spare one stay without
    // a comment.
    auto posted = comment(order, std::vector<std::string>(mine.begin(), mine.begin() + 6));
    ASSERT_EQ(text(posted, "code"), "0") << posted.dump();
    auto newest = CommentListRequest::create();
    newest->MerId = "1001", newest->PageIndex = 1, newest->PageSize = 20;
    local::prepareMerchantQuery(*newest, CommentListRequest::kPath);
    auto top = CommentInfo::listFrom(local::arrayAt(replyOf(newest), "Data")).front();
    EXPECT_EQ(top->content.value_or(""), "环境不错");
    EXPECT_EQ(top->head_pic.value_or(""), server->baseUrl() + "/images/portrait/100861_160X160.jpg");
    EXPECT_EQ(top->pics.size(), 6u);
    // A picture another comment holds is not taken again.
    EXPECT_EQ(text(comment(paidOrder(), {mine[0]}), "msg"), "图片无效，请重新上传");

    // A day on, the picture no comment took is deleted; those of the comment stay.
    clock->set(clock->now() + 86401);
    // An upload goes in after the clock has moved and before the lookups, so a store that clears
    // old pictures when it takes a new one has had its occasion. 86401 seconds is one day and one
    // second.
    ASSERT_FALSE(uploadCommentPhoto("100861", "later").empty());
    httplib::Client c("127.0.0.1", server->port());
    auto gone = c.Get(("/o2o/upload/" + spare).c_str());
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->status, 404);
    // This picture is as old as the deleted one. The only difference is that a comment holds it.
    auto kept = c.Get(("/o2o/upload/" + mine[0]).c_str());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->status, 200);
}

TEST_F(LocalHosts, TheOrderCentreRefusesWhatItCannotTake) {
    signInHere("100861");
    struct Case {
        const char* name;
        const char* merId;
        const char* amount;
        int64_t coupons;
        const char* cardNo;
        const char* remark;
    };
    // Each case is wrong in one respect, so the remark shows which check refused it. In the last
    // one the amount is 0 but coupons are given, which gets it past the check for nothing to pay.
    // 1251 is one more than the 1250 held.
    const Case cases[] = {
        {"a merchant without payment in the app", "1032", "30", 0, "8800100861", "该商户暂不支持在线买单"},
        {"an unknown merchant", "99", "30", 0, "8800100861", "商户不存在"},
        {"nothing to pay", "1001", "0", 0, "8800100861", "请输入消费金额"},
        {"someone else's card", "1001", "30", 0, "8800100864", "会员卡号不符"},
        {"more coupons than the member holds", "1001", "0", 1251, "8800100861", "现金券不足"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = form<CreatOrderRequest>();
        r->MerId = c.merId, r->Amount = *Money::parse(c.amount), r->Coupon = c.coupons, r->CardNo = c.cardNo;
        auto reply = replyOf(r);
        EXPECT_EQ(text(reply, "Result"), "0");
        EXPECT_EQ(text(reply, "Remark"), c.remark);
    }
    // Paid with cash coupons only, an order is paid at once and needs no cashier: the ledger holds
    // it as paid, with nothing left to pay.
    auto r = form<CreatOrderRequest>();
    // No amount is set, and the 1250 coupons are the member's whole balance. That the order
    // succeeds also proves that none of the refused cases above spent a coupon.
    r->MerId = "1001", r->Coupon = 1250, r->CardNo = "8800100861";
    auto made = replyOf(r);
    ASSERT_TRUE(local::resultSucceeded(made));
    auto held = server->ledger().find(text(made["Data"], "C2B_Order_ID"));
    ASSERT_TRUE(held);
    EXPECT_EQ(held->status, sandbox::PayStatus::Paid);
    EXPECT_EQ(held->dueCents(), 0);
    EXPECT_EQ(text(payStatus(text(made["Data"], "O2O_trade_no")), "Result"), "1");
    // A single coupon is now too many, so the order above has taken all 1250 and not merely
    // recorded them.
    auto again = form<CreatOrderRequest>();
    again->MerId = "1001", again->Coupon = 1, again->CardNo = "8800100861";
    EXPECT_EQ(text(replyOf(again), "Remark"), "现金券不足");
}

TEST_F(LocalHosts, TheMerchantsOrderForThePayCodeAndTheUnpaidCounts) {
    signInHere("100861");
    // Asks for the order that is waiting at the member's pay code. It is called before there is
    // one, while there is one, and after its time has run out.
    auto latest = [&] {
        auto r = form<GetOrderInfoRequest>();
        r->UId = "100861";
        return replyOf(r);
    };
    EXPECT_EQ(text(latest(), "Result"), "0");
    // The merchant's side has no request class here, so the order comes from a sandbox endpoint,
    // with its values in the query string.
    auto made = sendPost("/sandbox/local/merchant-order?member=100861&merId=1002&amount=88.80&coupon=20");
    ASSERT_TRUE(made);
    auto order = OrderInfo::fromDictionary(latest()["Data"]);
    ASSERT_TRUE(order);
    EXPECT_EQ(order->MerchantsName.value_or(""), "潮汕牛肉火锅(南山海岸城店)");
    EXPECT_EQ(order->Amount.value_or(""), "88.80");
    EXPECT_EQ(order->Is_Coupon.value_or(""), "0");

    // The counts are separate for each kind of order. The one just made shows up under "ShopOrder"
    // and leaves "TravelOrder" at 0.
    auto counts = envelope<GetUnPayOrderRequest>();
    counts->UId = "100861";
    auto c = replyOf(counts);
    ASSERT_TRUE(local::envelopeSucceeded(c));
    EXPECT_EQ(text(c["data"], "ShopOrder"), "1");
    EXPECT_EQ(text(c["data"], "TravelOrder"), "0");

    // Ten minutes later the merchant's order no longer waits at the pay code.
    clock->set(clock->now() + 11 * 60);
    EXPECT_EQ(text(latest(), "Result"), "0");

    counts = envelope<GetUnPayOrderRequest>();
    counts->UId = "100862";  // someone else's counts
    EXPECT_EQ(text(replyOf(counts), "msg"), "用户信息不符");
}

TEST_F(LocalHosts, ABilliardsTableOpenedSuppliedClosedAndPaidByCard) {
    // The member id is a parameter so that it can differ from the session. The server compares the
    // two: without a session it asks for a sign-in, and with another member's id it answers that
    // the user does not match.
    auto tableInfo = [&](const char* uid) {
        auto r = envelope<BilliardsTableInfoRequest>();
        r->UId = uid, r->merId = "9001", r->btId = "900101";
        return replyOf(r);
    };
    auto anonymous = tableInfo("100861");
    EXPECT_EQ(text(anonymous, "msg"), "请先登录");

    signInHere("100861");
    auto free = BilliardsTableInfo::fromDictionary(tableInfo("100861")["data"]);
    ASSERT_TRUE(free);
    EXPECT_EQ(free->TableStatus.value_or(""), "1");
    EXPECT_EQ(free->OrderId.value_or("<none>"), "");
    EXPECT_EQ(text(tableInfo("100864"), "msg"), "用户信息不符");

    // Opening creates the order. Its id is not read from this reply but from the table's
    // information, where the status has changed from 1 to 2.
    auto open = envelope<BilliardsOpenTableRequest>();
    open->uId = "100861", open->merId = "9001", open->btId = "900101", open->mobile = "13800138000";
    ASSERT_TRUE(local::envelopeSucceeded(replyOf(open)));
    auto running = BilliardsTableInfo::fromDictionary(tableInfo("100861")["data"]);
    EXPECT_EQ(running->TableStatus.value_or(""), "2");
    EXPECT_EQ(running->EndTime.value_or("<none>"), "");
    // All later steps need this id: buying goods, closing, the bill and the payment. The test
    // therefore stops if it is empty.
    std::string orderId = running->OrderId.value_or("");
    ASSERT_FALSE(orderId.empty());

    auto buy = envelope<BuyGoodsRequest>();
    buy->merId = "9001", buy->uId = "100861", buy->orderId = orderId, buy->buyList = {{"G900103", 2}};
    ASSERT_TRUE(local::envelopeSucceeded(replyOf(buy)));

    // The clock moves while the table is open, which makes the played time exactly 90 minutes.
    // Closing must come after this step.
    clock->set(clock->now() + 90 * 60);
    auto close = envelope<CloseTableRequest>();
    close->uId = "100861", close->merId = "9001", close->btId = "900101", close->orId = orderId;
    auto closed = replyOf(close);
    ASSERT_TRUE(local::envelopeSucceeded(closed));
    // The reply's "data" is the closing time as text. It is 09:30 because the test clock starts at
    // 08:00 and was moved by an hour and a half.
    EXPECT_EQ(text(closed, "data"), "2026-01-01 09:30:00");

    auto detail = envelope<BuyDrinksRequest>();
    detail->merId = "9001", detail->orId = orderId, detail->uId = "100861";
    // The bill adds up in both columns. In money, 90.00 for the table and 15.00 for the goods give
    // 105.00. In coupons, the table takes 30 of the 34, so the goods account for the other 4.
    auto bill = GNBilliardsOrderInfo::fromDictionary(replyOf(detail)["data"]);
    ASSERT_TRUE(bill);
    EXPECT_EQ(bill->RateAmount.value_or(""), "90.00");  // an hour and a half: two hours begun at 45 yuan
    EXPECT_EQ(bill->RateTableCoupon.value_or(""), "30");
    EXPECT_EQ(bill->DrinkAmount.value_or(""), "15.00");  // two at 7.5
    EXPECT_EQ(bill->OrderAmount.value_or(""), "105.00");
    EXPECT_EQ(bill->OrderCoupon.value_or(""), "34");
    EXPECT_EQ(bill->OrderStatus.value_or(""), "0");

    // The request names only the card. Whether it may be read depends on the session, so another
    // member's card number is refused.
    auto card = [&](const char* cardNo) {
        auto r = envelope<CheckCardStatusReqeust>();
        r->cardNo = cardNo;
        return replyOf(r);
    };
    auto mine = card("8800100861");
    EXPECT_EQ(text(mine["data"], "card"), "500.00");
    EXPECT_EQ(text(mine["data"], "coupon"), "1250");
    auto someoneElses = card("8800100864");
    EXPECT_EQ(text(someoneElses, "msg"), "该会员卡不属于当前用户");

    // The order stays the same and only the card varies, which allows the same bill to be tried
    // with a card that is not the member's, with the right one, and once more after payment.
    auto pay = [&](const char* cardNo) {
        auto r = envelope<MemberCardPayRequest>();
        r->merId = "9001", r->payType = "0", r->cardNo = cardNo, r->orId = orderId;
        return replyOf(r);
    };
    EXPECT_EQ(text(pay("8800100864"), "msg"), "该会员卡不属于当前用户");
    ASSERT_TRUE(local::envelopeSucceeded(pay("8800100861")));
    EXPECT_EQ(text(pay("8800100861"), "msg"), "订单已支付");
    // Read after the repeated attempt too, so this shows a single deduction: 500.00 - 105.00 =
    // 395.00 on the card and 1250 - 34 = 1216 coupons.
    mine = card("8800100861");
    EXPECT_EQ(text(mine["data"], "card"), "395.00");
    EXPECT_EQ(text(mine["data"], "coupon"), "1216");

    // Status 1 lists the paid orders. The row also names the way of payment, which the server
    // derived from the card payment above.
    auto list = envelope<BilliardsOrderListRequest>();
    list->UId = "100861", list->Status = 1, list->pageSize = 20, list->pageIndex = 1;
    auto paidReply = replyOf(list);
    auto paidRows = local::arrayAt(paidReply, "data");
    ASSERT_TRUE(paidRows && paidRows->size() == 1);
    EXPECT_EQ(text((*paidRows)[0], "OrderAmount"), "105.00");
    EXPECT_EQ(text((*paidRows)[0], "PayType"), "会员卡支付");
}

TEST_F(LocalHosts, ATableInUseDisabledOrUnknownIsNotOpened) {
    // Looks a table up without changing it. The table id is the variable part, the hall stays
    // 9001.
    auto info = [&](const char* uid, const char* btId) {
        auto r = envelope<BilliardsTableInfoRequest>();
        r->UId = uid, r->merId = "9001", r->btId = btId;
        return replyOf(r);
    };
    // Returns the whole reply, refusals included, since the cases compare its message.
    auto open = [&](const char* uid, const char* btId) {
        auto r = envelope<BilliardsOpenTableRequest>();
        r->uId = uid, r->merId = "9001", r->btId = btId, r->mobile = "13800138000";
        return replyOf(r);
    };
    // Another member plays at 900102 (李娜 of 13600136000 has a table of her own running from the start).
    signInHere("100862");
    ASSERT_TRUE(local::envelopeSucceeded(open("100862", "900102")));
    signInHere("100861");
    struct Case {
        const char* btId;
        BilliardsTableState state;
        const char* openMsg;
    };
    // One case for each reason that decides whether a table opens. The free table is the control:
    // the same call succeeds there, so the refusals are due to the state of the other two.
    const Case cases[] = {
        {"900102", BilliardsTableState::UsedByOther, "此球台正被使用"},
        {"900108", BilliardsTableState::Disabled, "此球台已禁用"},
        {"900103", BilliardsTableState::Free, "成功"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.btId);
        // The state is read before the attempt to open. For the free table the attempt succeeds,
        // and a later look would no longer find it free.
        auto table = BilliardsTableInfo::fromDictionary(info("100861", c.btId)["data"]);
        ASSERT_TRUE(table);
        EXPECT_EQ(table->stateForMember(), c.state);
        EXPECT_EQ(text(open("100861", c.btId), "msg"), c.openMsg);
    }
    // A code the hall no longer knows: success without "data".
    auto gone = info("100861", "900199");
    EXPECT_EQ(text(gone, "code"), "0");
    EXPECT_FALSE(gone.contains("data"));
}

TEST_F(LocalHosts, SightTicketsBoughtForADayWithinSevenAndPaid) {
    signInHere("100861");
    auto sight = envelope<TravelSightRequest>();
    sight->sId = "7002", sight->type = "1";
    auto list = TravelTicketsListModel::fromDictionary(replyOf(sight)["data"]);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->touristName.value_or(""), "欢乐谷");
    EXPECT_EQ(list->serverDate.value_or(""), "2026-01-01");
    ASSERT_EQ(list->tickets.size(), 4u);

    // Everything but the date and the two numbers of people is fixed, so a refusal can be traced
    // to one of these three.
    auto buy = [&](const char* date, int64_t adults, int64_t children) {
        auto r = envelope<TravelPurchaseRequest>();
        r->userId = "100861", r->merId = "7002", r->cardNo = "8800100861", r->priceType = "1";
        r->merchantName = "欢乐谷", r->userName = "张伟", r->userDate = date;
        // Builds the order line from the second ticket of the list just received, so the price
        // comes from the server's own data. A line is produced even for no adults and no children,
        // and it is the server that refuses it.
        r->tickets = {*TravelPurchaseRequestTicket::lineFor(*list->tickets[1], adults, children)};
        return replyOf(r);
    };
    // With today being 1 January, the days allowed run from the 1st to the 7th. The 8th is the
    // first one outside, and the purchase below uses the 7th, the last one inside.
    EXPECT_EQ(text(buy("2026-01-08", 1, 0), "msg"), "游玩日期须在七天之内");  // today and six more
    EXPECT_EQ(text(buy("2026-01-03", 0, 0), "msg"), "请选择门票");
    // The two refused attempts must not leave orders behind, because the list further down is
    // expected to hold exactly this one.
    auto bought = GNOrderNumModel::fromDictionary(buy("2026-01-07", 2, 1)["data"]);
    ASSERT_TRUE(bought);
    EXPECT_EQ(bought->tickets.size(), 1u);                                                    // issued with the order
    // In cents this is 2 × 25850 = 51700 for the adults plus 12900 for the child, together 64600.
    EXPECT_EQ(server->ledger().find(bought->c2b_order_id.value_or(""))->amountCents, 64600);  // 2 × 258.50 + 129
    EXPECT_EQ(text(payStatus(bought->o2o_trade_no.value_or("")), "Result"), "0");
    payAtCashier(bought->c2b_order_id.value_or(""));
    EXPECT_EQ(text(payStatus(bought->o2o_trade_no.value_or("")), "Result"), "1");

    auto orders = envelope<TravelOrderRequest>();
    orders->UserId = "100861", orders->orderType = 0;
    auto rows = TravelOrderInfo::listFrom(local::arrayAt(replyOf(orders), "data"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->price.value_or(""), "646.00");
    EXPECT_EQ(rows[0]->coupon.value_or(""), "75");
    EXPECT_EQ(rows[0]->useDate.value_or(""), "2026-01-07");

    auto detail = envelope<TravelOrderDetailRequest>();
    // The detail is asked for by the row's tId, which is neither the trade number nor the ledger's
    // id used for the payment.
    detail->orderId = rows[0]->tId.value_or("");
    auto d = replyOf(detail);
    ASSERT_TRUE(local::envelopeSucceeded(d)) << d.dump();
    ASSERT_EQ(d["data"]["tickets"].size(), 1u);
    EXPECT_EQ(text(d["data"]["tickets"][0], "adultTickets"), "2");

    signInHere("100864");
    detail = envelope<TravelOrderDetailRequest>();
    // The same id that has just worked for its owner, so only the changed session can be the
    // reason for the refusal.
    detail->orderId = rows[0]->tId.value_or("");
    EXPECT_EQ(text(replyOf(detail), "msg"), "订单不存在");
}

TEST_F(LocalHosts, OrdersAndTheirPaymentSurviveARestart) {
    // Declared before the restarts and kept until the test ends, because all servers started below
    // read from and write to this one directory.
    testsupport::TempDir state;
    const int port = server->port();
    // Replaces the fixture's server by a new one on the same port and the same state directory, so
    // the client keeps its address and anything not written to the directory is lost.
    auto restart = [&] {
        // The client's pooled connections lead to the server that is about to stop. They are
        // closed first so that the next request opens a new one.
        net::HttpClient::shared().closeAllConnections();
        server->stop();
        auto settings = sandbox::loadSettings(testsupport::sourceDir() / "config" / "development.json");
        server = std::make_unique<sandbox::Server>(settings, sandbox::defaultDataDir(testsupport::sourceDir()));
        // State directory and clock are set before start, so the very first request already sees
        // the kept orders and the test's time.
        server->keepStateIn(state.path());
        server->setClock([c = clock] { return c->now(); });
        server->start(port);
    };
    // Moves the fixture onto the state directory before anything is ordered. Without this step the
    // order would be made on a server that was not told to keep its state there.
    restart();
    signInHere("100861");
    auto create = form<CreatOrderRequest>();
    create->Amount = *Money::parse("30"), create->Coupon = 5, create->CardNo = "8800100861", create->MerId = "1003";
    auto made = replyOf(create);
    ASSERT_TRUE(local::resultSucceeded(made)) << made.dump();
    const std::string o2o = text(made["Data"], "O2O_trade_no"), payId = text(made["Data"], "C2B_Order_ID");

    // This restart falls between order and payment. It has to bring back both records of the
    // order: the one behind the payment check and the one in the ledger.
    restart();
    signInHere("100861");  // sessions live in memory only
    auto unpaid = payStatus(o2o);
    EXPECT_EQ(text(unpaid, "Remark"), "订单未支付") << unpaid.dump();
    ASSERT_TRUE(server->ledger().find(payId));
    EXPECT_EQ(server->ledger().find(payId)->amountCents, 3000);
    payAtCashier(payId);
    EXPECT_EQ(text(payStatus(o2o), "Result"), "1");

    // The last restart follows the payment, so now the paid state has to come back instead of a
    // merely pending one.
    restart();
    signInHere("100861");
    EXPECT_EQ(text(payStatus(o2o), "Result"), "1");
    auto card = envelope<CheckCardStatusReqeust>();
    card->cardNo = "8800100861";
    // 1250 - 5 = 1245. A balance of 1250 would mean the spending was forgotten, and 1240 that it
    // was applied again when the state was read back.
    EXPECT_EQ(text(replyOf(card)["data"], "coupon"), "1245");  // the five coupons spent once
}

TEST_F(LocalHosts, PicturesAtTheSizeTheImageStoreIsAskedFor) {
    struct Case {
        const char* path;
        const char* type;
        int width, height;
    };
    // The size follows "w" and "h" in the query. The one path without a query comes in the
    // picture's own size, 640 by 400, and shows that nothing is scaled unless asked for.
    const Case cases[] = {
        {"/o2o/merchant/img/logo1001.png?imageView2/1/w/120/h/120", "image/png", 120, 120},
        {"/o2o/merchant/img/m1001_1.jpg", "image/jpeg", 640, 400},
        {"/o2o/billiards/img/hall9001.png?imageView2/1/w/180/h/180", "image/png", 180, 180},
        {"/o2o/travel/img/sight7001.jpg?imageView2/1/w/750/h/400", "image/jpeg", 750, 400},
    };
    httplib::Client c("127.0.0.1", server->port());
    for (const auto& k : cases) {
        SCOPED_TRACE(k.path);
        auto res = c.Get(k.path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->get_header_value("Content-Type"), k.type);
        // The size is taken from the decoded picture, so the bytes must really be an image of
        // these measures and not just carry the right content type.
        auto picture = gfx::Image::decode(res->body);
        EXPECT_EQ(picture.pixelWidth(), k.width);
        EXPECT_EQ(picture.pixelHeight(), k.height);
    }
    // Steps out of the picture directory while ending in an ordinary picture name. Such a path is
    // answered as not found.
    EXPECT_EQ(c.Get("/o2o/merchant/img/../../etc/passwd.png")->status, 404);
}

}  // namespace
