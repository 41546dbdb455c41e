/*
 * Reads one page of the points log: the entries under messageData, then the total and the points
 * beside them.
 */
#include "HttpKit/User/KXGetUserPointResponse.h"

#include "HttpKit/HttpKitSupport.h"

void KXGetUserPointResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    if (!data) return;
    const fnd::Value* logs = fnd::child(*data, "messageData");
    if (fnd::isArray(logs)) {
        std::vector<KXPointLogInfo> list;
        for (const auto& e : *logs) {
            // Elements that are not objects are skipped, so an array of three with one bare number
            // gives two entries.
            if (!e.is_object()) continue;
            KXPointLogInfo info;
            info.initWithDataInfo(e);
            list.push_back(std::move(info));
        }
        if (!list.empty()) PointArray = std::move(list);
    }
    // Read outside the array test, so the totals still arrive when messageData is missing.
    totalItems = fnd::longLongValue(*data, "totalItems");
    points = httpkit::textAt(*data, "points");
}
