/*
 * Asks for one page of a channel category's goods and reads "data"."items" into records. The
 * paging values go in the data dictionary, not beside the envelope fields, and start at page 1
 * with 20 a page.
 */
#include "HttpKit/Mall/KXChannelGoodsRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/RecordList.h"
#include "core/Constants.h"

void KXChannelGoodsResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    const fnd::Value* items = fnd::isDictionary(data) ? fnd::child(*data, "items") : nullptr;
    goodsList = httpkit::recordsOf(items, &KXMallChannelGoods::fromDictionary);
}

KXChannelGoodsRequest::KXChannelGoodsRequest() {
    interfaceURL = httpkit::gatewayURL("index/get_channel_goods_page_list.action");
    httpMethod = "POST";
    businessType = kBusinessTypeMall;
    version = "1.0.0";
}

std::optional<fnd::Value> KXChannelGoodsRequest::getDataDictionary() {
    fnd::Value d = fnd::Value::object();
    // Only presence is tested, so an unset code leaves the key out but an empty one is still sent.
    if (cateCode) d["channelCode"] = *cateCode;
    d["pageNum"] = page;
    d["pageSize"] = pageSize;
    return d;
}

std::shared_ptr<RWBaseResponse> KXChannelGoodsRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXChannelGoodsResponse>(dict);
}
