#include "HttpKit/Mall/KXSeckillActivityListReq.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXSeckillActivityListResp::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataArray(dict);
    if (!data || !data->is_array() || data->empty()) return;
    std::vector<std::shared_ptr<KXSeckillActivityModel>> list;
    for (const auto& entry : *data)
        if (auto m = KXSeckillActivityModel::fromDictionary(entry)) list.push_back(m);
    activityList = std::move(list);
}

KXSeckillActivityListReq::KXSeckillActivityListReq() {
    interfaceURL = httpkit::gatewayURL("seckill/getSeckillActivityList.action");
    httpMethod = "POST";
    businessType = kBusinessTypeMall;
}

std::optional<fnd::Value> KXSeckillActivityListReq::getDataDictionary() {
    fnd::Value d = fnd::Value::object();
    if (auto member = httpkit::signedInMemberId(); fnd::hasLength(member)) d["userId"] = *member;
    d["limit"] = limit;
    d["pPageNo"] = page;
    d["pPageSize"] = pageSize;
    return d;
}

std::shared_ptr<RWBaseResponse> KXSeckillActivityListReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXSeckillActivityListResp>(dict);
}
