/*
 * Answers which regions lie directly under a given parent by walking the region tree from its top.
 * The outermost nodes count as children of "0", so asking for "0" lists the top level. An empty
 * parentId is refused with 300, while an id the tree does not hold gives a successful reply with
 * an empty array.
 */
#include <fstream>

#include "sandbox/lib/OnFirstUse.h"
#include "sandbox/lib/Server.h"
#include "sandbox/lib/routes/Routes.h"

namespace sandbox {

namespace {

// The children of parentId, each as {"id", "regionId", "regionName", "parentId"}.
void regionChildren(const Json& nodes, const std::string& nodeParent, const std::string& wanted, Json& out) {
    if (!nodes.is_array()) return;
    for (const auto& n : nodes) {
        std::string id = n.value("regionId", std::string());
        // A node's parent is the id handed down from the level above, not a field read from the
        // node.
        if (nodeParent == wanted)
            out.push_back(Json{{"id", id},
                               {"regionId", id},
                               {"regionName", n.value("regionName", std::string())},
                               {"parentId", nodeParent}});
        if (n.contains("children")) regionChildren(n["children"], id, wanted, out);
    }
}

}  // namespace

void registerRegionRoutes(Server& server) {
    OnFirstUse regions([dir = server.dataDir()] { return regionTree(dir); });
    server.route(
        "POST", "/user/queryRegion.action",
        [regions](const Context& ctx) {
            std::string parent = ctx.field("parentId");
            if (parent.empty()) return Context::fail("300", "参数错误");
            Json out = Json::array();
            regionChildren(*regions, "0", parent, out);
            return Context::ok(out);
        },
        RouteOptions::memberOnly());
}

}  // namespace sandbox
