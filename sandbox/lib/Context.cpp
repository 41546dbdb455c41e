#include "sandbox/lib/Context.h"

namespace sandbox {

Reply::Reply(Json json) : body(json.dump(-1, ' ', false, Json::error_handler_t::replace)) {}

Reply Reply::text(std::string body, std::string contentType) {
    Reply r;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return r;
}

std::string Context::dataField(std::string_view name) const {
    if (!data.is_object()) return {};
    auto it = data.find(std::string(name));
    return it == data.end() ? std::string() : jsonText(*it);
}

Json Context::ok(Json data) {
    Json reply = Json::object();
    reply["status"] = "200";
    if (!data.is_null()) reply["data"] = std::move(data);
    return reply;
}

Json Context::fail(const std::string& status, const std::string& message) {
    return Json{{"status", status}, {"error_msg", {{"msg", message}}}};
}

}  // namespace sandbox
