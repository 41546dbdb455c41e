/*
 * Flattens a voucher redemption reply into one record of optional texts: the status comes from the
 * top level, the rest from the nested "data" object.
 */
#include "HttpKit/Shops/KXPayWays.h"

#include "HttpKit/HttpKitSupport.h"

void KXPayWays::initWithDataInfo(const fnd::Value& reply) {
    if (!reply.is_object()) return;
    status = httpkit::textAt(reply, "status");
    auto data = reply.find("data");
    // The status is stored by now, so a reply without a "data" object still reports it.
    if (data == reply.end() || !data->is_object()) return;
    const fnd::Value& d = *data;
    order_id = httpkit::textAt(d, "id");
    order_sn = httpkit::textAt(d, "order_sn");
    voucher_code = httpkit::textAt(d, "voucher_code");
    voucher_name = httpkit::textAt(d, "voucher_name");
    merchant_id = httpkit::textAt(d, "merchant_id");
    merchant_name = httpkit::textAt(d, "merchant_name");
    order_amount = httpkit::textAt(d, "order_amount");
    points = httpkit::textAt(d, "points");
    buyer_id = httpkit::textAt(d, "buyer_id");
    created = httpkit::textAt(d, "created");
}
