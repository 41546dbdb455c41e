/*
 * Maps one express company from its dictionary, giving null when the reader does not report
 * success at the end.
 */
#include "HttpKit/AfterSale/KXDeliverCompany.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXDeliverCompany> KXDeliverCompany::fromJson(const fnd::Value& dict) {
    httpkit::ModelReader r(dict);
    auto c = create();
    r.text("deliveryName", c->deliveryName);
    r.text("deliveryCode", c->deliveryCode);
    r.text("url", c->url);
    return r.ok() ? c : nullptr;
}
