/*
 * Reads the base entry's fields first, then the two that activity products add.
 */
#include "HttpKit/Mall/KXActivityGoods.h"

#include "HttpKit/HttpKitSupport.h"

void KXActivityGoods::readFields(httpkit::ModelReader& r) {
    KXProductListSummary::readFields(r);
    r.money("marketPrice", marketPrice);
    r.text("discount", discount);
}
