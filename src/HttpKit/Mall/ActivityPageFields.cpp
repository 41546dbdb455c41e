/*
 * Fills the fields shared by the two requests that ask for an activity's page, writing straight
 * into the envelope the caller passes in.
 */
#include "HttpKit/Mall/ActivityPageFields.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/URLCommon.h"

namespace httpkit {

void putActivityPageFields(fnd::Value& env, const std::optional<std::string>& activityCode, int64_t pageNo,
                           int64_t pageSize, const std::optional<std::string>& reqParam) {
    env["source"] = "app";
    putIfLength(env, "activityCode", activityCode);
    env["pageNo"] = pageNo;
    env["pageSize"] = pageSize;
    if (fnd::hasLength(reqParam)) {
        // Runs last so that a pair replaces a field set above: "pageNo=3" wins over a pageNo of 1.
        fnd::Value pairs = urlParamToDic(*reqParam);
        for (auto it = pairs.begin(); it != pairs.end(); ++it)
            if (!it.key().empty() && !isEnvelopeKey(it.key())) env[it.key()] = *it;
    }
}

}  // namespace httpkit
