/*
 * Fills the inherited fields through readMapped on its own type, then copies the refund value
 * unparsed.
 */
#include "HttpKit/Order/KXMallOrderDetail.h"

std::shared_ptr<KXMallOrderDetail> KXMallOrderDetail::initWithDictionary(const fnd::Value& dict) {
    auto order = create();
    order->readMapped(dict);
    // A JSON null counts as absent.
    if (const fnd::Value* refunds = fnd::child(dict, "refoundsList"); refunds && !refunds->is_null())
        order->refoundsList = *refunds;
    return order;
}
