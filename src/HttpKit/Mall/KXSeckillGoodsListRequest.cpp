#include "HttpKit/Mall/KXSeckillGoodsListRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXSeckillGoodsListResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    if (!data || !data->is_object()) return;
    activity = KXSeckillActivityModel::fromDictionary(*data);
    const fnd::Value* page = fnd::child(*data, "seckillActivityProductPOList");
    if (!fnd::isDictionary(page)) return;
    const fnd::Value* items = fnd::child(*page, "items");
    if (!fnd::isArray(items)) return;
    for (const auto& item : *items)
        if (auto m = KXSeckillGoodsListModel::fromDictionary(item)) dataList.push_back(m);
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
