/*
 * Answers the app's shell requests: the release on offer, a version's review status, addresses of
 * the help, company and insurance pages, and short texts looked up by key. Release and review
 * answers start from what the shared state holds and fall back to defaults, so a test can change
 * them between requests. The keyed texts come from a file in the data folder instead, read through
 * OnFirstUse.
 */
#include <fstream>

#include "sandbox/lib/OnFirstUse.h"
#include "sandbox/lib/Server.h"
#include "sandbox/lib/WireFormat.h"
#include "sandbox/lib/routes/Routes.h"

namespace sandbox {

namespace {

// Tests and the simulator set these under withState: "appRelease" {version_name, force_update, content, url}
// and "reviewStatus" {version: "1" or "0"}.
Json stateOr(Server& server, const char* key, Json fallback) {
    // Returned by value, so the caller holds a copy it may use after the read has ended.
    return server.readState([&](const Json& state) {
        auto it = state.find(key);
        return it == state.end() ? fallback : *it;
    });
}

}  // namespace

void registerShellRoutes(Server& server) {
    server.route("POST", "/mall/v2/api/version/get_version", [](const Context& ctx) {
        Json release = stateOr(ctx.server, "appRelease", Json::object());
        // Each field falls back on its own: a state that sets just force_update to "Y" still
        // reports the store release's version and notes.
        std::string version = release.value("version_name", ctx.server.storeRelease().version);
        return portalOk({{"version_no", release.value("version_no", "1")},
                         {"version_name", version},
                         {"content", release.value("content", ctx.server.storeRelease().releaseNotes)},
                         {"url", ctx.server.baseUrl() + "/download"},
                         {"force_update", release.value("force_update", "N")}});
    });

    server.route("GET", "/lottery/iosVersion/queryVersionStatus", [](const Context& ctx) {
        std::string version = ctx.field("version");
        Json statuses = stateOr(ctx.server, "reviewStatus", Json::object());
        // A version without an entry counts as "1", so only versions that need "0" have to be set.
        std::string status = statuses.value(version, "1");
        return Json{
            {"status", 200},
            {"code", 0},
            {"data",
             {{"version", version}, {"status", status}, {"startTime", "1767225600000"}, {"endTime", "1798761600000"}}}};
    });

    server.route("POST", "/mall/v2/api/users/get_push_channelid", [](const Context& ctx) {
        // Echoes the two ids; nothing is stored.
        return portalOk({{"user_id", ctx.field("user_id")}, {"channelid", ctx.field("channelid")}});
    });

    const char* pages[][2] = {{"/mall/v2/api/help/gethelp", "/pages/help.html"},
                              {"/mall/v2/api/enterprise/getCompany", "/pages/company.html"},
                              {"/mall/v2/api/enterprise/getCopyright", "/pages/copyright.html"},
                              {"/mall/v2/api/enterprise/getContact", "/pages/contact.html"}};
    for (auto& page : pages) {
        // Captured by value below, because the handler runs long after this loop variable is gone.
        std::string address = page[1];
        server.route("POST", page[0], [address](const Context& ctx) {
            return portalOk({{"url", ctx.server.baseUrl() + address}});
        });
    }
    server.route("POST", "/mall/v2/api/enterprise/getInsurance", [](const Context& ctx) {
        std::string url = ctx.server.baseUrl() + "/pages/insurance.html?card=" + percentEncode(ctx.field("card"), true);
        // A signed-in member with a gift policy reads that policy's terms.
        if (ctx.member) {
            // The policy may be stored as something other than an object, on which value() would
            // throw, hence the is_object check before the code is read.
            const Json policy = ctx.member->value("policy", Json::object());
            const std::string code = policy.is_object() ? policy.value("insuranceTypeCode", std::string()) : "";
            if (!code.empty()) url += "&type=" + percentEncode(code, true);
        }
        return portalOk({{"url", url}});
    });
    // The texts kept by key; the reply carries the one asked for.
    OnFirstUse texts([dir = server.dataDir()] {
        // Parsing runs with exceptions off, so a malformed file yields a discarded value. That is
        // no object either, and like a missing file it ends as an empty set of texts.
        Json read = Json::object();
        if (std::ifstream in(dir / "copywriting.json"); in) read = Json::parse(in, nullptr, false);
        return read.is_object() ? read : Json::object();
    });
    server.route("POST", "/mall/v2/api/default/get_copywriting", [texts](const Context& ctx) {
        std::string key = ctx.field("copywriting_key");
        auto it = texts->find(key);
        // An empty or unknown key still succeeds, with an empty object as its data.
        if (key.empty() || it == texts->end()) return portalOk(Json::object());
        return portalOk({{key, *it}});
    });

    server.route(
        "GET", "/pages/help.html",
        [](const Context&) {
            return Reply::text("<html><body><h1>帮助中心</h1></body></html>", "text/html; charset=UTF-8");
        },
        RouteOptions::webPage());
}

}  // namespace sandbox
