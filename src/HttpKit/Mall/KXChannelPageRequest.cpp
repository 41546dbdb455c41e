#include "HttpKit/Mall/KXChannelPageRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXChannelPageResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    if (!fnd::isDictionary(data)) return;
    channelTitle = httpkit::textAt(*data, "channelTitle");
    if (const fnd::Value* boards = fnd::child(*data, "channelBoardList"); fnd::isArray(boards))
        for (const auto& b : *boards)
            if (auto board = KXMallChannelBoard::fromDictionary(b)) boardList.push_back(board);
    // An element without its three keys forms no tab; the others keep their order.
    if (const fnd::Value* cates = fnd::child(*data, "categoryList"); fnd::isArray(cates))
        for (const auto& c : *cates)
            if (auto cate = KXChannelCategory::fromDictionary(c)) cateList.push_back(cate);
}

KXChannelPageRequest::KXChannelPageRequest() {
    interfaceURL = httpkit::gatewayURL("index/get_channel_page_by_channel_code.action");
    httpMethod = "POST";
    businessType = kBusinessTypeMall;
    version = "1.0.0";
}

std::optional<fnd::Value> KXChannelPageRequest::getDataDictionary() {
    fnd::Value d = fnd::Value::object();
    if (channelCode) d["channelCode"] = *channelCode;
    return d;
}

std::shared_ptr<RWBaseResponse> KXChannelPageRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXChannelPageResponse>(dict);
}
