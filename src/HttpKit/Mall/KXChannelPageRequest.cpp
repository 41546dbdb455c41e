/*
 * Asks for a channel's page by its code and reads title, boards and category tabs from the "data"
 * of one reply. A tab's categoryCode is what the channel goods request later sends under the same
 * "channelCode" key.
 */
#include "HttpKit/Mall/KXChannelPageRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/RecordList.h"
#include "core/Constants.h"

void KXChannelPageResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    // Leaves the title unset and both lists empty when "data" is no dictionary.
    if (!fnd::isDictionary(data)) return;
    channelTitle = httpkit::textAt(*data, "channelTitle");
    boardList = httpkit::recordsOf(fnd::child(*data, "channelBoardList"), &KXMallChannelBoard::fromDictionary);
    // An element without its three keys forms no tab; the others keep their order.
    cateList = httpkit::recordsOf(fnd::child(*data, "categoryList"), &KXChannelCategory::fromDictionary);
}

KXChannelPageRequest::KXChannelPageRequest() {
    interfaceURL = httpkit::gatewayURL("index/get_channel_page_by_channel_code.action");
    httpMethod = "POST";
    businessType = kBusinessTypeMall;
    version = "1.0.0";
}

std::optional<fnd::Value> KXChannelPageRequest::getDataDictionary() {
    fnd::Value d = fnd::Value::object();
    // An unset code still gives a data dictionary, just an empty one.
    if (channelCode) d["channelCode"] = *channelCode;
    return d;
}

std::shared_ptr<RWBaseResponse> KXChannelPageRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXChannelPageResponse>(dict);
}
