/*
 * Asks the gateway for the express companies and maps the reply's "data" array to models, all or
 * nothing.
 */
#include "HttpKit/AfterSale/KXDeliverCompanyListRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXDeliverCompanyResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = fnd::child(dict, "data");
    if (!fnd::isArray(data)) return;
    std::vector<std::shared_ptr<KXDeliverCompany>> list;
    for (const auto& e : *data) {
        auto c = KXDeliverCompany::fromJson(e);
        // Elements gather in a local list, so leaving here keeps companyList unset; an empty array
        // gets through and sets an empty list.
        if (!c) return;
        list.push_back(c);
    }
    companyList = std::move(list);
}

KXDeliverCompanyListRequest::KXDeliverCompanyListRequest() {
    httpkit::postToGateway(*this, "afterSeller/getDeliveryCompanyList.action");
    businessType = "01";
}

std::shared_ptr<RWBaseResponse> KXDeliverCompanyListRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXDeliverCompanyResponse>(dict);
}
