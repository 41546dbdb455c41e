/*
 * Reads the older order line in two steps, first the base class's fields and then the ones added
 * here. Several numbers are fetched as text and converted afterwards, with a missing text giving 0
 * or false.
 */
#include "HttpKit/Order/KXMallOrderGoodsInfo.h"

#include "HttpKit/HttpKitSupport.h"

void KXMallOrderGoodsInfo::initWithDataInfo(const fnd::Value& info) {
    KXMallGoodsInfo::initWithDataInfo(info);
    if (!info.is_object()) return;
    auto text = [&info](const char* key) { return httpkit::textAt(info, key); };
    order_id = text("order_id");
    cost_price = text("cost_price");
    marketing_price = text("marketing_price");
    credit_value = text("credit_value");
    auto valid = text("is_valid");
    is_valid = valid && fnd::boolValue(*valid);
    auto eval = text("evaluable");
    evaluable = eval ? fnd::intValue(*eval) : 0;
    indemnityId = text("guijiupei_id");
    // An id of "57" gives status 2 and the server's status is not read. An id of "0", or none,
    // falls back to that status.
    if (!indemnityId || fnd::longLongValue(*indemnityId) < 1) {
        auto st = text("guijiupei_status");
        indemnityStatus = st ? fnd::intValue(*st) : 0;
    } else {
        indemnityStatus = 2;
    }
    const fnd::Value* evaluations = fnd::child(info, "evaluation_list");
    // Only the first evaluation is used; without one commentInfo keeps its earlier value.
    if (fnd::isArray(evaluations) && !evaluations->empty())
        commentInfo = KXMallGoodCommentInfo::initWithDictionary(evaluations->front());
}
