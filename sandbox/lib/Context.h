#pragma once
#include "sandbox/lib/RecordedRequest.h"

#include <functional>
#include <optional>
#include <string>

namespace sandbox {

class Server;

// What a route answers: JSON (the usual) or a text body.
struct Reply {
    Reply(Json json);  // NOLINT(google-explicit-constructor): routes return JSON directly
    static Reply text(std::string body, std::string contentType = "text/plain; charset=UTF-8");

    int httpStatus = 200;
    std::string body;
    std::string contentType = "application/json;charset=UTF-8";
    std::string location;  // sent as "Location" when not empty (a redirect)

private:
    Reply() = default;
};

// Thrown by a handler, or by anything it calls, to answer `reply` with every write of the request
// undone: a refusal found after the request wrote something (closed an order it replaces, took
// coupons). Not a std::exception, so no catch of failures on the way takes it for one.
struct Refusal {
    Reply reply;
};

// Thrown by anything a route calls when the request cannot be served for a cause the route does not
// look for (a payment whose business cannot find the order it is to mark paid): every write of the
// request is undone, as for a Refusal, and the member is told `text` in the route's shape of a
// failure, each business's fields of a JSON reply or a page (see RouteOptions::page).
struct Failure {
    std::string status;
    std::string text;
};

// A payment's business cannot find the order it is to mark paid: nothing of the payment is taken.
inline Failure paidOrderUnknown() { return Failure{"300", "订单不存在"}; }

// Which checks a route needs before its handler runs.
struct RouteOptions {
    bool envelope = true;  // envelope "signature" must verify
    bool headers = true;   // signature headers must verify
    bool member = false;   // envelope "token" must name a live session
    // The handler runs under the state's lock in one transaction, so its writes commit as one.
    // False only for a search that writes nothing: it is served beside other requests, each store
    // read taking the lock alone.
    bool oneCommit = true;
    // The route serves HTML pages (a partner's pay page): a request that fails is told so on a page.
    bool page = false;

    static RouteOptions gateway() { return {}; }
    static RouteOptions search() {
        RouteOptions o;
        o.oneCommit = false;
        return o;
    }
    static RouteOptions memberOnly() { return {true, true, true}; }
    static RouteOptions open() { return {false, false, false}; }
    // An open route serving pages (a partner's site).
    static RouteOptions webPage() { return open().servingPages(); }
    RouteOptions servingPages() const {
        RouteOptions o = *this;
        o.page = true;
        return o;
    }
};

// Everything a route handler may use. Identity comes only from the token.
struct Context {
    Server& server;
    const RecordedRequest& request;
    const Json& envelope;
    const Json& data;            // parsed "data", null when absent
    std::string token;           // the envelope's token when it names a live session
    std::string userId;          // the member of that token, empty otherwise
    std::optional<Json> member;  // that member's record
    std::string path;            // the route's path (the portal path for a proxied call)

    std::string field(std::string_view name) const { return request.field(name); }
    // A "data" field as text ("" when missing).
    std::string dataField(std::string_view name) const;
    // A digest of the whole signed request (member, path, query, envelope, form, body, headers): a
    // submission sent again byte for byte has the same key; one the app sends anew has a fresh time
    // stamp, so another. Routes that place something claim it once with the ledger.
    std::string submissionKey() const;
    // Claims this submission with the ledger: false when the same request was already placed within
    // the freshness window (twice the time-stamp window, so as long as the server would take it).
    bool firstSubmission() const;

    static Json ok(Json data = nullptr);
    static Json fail(const std::string& status, const std::string& message);
};

using Handler = std::function<Reply(const Context&)>;

}  // namespace sandbox
