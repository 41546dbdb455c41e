/*
 * Asks the mall gateway for one page of an activity's products and unpacks the reply in two
 * levels: the data dictionary becomes the activity, and the items of its nested page become the
 * product list.
 */
#include "HttpKit/Mall/KXSeckillGoodsListRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/RecordList.h"
#include "core/Constants.h"

void KXSeckillGoodsListResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    if (!data || !data->is_object()) return;
    // This may be null when the data does not map; the products are still read after it.
    activity = KXSeckillActivityModel::fromDictionary(*data);
    const fnd::Value* page = fnd::child(*data, "seckillActivityProductPOList");
    // Without a page dictionary dataList stays as it was, and the activity set above is kept.
    if (!fnd::isDictionary(page)) return;
    dataList = httpkit::recordsOf(fnd::child(*page, "items"), &KXSeckillGoodsListModel::fromDictionary);
}

KXSeckillGoodsListRequest::KXSeckillGoodsListRequest() {
    interfaceURL = httpkit::gatewayURL("seckill/getSeckillActivityProductList.action");
    httpMethod = "POST";
    businessType = kBusinessTypeMall;
}

std::optional<fnd::Value> KXSeckillGoodsListRequest::getDataDictionary() {
    fnd::Value d = fnd::Value::object();
    if (!userId.empty()) d["userId"] = userId;
    if (activityId) d["activityId"] = *activityId;
    if (pageNo) d["pageNo"] = *pageNo;
    if (pageSize) d["pageSize"] = *pageSize;
    return d;
}

std::shared_ptr<RWBaseResponse> KXSeckillGoodsListRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXSeckillGoodsListResponse>(dict);
}
