/*
 * Reads one order line from either of two reply forms into the same fields, so that later code
 * need not know which form it came from. initWithDictionary takes the gateway form and returns a
 * new item, while initWithDataInfo fills an existing item from the portal form and withDataInfo
 * wraps it with the creation. Both take the comment from the first evaluation through
 * firstEvaluation.
 */
#include "HttpKit/Order/KXMallOrderItem.h"

#include "HttpKit/HttpKitSupport.h"

namespace {

// Returns null when the key holds no array or an empty one, which also keeps front() from being
// called on an empty list. orderForm selects which of the two comment readers parses the element.
std::shared_ptr<KXMallGoodCommentInfo> firstEvaluation(const fnd::Value& dict, const char* key, bool orderForm) {
    const fnd::Value* list = fnd::child(dict, key);
    if (!fnd::isArray(list) || list->empty()) return nullptr;
    return orderForm ? KXMallGoodCommentInfo::initWithOrderInfo(list->front())
                     : KXMallGoodCommentInfo::initWithDictionary(list->front());
}

}  // namespace

int32_t KXMallOrderItem::isCanApplyGuijiupei() const {
    // The claim id overrides the stored state: id "12" gives 2 even if the stored state is 0,
    // while id "0" gives the stored state. Read the state through this method, not from the
    // member.
    if (guijiupeiId && fnd::longLongValue(*guijiupeiId) > 0) return 2;
    return isCanApplyGuijiupei_;
}

std::shared_ptr<KXMallOrderItem> KXMallOrderItem::initWithDictionary(const fnd::Value& dict) {
    auto item = create();
    if (!dict.is_object()) return item;
    auto text = [&dict](std::string_view key) { return httpkit::textAt(dict, key); };
    item->businessType = text("businessType");
    item->orderItemId = text("orderItemId");
    item->orderId = text("orderId");
    item->price = text("price");
    item->points = text("points");
    item->isEvaluable = fnd::intValue(dict, "isEvaluable");
    item->productId = text("productId");
    item->productCode = text("productCode");
    item->productName = text("productName");
    item->productSKUCode = text("productSKUCode");
    item->attributesText = text(httpkit::kAttributesListKey);
    item->marketingPrice = text("marketingPrice");
    item->pictureBigUrl = text("pictureBigUrl");
    item->pictureSmallUrl = text("pictureSmallUrl");
    item->pictureMiddleUrl = text("pictureMiddleUrl");
    item->thumbnailPicUrl = text("thumbnailPicUrl");
    item->sellerCode = text("sellerCode");
    item->storeDeliveryId = text("storeDeliveryId");
    item->storeDeliveryName = text("storeDeliveryName");
    item->storeDeliveryFee = text("storeDeliveryFee");
    item->returnable = fnd::longLongValue(dict, "returnable");
    item->returnId = text("returnId");
    // Stored as sent; the getter combines it with guijiupeiId on each call, so the order in which
    // the two are read does not matter.
    item->isCanApplyGuijiupei_ = fnd::intValue(dict, "isCanApplyGuijiupei");
    item->isCanApplyReturn = fnd::boolValue(dict, "isCanApplyReturn");
    item->isCanApplyAfterSale = fnd::boolValue(dict, "isCanApplyAfterSale");
    item->isCanApplyExchange = fnd::boolValue(dict, "isCanApplyExchange");
    item->isCanApplyLightReturn = fnd::boolValue(dict, "isCanApplyLightReturn");
    item->returnableQuantity = fnd::longLongValue(dict, "returnableQuantity");
    item->guijiupeiId = text("guijiupeiId");
    item->quantity = fnd::longLongValue(dict, "quantity");
    item->commentInfo = firstEvaluation(dict, "evaluationPOList", true);
    return item;
}

// Sets only the fields this form supplies. The others, such as orderId, keep their values, and
// KXMallOrderSummary fills orderId in afterwards. A non-object changes nothing.
void KXMallOrderItem::initWithDataInfo(const fnd::Value& info) {
    if (!info.is_object()) return;
    auto text = [&info](std::string_view key) { return httpkit::textAt(info, key); };
    pictureBigUrl = text("goods_image");
    pictureMiddleUrl = text("middle_goods_image");
    orderItemId = text("rec_id");
    productName = text("goods_name");
    attributesText = text(httpkit::kAttributesKey);
    points = text("points");
    price = text("price");
    productCode = text("goods_id");
    // The quantity is read as text and then converted; a missing one becomes 0.
    auto q = text("quantity");
    quantity = q ? fnd::longLongValue(*q) : 0;
    commentInfo = firstEvaluation(info, "evaluationPOList", true);
}

std::shared_ptr<KXMallOrderItem> KXMallOrderItem::withDataInfo(const fnd::Value& info) {
    auto item = create();
    item->initWithDataInfo(info);
    return item;
}
