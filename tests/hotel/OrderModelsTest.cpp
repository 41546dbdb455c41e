/*
 * Checks the hotel order models on their own, with no screen and no server. Order details and
 * stock check replies are built from JSON values and read back, while order and stock check
 * requests are turned into the dictionary they send. The cases fix how codes become the texts
 * shown, which fields are left out, and how the totals follow from price, quantity and delivery
 * fee.
 */
#include <gtest/gtest.h>

#include "HttpKit/Hotel/KXHotelOrderDetail.h"
#include "HttpKit/Hotel/KXHotelOrderRequest.h"
#include "HttpKit/Hotel/KXHotelValidRequest.h"

TEST(HotelOrderModelsTest, StatusTextsFollowTheCodeAndKeepTheServersTextForOthers) {
    // A null entry leaves its field out of the dictionary. A known code wins over the server's
    // text: "1" sent with "x" still shows "待处理", and "32" sent as "待支付" shows "待付款". The code "3"
    // has no text of its own and passes the server's on, and "7" without one gives an empty
    // string.
    struct Case {
        const char* status;
        const char* sentText;
        const char* shown;
    } cases[] = {
        {nullptr, nullptr, "待处理"}, {"-99", nullptr, "已删除"},    {"-1", nullptr, "下单失败"},
        {"1", "x", "待处理"},         {"2", nullptr, "确认中"},      {"4", nullptr, "已确认"},
        {"8", nullptr, "已取消"},     {"16", nullptr, "已成功"},     {"32", "待支付", "待付款"},
        {"64", nullptr, "已付款"},    {"3", "部分确认", "部分确认"}, {"7", nullptr, ""},
    };
    for (const auto& c : cases) {
        fnd::Value d = fnd::Value::object();
        if (c.status) d["status"] = c.status;
        if (c.sentText) d["orderStatusDesc"] = c.sentText;
        auto order = KXHotelOrderDetail::initWithDictionary(d);
        EXPECT_EQ(order->orderStatusDesc(), c.shown) << (c.status ? c.status : "none");
    }
}

TEST(HotelOrderModelsTest, PrepaidByRatePlanCategoryThenProductTypeAndTheDateParts) {
    // Categories "501" and "502" are prepaid even with product type "1". With "500" or no category
    // the product type decides: "3" is prepaid, "1" is not.
    struct Case {
        const char* category;
        const char* productType;
        bool prepaid;
    } cases[] = {{"502", "1", true}, {"501", "1", true}, {"500", "3", true}, {"500", "1", false}, {nullptr, "3", true}};
    for (const auto& c : cases) {
        fnd::Value d = {{"productTypeCode", c.productType}};
        // The category sits inside the first order item. Without one the whole list is missing, so
        // the model must cope with that too.
        if (c.category) d["orderItemPOList"] = fnd::Value::array({{{"ratePlanCategory", c.category}}});
        EXPECT_EQ(KXHotelOrderDetail::initWithDictionary(d)->isPrePay(), c.prepaid) << (c.category ? c.category : "-");
    }
    auto order = KXHotelOrderDetail::initWithDictionary({{"startTimeSpan", "2026-01-05 00:00:00"},
                                                         {"endTimeSpan", "2026-01-07"},
                                                         {"payType", "X"},
                                                         {"guestPOList", fnd::Value::array({{{"name", "张伟"}}})}});
    // The time after the space is cut off, and a date without a time comes back unchanged.
    EXPECT_EQ(order->startTimeSpanDate(), "2026-01-05");
    EXPECT_EQ(order->endTimeSpanDate(), "2026-01-07");
    EXPECT_EQ(hotelSpanDatePart("2026-01-05 00:00 x"), "2026-01-05");
    // An unknown pay type is shown as its code, while a missing one further down gives an empty
    // text.
    EXPECT_EQ(order->payTypeDesc(), "X");
    EXPECT_EQ(order->personName().value_or(""), "张伟");
    // A missing name is no value at all, not an empty text.
    EXPECT_FALSE(order->hotelName());
    EXPECT_EQ(KXHotelOrderDetail::initWithDictionary({{"payType", "C"}})->payTypeDesc(), "到店付款");
    EXPECT_EQ(KXHotelOrderDetail::initWithDictionary({{"payType", "P"}})->payTypeDesc(), "预付款");
    EXPECT_EQ(KXHotelOrderDetail::initWithDictionary(fnd::Value::object())->payTypeDesc(), "");
}

TEST(HotelOrderModelsTest, TheOrderRequestSendsGuestsWithIdsAndLeavesEmptyFieldsOut) {
    auto r = KXHotelOrderRequest::create();
    r->price = "280";
    r->quantity = 2;
    // Passing null builds a passenger whose id was never set.
    auto guest = [](const char* id) {
        auto p = KXPassengers::create();
        if (id) p->passengerId = id;
        return p;
    };
    r->guestPOList = {guest("7001"), guest(nullptr), guest("7002")};
    r->remark = "";
    auto env = *r->getJsonDictionary();
    // 280 times 2 is 560. Without an invoice there is no fee, so both totals are the same.
    EXPECT_EQ(env.value("itemTotalAmount", ""), "560");
    EXPECT_EQ(env.value("orderTotalAmount", ""), "560");
    // The guest without an id drops out and the other two keep their order. The list travels as
    // one JSON text, not as a nested array.
    EXPECT_EQ(env.value("guestPOList", ""), R"([{"guestId":"7001"},{"guestId":"7002"}])");
    // An empty remark is treated like one that was never set.
    EXPECT_FALSE(env.contains("remark"));
    EXPECT_FALSE(env.contains("isNeedInvoice"));
    // An invoice's delivery fee joins the order total; the flag goes only with a model.
    auto r2 = KXHotelOrderRequest::create();
    r2->price = "280";
    r2->quantity = 2;
    r2->invoiceModel = KXHotelInvoiceModel::create();
    r2->invoiceModel->method = KXHotelInvoiceMethod::initWithDataInfo({{"shippingMethodFee", "10"}});
    r2->isNeedInvoice = true;
    auto env2 = *r2->getJsonDictionary();
    // 280 times 2 plus the fee of 10 is 570. The fee comes from the invoice's shipping method,
    // where it is a text.
    EXPECT_EQ(env2.value("orderTotalAmount", ""), "570");
    EXPECT_EQ(env2["isNeedInvoice"], true);
}

TEST(HotelOrderModelsTest, TheStockCheckSendsItsFieldsOnlyWhenComplete) {
    auto r = KXHotelValidRequest::create();
    r->productSKUId = "30000301A-20260105-2";
    r->roomNumber = "1";
    r->customerNumber = "1";
    // This one empty field makes the request incomplete, so the three filled ones stay out as
    // well. The version is still sent.
    r->latestArrivalTime = "";
    auto env = *r->getJsonDictionary();
    EXPECT_FALSE(env.contains("expandedRequest"));
    EXPECT_FALSE(env.contains("productSKUId"));
    EXPECT_EQ(env.value("version", ""), "1");
    // Values that are numbers instead of texts are ignored.
    auto reply = KXHotelValidResponse::create();
    reply->initWithJsonDictionary(
        {{"status", "200"}, {"data", {{"totalAmount", 560}, {"productTypeCode", "2"}, {"guaranteeAmount", "0.01"}}}});
    // The number 560 leaves the amount at 0 cents, while the text "0.01" below becomes 1 cent.
    EXPECT_EQ(reply->totalAmount.cents(), 0);
    EXPECT_EQ(reply->productTypeCode, 2);
    EXPECT_EQ(reply->guaranteeAmount.cents(), 1);
}
