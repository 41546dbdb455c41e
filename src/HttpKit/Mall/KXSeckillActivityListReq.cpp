/*
 * Requests a page of flash-sale activities and maps the reply's "data" list to
 * KXSeckillActivityModel records. Its parameters travel in a data dictionary built anew on each
 * call, so no key is left over from an earlier one.
 */
#include "HttpKit/Mall/KXSeckillActivityListReq.h"

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/RecordList.h"
#include "core/Constants.h"

void KXSeckillActivityListResp::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataArray(dict);
    // Leaves activityList unset, so callers must test it before use.
    if (!data || !data->is_array() || data->empty()) return;
    activityList = httpkit::recordsOf(data, &KXSeckillActivityModel::fromDictionary);
}

KXSeckillActivityListReq::KXSeckillActivityListReq() {
    interfaceURL = httpkit::gatewayURL("seckill/getSeckillActivityList.action");
    httpMethod = "POST";
    businessType = kBusinessTypeMall;
}

std::optional<fnd::Value> KXSeckillActivityListReq::getDataDictionary() {
    fnd::Value d = fnd::Value::object();
    // Signed out, the key is omitted and the request still goes ahead.
    if (auto member = httpkit::signedInMemberId(); fnd::hasLength(member)) d["userId"] = *member;
    d["limit"] = limit;
    d["pPageNo"] = page;
    d["pPageSize"] = pageSize;
    return d;
}

std::shared_ptr<RWBaseResponse> KXSeckillActivityListReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXSeckillActivityListResp>(dict);
}
