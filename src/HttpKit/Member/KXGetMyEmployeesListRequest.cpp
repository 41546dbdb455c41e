/*
 * Requests a page of employees from the mall portal by way of the gateway proxy and parses the
 * reply into KXEmployee values, keeping the server's order.
 */
#include "HttpKit/Member/KXGetMyEmployeesListRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXGetMyEmployeesListResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataArray(dict);
    // Returns before employees is set, so callers must test the optional before reading a page
    // with no entries.
    if (!data || data->empty()) return;
    std::vector<KXEmployee> list;
    for (const auto& e : *data) list.push_back(KXEmployee::initWithData(e));
    employees = std::move(list);
}

KXGetMyEmployeesListRequest::KXGetMyEmployeesListRequest() {
    interfaceURL = gatewayProxyURL(kMallPortalBase(), "api/users/my_employee_list");
    httpMethod = "POST";
}

fnd::Value* KXGetMyEmployeesListRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    // Paging is written below whatever the user id holds; with the defaults the body carries page
    // "1" and pageSize "20", both as text.
    putIfLength(*env, "user_id", user_id);
    (*env)["page"] = std::to_string(page);
    (*env)["pageSize"] = std::to_string(pageSize);
    return env;
}

std::shared_ptr<RWBaseResponse> KXGetMyEmployeesListRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXGetMyEmployeesListResponse>(dict);
}
