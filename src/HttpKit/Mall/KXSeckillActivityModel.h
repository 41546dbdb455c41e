#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// One flash-sale activity (a time slot). Times are the server's: begin and end "yyyy-MM-dd HH:mm",
// the server's clock when it answered "yyyy-MM-dd HH:mm:ss". Status "20" not started, "30" running.
class KXSeckillActivityModel : public fnd::Object {
    FND_CREATE(KXSeckillActivityModel)
public:
    std::optional<std::string> activityId, activityName, m_description, beginTime, endTime, serviceCurrentTime,
        activityStatus, activityStatusName;

    // Nothing when the dictionary does not map.
    static std::shared_ptr<KXSeckillActivityModel> fromDictionary(const fnd::Value& dict);
};
