/*
 * Searches the car models by keyword and page, and reads the matches from "data"."items". The
 * parameter record writes the search values that are set; the reply turns each usable item into a
 * code and description pair.
 */
#include "HttpKit/Insurance/KXCIQueryCarTypeListReq.h"

#include "HttpKit/HttpKitSupport.h"

fnd::Value KXCIQueryCarTypeListParam::toDictionary() const {
    fnd::Value d = fnd::Value::object();
    putIfSet(d, "keyword", keyword);
    // The paging values are tested for being set, so a page number of 0 is still sent.
    if (pageSize) d["pageSize"] = *pageSize;
    if (pageNo) d["pageNo"] = *pageNo;
    return d;
}

void KXCIQueryCarTypeListResp::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* d = fnd::child(dict, "data");
    if (!d || !d->is_object()) return;
    const fnd::Value* items = fnd::child(*d, "items");
    // Without an array typeList keeps what it held, which is empty for a new response.
    if (!items || !items->is_array()) return;
    std::vector<KXCICarBrandInfo> list;
    for (const auto& item : *items) {
        if (!item.is_object()) continue;
        KXCICarBrandInfo model;
        httpkit::ModelReader r(item);
        r.text("typeCode", model.typeCode);
        r.text("typeDescription", model.typeDescription);
        // An item the reader reports as failed is dropped whole, and the loop goes on with the
        // next one.
        if (r.ok()) list.push_back(std::move(model));
    }
    // The finished list replaces the old one, so reading a second reply does not append to the
    // first.
    typeList = std::move(list);
}

KXCIQueryCarTypeListReq::KXCIQueryCarTypeListReq() {
    httpkit::postToGateway(*this, "insurance/car/queryCarTypeList.action");
}

std::shared_ptr<RWBaseResponse> KXCIQueryCarTypeListReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXCIQueryCarTypeListResp>(dict);
}
