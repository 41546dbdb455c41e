/*
 * Loads one page of an account's employees through the gateway proxy. The request adds the user id
 * and paging to the base envelope; the response converts each entry of "data" with
 * KXEmployee::initWithData and publishes the finished list.
 */
#include "HttpKit/Member/KXEmployeesRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

KXEmployee KXEmployee::initWithData(const fnd::Value& dict) {
    KXEmployee e;
    // The employee fields are plain strings, so a value that cannot be read falls back to "".
    e.user_id = httpkit::textAt(dict, "user_id").value_or("");
    e.number = httpkit::textAt(dict, "number").value_or("");
    e.real_name = httpkit::textAt(dict, "real_name").value_or("");
    e.phone_mob = httpkit::textAt(dict, "phone_mob").value_or("");
    e.policy_end = httpkit::textAt(dict, "policy_end").value_or("");
    return e;
}

void KXGetMyEmployeesListResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataArray(dict);
    // Leaves employees untouched for a missing or empty array, so an empty page looks the same as
    // a reply without a list.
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
    // The user id is optional in the body, while page and pageSize follow unconditionally as
    // decimal text: page 2 goes out as "2".
    httpkit::putOrErase(*env, "user_id", user_id);
    (*env)["page"] = std::to_string(page);
    (*env)["pageSize"] = std::to_string(pageSize);
    return env;
}

std::shared_ptr<RWBaseResponse> KXGetMyEmployeesListRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXGetMyEmployeesListResponse>(dict);
}
