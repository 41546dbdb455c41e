/*
 * Factories for scripted answers: each starts from the defaults, sets the kind and fills only the
 * fields that kind uses, leaving the delay at zero for after() to change.
 */
#include "sandbox/lib/Scripted.h"

namespace sandbox {

Scripted Scripted::reply(std::string status, std::string message) {
    Scripted s;
    s.kind = Kind::Status;
    s.status = std::move(status);
    s.message = std::move(message);
    return s;
}

Scripted Scripted::withJson(nlohmann::ordered_json body) {
    Scripted s;
    s.kind = Kind::Json;
    s.json = std::move(body);
    return s;
}

Scripted Scripted::raw(std::string body, std::string contentType) {
    Scripted s;
    s.kind = Kind::Raw;
    s.body = std::move(body);
    s.contentType = std::move(contentType);
    return s;
}

Scripted Scripted::drop() {
    Scripted s;
    s.kind = Kind::Drop;
    return s;
}

Scripted Scripted::http(int code, std::string body, std::string contentType) {
    Scripted s;
    s.kind = Kind::Http;
    // Unlike raw(), which leaves httpStatus at its default, this carries the caller's status code.
    s.httpStatus = code;
    s.body = std::move(body);
    s.contentType = std::move(contentType);
    return s;
}

Scripted Scripted::delayed(std::chrono::milliseconds delay) {
    // The kind stays Route, so the route still produces the answer and only the wait is added.
    Scripted s;
    s.delay = delay;
    return s;
}

}  // namespace sandbox
