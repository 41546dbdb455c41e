/*
 * Checks how flower records are built from JSON values, with no screen or server involved. Each
 * test hands a value to a record's init function and reads the fields back, mixing good input with
 * empty, missing and wrongly typed parts. The rules pinned here are which of several entries wins,
 * what stands in for an empty one, and when a reply yields no order.
 */
#include <gtest/gtest.h>

#include "HttpKit/Flower/KXFlowerDetailInfo.h"
#include "HttpKit/Flower/KXFlowerFinishOrderRequest.h"
#include "HttpKit/Flower/KXFlowerOrderSummary.h"
#include "platform/foundation/Value.h"

// The flower records as the replies build them.
TEST(FlowerRecordsTest, AnOrderReadsItsDefaultsLinesAndAddresses) {
    auto order = KXFlowerOrderSummary::initWithJson(
        fnd::Value{{"orderCode", "HW1"},
                   {"orderTbAmount", "96"},
                   {"remark", ""},
                   {"orderType", 0},
                   {"walletStatus", "Yes"},
                   {"orderItemPOList", {{{"productName", "幸福花语·11枝"}, {"points", "7"}}, "not a line"}},
                   {"deliveryAddressPOList",
                    {{{"type", "1"}, {"address", "旧地址"}},
                     {{"type", "2"}, {"address", "发票地址"}},
                     {{"type", "1"}, {"address", "新地址"}}}}});
    // An empty remark is replaced by "无", so the text is not blank.
    EXPECT_EQ(order->remark, "无");
    EXPECT_FALSE(order->orderType);  // not a text: read as no kind, which the list treats as 0
    EXPECT_TRUE(order->walletStatus);
    // The second entry is a plain text, not an object, and is left out instead of making an empty
    // line.
    ASSERT_EQ(order->orderItemPOList.size(), 1u);
    EXPECT_EQ(order->orderItemPOList[0]->points.value_or(""), "96");  // the order's coupons, not the line's
    ASSERT_TRUE(order->address);
    // Of two entries with type 1 the later one wins, and the type 2 entry between them goes to
    // invoiceAddress. addressList still keeps all three.
    EXPECT_EQ(order->address->address.value_or(""), "新地址");
    EXPECT_EQ(order->invoiceAddress->address.value_or(""), "发票地址");
    EXPECT_EQ(order->addressList.size(), 3u);

    auto invoiceOnly = KXFlowerOrderSummary::initWithJson(fnd::Value{{"deliveryAddressPOList", {{{"type", "2"}}}}});
    EXPECT_FALSE(invoiceOnly->address);
    // One line: the caption alone, as the list shows it.
    EXPECT_EQ(invoiceOnly->addressHeight(), 24);
}

TEST(FlowerRecordsTest, AnAddressLineNamesAProvinceCityOnce) {
    struct Case {
        fnd::Value address;
        const char* line;
    };
    // Equal province and city are written once, as with 北京市. A missing part takes its space with
    // it: the third case has a name but no mobile number, so nothing follows "陈静".
    const Case cases[] = {
        {{{"provinceName", "广东省"},
          {"cityName", "深圳市"},
          {"regionName", "南山区"},
          {"address", "高新南七道18号"},
          {"realName", "刘洋"},
          {"mobile", "13701012347"}},
         "广东省深圳市南山区高新南七道18号 刘洋 13701012347"},
        {{{"provinceName", "北京市"}, {"cityName", "北京市"}, {"regionName", "朝阳区"}, {"address", "建国路88号"}},
         "北京市朝阳区建国路88号"},
        {{{"cityName", "深圳市"}, {"regionName", "福田区"}, {"realName", "陈静"}}, "深圳市福田区 陈静"},
    };
    for (const auto& c : cases) EXPECT_EQ(KXOrderAddress::initWithJson(c.address)->addressDesc(), c.line);
}

TEST(FlowerRecordsTest, TheDetailTakesTheLastPricedSkuAndEveryPicture) {
    // An empty pic leaves the picture array present but without entries, as for SKU B below.
    auto sku = [](const char* id, const char* price, const char* pic) {
        fnd::Value s{{"productSKUId", id}, {"price", price}, {"points", ""}};
        s["productSKUImagArray"] = fnd::Value::array();
        if (*pic) s["productSKUImagArray"].push_back(fnd::Value{{"imageUrl", pic}});
        return s;
    };
    auto info = KXFlowerDetailInfo::initWithDictionary(
        fnd::Value{{"productName", "幸福花语·11枝"},
                   {"price", "1.00"},
                   {"points", "48"},
                   {"productSKUArray", {sku("A", "238.00", "http://p/a"), sku("B", "", "")}},
                   {"expandedResponse", {{"flowerLanguage", "爱情与美好"}, {"flowerPicUrl", 3}}}});
    ASSERT_TRUE(info);
    // The product's own 1.00 gives way to the SKU's price.
    EXPECT_EQ(info->price.value_or(""), "238.00");  // the second SKU has no price: the first's stands
    EXPECT_EQ(info->priceAmount().text(), "238.00");
    // Both SKUs have empty points, so the product's 48 stands.
    EXPECT_EQ(info->pointCount(), 48);
    // The last SKU is the current one even though its price was passed over.
    EXPECT_EQ(info->currentsSUK->productSKUId.value_or(""), "B");
    EXPECT_EQ(info->midImgList, std::vector<std::string>{"http://p/a"});
    EXPECT_EQ(info->flowerLanguage, "爱情与美好");
    // The reply holds the number 3 where a text belongs, and it reads as empty.
    EXPECT_EQ(info->flowerPicUrl, "");
}

TEST(FlowerRecordsTest, AnOrderReplyGivesItsFirstOrderOrNone) {
    struct Case {
        fnd::Value data;
        bool hasOrder;
    };
    // The order is taken from an array. An empty array, or an order object not wrapped in one,
    // gives a null orderInfo.
    const Case cases[] = {
        {fnd::Value::array({fnd::Value{{"orderId", "1"}, {"orderCode", "HW1"}, {"orderTotalAmount", "199.90"}}}), true},
        {fnd::Value::array(), false},
        {fnd::Value{{"orderId", "1"}}, false},
    };
    for (const auto& c : cases) {
        KXFlowerFinishOrderResponse reply;
        reply.initWithJsonDictionary(fnd::Value{{"status", "200"}, {"data", c.data}});
        EXPECT_EQ(reply.orderInfo != nullptr, c.hasOrder) << c.data.dump();
        if (reply.orderInfo) EXPECT_EQ(reply.orderInfo->pay_total.text(), "199.90");
    }
}
