/*
 * Reads the reply's result flag, taking a boolean as it is and a number as true unless it is 0;
 * anything else leaves the flag unchanged.
 */
#include "HttpKit/Product/KXMallGoodsCommentResponse.h"

#include "HttpKit/HttpKitSupport.h"

void KXMallGoodsCommentResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    const fnd::Value* r = data && data->is_object() ? fnd::child(*data, "result") : nullptr;
    if (r && r->is_boolean())
        result = r->get<bool>();
    else if (r && r->is_number())
        result = r->get<double>() != 0;
}
