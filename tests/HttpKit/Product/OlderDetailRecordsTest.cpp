/*
 * Checks how the older product detail records are read from JSON and how they answer questions
 * about the chosen specification. Each test builds a Value by hand, passes it to initWithDataInfo
 * and reads the fields or calls priceInfo, associatedApec or itemsHeight; no server is involved.
 * Two rules run through the cases: values of an unexpected type count as missing, and a choice
 * that cannot be read falls back in a fixed order. Some answers are remembered between calls, so
 * the order of steps in a test matters.
 */
#include <gtest/gtest.h>

#include "HttpKit/Product/KXMallGoodDetailInfo.h"
#include "HttpKit/Product/KXMallGoodImageInfo.h"
#include "HttpKit/Product/KXMallGoodsDetail.h"

namespace {

using fnd::Value;

std::shared_ptr<KXMallGoodDetailInfo> olderDetail(const Value& v) {
    auto d = KXMallGoodDetailInfo::create();
    d->initWithDataInfo(v);
    return d;
}

// Two price specifications whose order matters: "11" comes first and is the one used when there is
// no usable default.
Value olderSpecs() {
    return Value::array({Value{{"spec_id", "11"}, {"price", "12.5"}, {"stock", "3"}, {"points", "5"}},
                         Value{{"spec_id", "12"}, {"price", "19.90"}, {"stock", "0"}, {"points", "7"}}});
}

TEST(OlderDetailRecordsTest, FieldsAreTakenOnlyFromTexts) {
    // Most values are texts, with a number and a boolean put in between to show that these are not
    // converted but leave the field at its default.
    auto d = olderDetail({{"goods_id", "55"},
                          {"goods_name", "青花瓷茶具"},
                          {"price", "12.5"},
                          {"marketing_price", 30},
                          {"points", "8"},
                          {"applaud", "1"},
                          {"favorited", true},
                          {"store_name", "文渊书局"},
                          {"views", "321"},
                          {"evaluation", "4.7"},
                          {"description", "<p>描述</p>"}});
    EXPECT_EQ(d->goods_id, "55");
    EXPECT_EQ(d->goods_name, "青花瓷茶具");
    EXPECT_DOUBLE_EQ(d->price, 12.5);
    EXPECT_DOUBLE_EQ(d->marketing_price, 0);  // a number, not a text
    EXPECT_EQ(d->points, 8);
    EXPECT_TRUE(d->isPraise);
    EXPECT_FALSE(d->isFavorite);  // a JSON boolean, not a text
    EXPECT_EQ(d->views, 321);
    EXPECT_DOUBLE_EQ(d->evaluation, 4.7);
    EXPECT_EQ(d->desc, "<p>描述</p>");
    // With no keys at all, numbers are zero, flags false, texts unset and lists empty.
    auto empty = olderDetail(Value::object());
    EXPECT_DOUBLE_EQ(empty->price, 0);
    EXPECT_FALSE(empty->isPraise);
    EXPECT_FALSE(empty->goods_name);
    EXPECT_TRUE(empty->images.empty());
    // A price with cents is read exactly.
    EXPECT_DOUBLE_EQ(olderDetail({{"price", "0.1"}})->price, 0.1);
}

TEST(OlderDetailRecordsTest, TheCurrentChoiceAndItsPriceSpecification) {
    struct Case {
        const char* name;
        Value choice;  // null: no "spec_data"
        const char* defaultSpec;
        const char* current;
        std::optional<std::string> priced;  // spec_id of priceInfo
    };
    // The first dimension's id "0" does not count as a choice, so the search goes on to "12" in
    // the second.
    const Value withDimensionId = {
        {"name", "颜色"},
        {"items", Value::array({Value{{"name", "白"}, {"spec_id", "0"}}, Value{{"name", "青"}, {"spec_id", "12"}}})}};
    // The dimension's own id is empty here, so the choice comes from its first value, "11", even
    // though the default says "12".
    const Value withValues = {
        {"name", "颜色"},
        {"items",
         Value::array({Value{
             {"name", "白"}, {"spec_id", ""}, {"items", Value::array({Value{{"name", "小"}, {"spec_id", "11"}}})}}})}};
    // current and priced are separate answers. With "abc" the current id stays "abc" but the first
    // specification sets the price. With "99", which is a number but matches nothing, there is no
    // price specification at all.
    const std::vector<Case> cases = {
        {"no choice: the default", Value(), "12", "12", "12"},
        {"no choice, no default: the first", Value(), "", "", "11"},
        {"no choice, a default that is no number: the first", Value(), "abc", "abc", "11"},
        {"a default nothing matches", Value(), "99", "99", std::nullopt},
        {"a dimension's own id wins", withDimensionId, "11", "12", "12"},
        {"else the first dimension's first value", withValues, "12", "11", "11"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Value v = {{"default_spec", c.defaultSpec}, {"_specs", olderSpecs()}};
        // A null choice leaves the key out entirely, so these rows test a missing "spec_data" and
        // not one holding null.
        if (!c.choice.is_null()) v["spec_data"] = c.choice;
        auto d = olderDetail(v);
        EXPECT_EQ(d->goodSpecInfos->currSelectSpecId.value_or(""), c.current);
        auto info = d->priceInfo();
        // A missing priceInfo is turned into std::nullopt, so the row with no match is compared
        // like the others, without a dereference.
        EXPECT_EQ(info ? info->spec_id : std::nullopt, c.priced);
    }
    auto priced = olderDetail({{"default_spec", "11"}, {"_specs", olderSpecs()}})->priceInfo();
    ASSERT_TRUE(priced);
    EXPECT_DOUBLE_EQ(priced->price, 12.5);
    EXPECT_EQ(priced->stock, 3);
    EXPECT_EQ(priced->points, 5);
}

TEST(OlderDetailRecordsTest, DimensionsAreNumberedAndTheChosenOneIsRemembered) {
    auto spec = KXMallGoodSpec::create();
    spec->initWithDataInfo(
        {{"name", "颜色"},
         {"name2", "尺码"},
         {"items",
          Value::array({Value{{"name", "白"}, {"items", Value::array({Value{{"name", "S"}}, Value{{"name", "M"}}})}},
                        Value{{"name", "黑"}, {"items", "not a list"}}})}});
    ASSERT_EQ(spec->items.size(), 2u);
    // Numbers come from the position in the list, starting at 0, and values inside a dimension are
    // numbered on their own.
    EXPECT_EQ(spec->items[1]->index, 1);
    EXPECT_EQ(spec->items[0]->items[1]->index, 1);
    // A text in place of the list costs the dimension its values but not its place among the
    // items.
    EXPECT_TRUE(spec->items[1]->items.empty());
    EXPECT_EQ(spec->quantity, 1);
    EXPECT_EQ(spec->associatedApec(), spec->items[0]);
    // Index 7 is outside the two items, so the answer remains the dimension found by the call
    // before. Without that earlier call there would be nothing to fall back on.
    spec->selectIndex = 7;  // matches nothing: the last one found
    EXPECT_EQ(spec->associatedApec(), spec->items[0]);
    spec->selectIndex = 1;
    EXPECT_EQ(spec->associatedApec(), spec->items[1]);
}

TEST(OlderDetailRecordsTest, TheChoiceRowsHeightWrapsLikeTheSheet) {
    // Without titles: 20, whatever the dimensions.
    auto bare = KXMallGoodSpec::create();
    bare->initWithDataInfo({{"items", Value::array({Value{{"name", "很长很长的规格名称一"}}})}});
    EXPECT_DOUBLE_EQ(bare->itemsHeight(), 20);
    // With a title: the names' rows, then the chosen dimension's values, then 20.
    auto spec = KXMallGoodSpec::create();
    const std::vector<std::string> names = {"经典款", "升级款加厚加大版本", "旗舰款"};
    Value items = Value::array();
    for (const auto& n : names) items.push_back({{"name", n}});
    // Only the first dimension gets values, and it is the one chosen at the start. The empty name
    // in the middle stays in the list and takes part in the height.
    items[0]["items"] = Value::array({Value{{"name", "S"}}, Value{{"name", ""}}, Value{{"name", "XL"}}});
    spec->initWithDataInfo({{"name", "款式"}, {"items", items}});
    // The expected height uses the same helper as the sheet, so this checks which groups are added
    // up, not how names wrap. The lower bound below is 36 + 36 + 20 = 92.
    const double expected = skuOptionGroupHeight(names) + skuOptionGroupHeight({"S", "", "XL"}) + 20;
    EXPECT_DOUBLE_EQ(spec->itemsHeight(), expected);
    EXPECT_GE(expected, 36 + 36 + 20);
    // Kept once computed.
    spec->items.clear();
    // With the items cleared a new calculation would have no names to measure, so the equal result
    // shows the stored height. Changing items after the first call therefore does not change the
    // height.
    EXPECT_DOUBLE_EQ(spec->itemsHeight(), expected);
}

TEST(OlderDetailRecordsTest, PicturesAreReadOnlyFromANonEmptyList) {
    // The numeric thumbnail is dropped, but the picture itself is kept with its address.
    auto d = olderDetail({{"_images", Value::array({Value{{"image_url", "http://x/p/1.jpg"}, {"thumbnail", 5}}})}});
    ASSERT_EQ(d->images.size(), 1u);
    EXPECT_EQ(d->images[0]->image_url, "http://x/p/1.jpg");
    EXPECT_FALSE(d->images[0]->thumbnail);
    auto image = KXMallGoodImageInfo::create();
    image->initWithDataInfo({{"image_id", "9"}, {"thumbnail_small", "s.jpg"}, {"sort_order", 2}});
    EXPECT_EQ(image->image_id, "9");
    EXPECT_EQ(image->thumbnail_small, "s.jpg");
    // The sort order was given as the number 2, not as a text, so it stays unset.
    EXPECT_FALSE(image->sort_order);
}

}  // namespace
