/*
 * Lists, adds, changes and deletes the member's saved travellers through POST requests. Each
 * request writes its keys straight into the envelope that RWBaseRequest::getJsonDictionary returns
 * and hands back that same pointer. Replies become a list of travellers or a single one, built by
 * KXPassengers::withDataInfo.
 */
#include "HttpKit/Traveller/KXPassengerRequests.h"

#include "HttpKit/HttpKitSupport.h"

void KXPassengerListResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // Emptied before data is checked, so parsing a second reply without a list cannot leave the
    // first one's travellers behind.
    passengerList.clear();
    const fnd::Value* data = dict.is_object() && dict.contains("data") ? &dict["data"] : nullptr;
    if (!data || !data->is_array()) return;
    for (const auto& item : *data)
        if (item.is_object()) passengerList.push_back(KXPassengers::withDataInfo(item));
}

void KXPassengerResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = dict.is_object() && dict.contains("data") ? &dict["data"] : nullptr;
    // withDataInfo runs even without usable data, so a set passenger does not prove that the
    // server returned a traveller.
    passenger = KXPassengers::withDataInfo(data && data->is_object() ? *data : fnd::Value::object());
}

KXGetAllPassengerListRequest::KXGetAllPassengerListRequest() {
    interfaceURL = httpkit::gatewayURL("user/queryContactList.action");
    httpMethod = "POST";
}

fnd::Value* KXGetAllPassengerListRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfLength(*env, "userId", user_id);
    return env;
}

std::shared_ptr<RWBaseResponse> KXGetAllPassengerListRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXPassengerListResponse>(dict);
}

KXAddPassengerRequest::KXAddPassengerRequest() : KXAddPassengerRequest("user/addContact.action") {}

// Lets the modify request pass its own path while the URL and method are still set in one place.
KXAddPassengerRequest::KXAddPassengerRequest(const char* path) {
    interfaceURL = httpkit::gatewayURL(path);
    httpMethod = "POST";
}

fnd::Value* KXAddPassengerRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    // One table drives both the erasing and the filling, so a field added here is cleared and sent
    // alike.
    const std::pair<const char*, const std::optional<std::string>*> fields[] = {
        {"realName", &realName},
        {"certificateCode", &certificateCode},
        {"certificateNumber", &certifacateNumber},
        {"sex", &sex},
        {"phone", &phone},
        {"country", &country},
        {"birthday", &birthday},
        {"email", &email}};
    // A form reused after a failed save must not keep what it no longer sends.
    for (const auto& [key, value] : fields) env->erase(key);
    if (userId.empty()) return env;
    (*env)["userId"] = userId;
    for (const auto& [key, value] : fields) putIfLength(*env, key, *value);
    return env;
}

std::shared_ptr<RWBaseResponse> KXAddPassengerRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXPassengerResponse>(dict);
}

KXModifyPassengerRequest::KXModifyPassengerRequest() : KXAddPassengerRequest("user/updateContactDetail.action") {}

fnd::Value* KXModifyPassengerRequest::getJsonDictionary() {
    fnd::Value* env = KXAddPassengerRequest::getJsonDictionary();
    // contactId is not in the add request's table, so that call does not clear it. It is set again
    // only while userId is non-empty.
    env->erase("contactId");
    if (!userId.empty()) putIfLength(*env, "contactId", passengerId);
    return env;
}

KXDeletePassengerRequest::KXDeletePassengerRequest() {
    interfaceURL = httpkit::gatewayURL("user/deleteContact.action");
    httpMethod = "POST";
}

fnd::Value* KXDeletePassengerRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    env->erase("user_id");
    env->erase("contactId");
    // Without a traveller id neither key is sent; both were erased above, so an id from an earlier
    // call cannot linger.
    if (!fnd::hasLength(passenger_id)) return env;
    putIfLength(*env, "user_id", user_id);
    (*env)["contactId"] = *passenger_id;
    return env;
}

std::shared_ptr<RWBaseResponse> KXDeletePassengerRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXPassengerListResponse>(dict);
}
