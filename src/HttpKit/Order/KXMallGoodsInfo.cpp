/*
 * Fills a goods line from a dictionary, keeping prices and points as text and reading the quantity
 * and returnable values as whole numbers.
 */
#include "HttpKit/Order/KXMallGoodsInfo.h"

#include "HttpKit/HttpKitSupport.h"

namespace {

// Goes through text first, so a key without readable text gives 0.
int64_t goodsInfoWhole(const fnd::Value& info, const char* key) {
    auto t = httpkit::textAt(info, key);
    return t ? fnd::longLongValue(*t) : 0;
}

}  // namespace

void KXMallGoodsInfo::initWithDataInfo(const fnd::Value& info) {
    // Set before the object test, so a line starts selected even when info holds nothing usable.
    isSelect = true;
    // Leaves the remaining fields as they were. With an object, by contrast, each text field below
    // is overwritten, and a missing key clears it.
    if (!info.is_object()) return;
    auto text = [&info](std::string_view key) { return httpkit::textAt(info, key); };
    rec_id = text("rec_id");
    user_id = text("user_id");
    session_id = text("session_id");
    store_id = text("store_id");
    goods_id = text("goods_id");
    goods_name = text("goods_name");
    spec_id = text("spec_id");
    // Uses the shared key constant instead of a literal like its neighbours, so a change to that
    // constant also changes what is read here.
    attributesText = text(httpkit::kAttributesKey);
    price = text("price");
    points = text("points");
    goods_image = text("goods_image");
    store_name = text("store_name");
    subtotal = text("subtotal");
    subtotal_points = text("subtotal_points");
    small_goods_image = text("small_goods_image");
    middle_goods_image = text("middle_goods_image");
    refund_id = text("refund_id");
    related_id = text("related_id");
    quantity = goodsInfoWhole(info, "quantity");
    returnable = goodsInfoWhole(info, "returnable");
}
