#pragma once
#include <nlohmann/json.hpp>

#include <chrono>
#include <string>

namespace sandbox {

// A test's override of a route's answer.
struct Scripted {
    enum class Kind {
        Route,   // the route's own answer (use with a delay)
        Status,  // {"status": status, "error_msg": {"msg": message}}
        Json,    // `json` as the body, object or array
        Raw,     // `body` as it is, with `contentType`
        Drop,    // the connection closes without an answer
        Http,    // HTTP status `httpStatus` with `body` (an error page, say)
    };

    Kind kind = Kind::Route;
    std::string status;
    std::string message;
    nlohmann::ordered_json json;
    std::string body;
    std::string contentType = "text/plain; charset=UTF-8";
    int httpStatus = 200;
    std::chrono::milliseconds delay{0};  // waited before answering; capped by the server

    static Scripted reply(std::string status, std::string message);
    static Scripted withJson(nlohmann::ordered_json body);
    static Scripted raw(std::string body, std::string contentType = "text/plain; charset=UTF-8");
    static Scripted drop();
    static Scripted http(int code, std::string body = "<html><body><h1>500 Internal Server Error</h1></body></html>",
                         std::string contentType = "text/html; charset=UTF-8");
    static Scripted delayed(std::chrono::milliseconds delay);  // the route's own answer, late
    Scripted& after(std::chrono::milliseconds d) {
        delay = d;
        return *this;
    }
};

}  // namespace sandbox
