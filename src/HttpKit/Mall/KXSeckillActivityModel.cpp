/*
 * Maps a flash-sale activity, null when the reader reports failure. Times and status stay as the
 * texts received, among them serviceCurrentTime, kept beside the begin and end times.
 */
#include "HttpKit/Mall/KXSeckillActivityModel.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXSeckillActivityModel> KXSeckillActivityModel::fromDictionary(const fnd::Value& dict) {
    httpkit::ModelReader r(dict);
    auto m = create();
    r.text("activityId", m->activityId);
    r.text("activityName", m->activityName);
    r.text("description", m->m_description);
    r.text("beginTime", m->beginTime);
    r.text("endTime", m->endTime);
    r.text("serviceCurrentTime", m->serviceCurrentTime);
    r.text("activityStatus", m->activityStatus);
    r.text("activityStatusName", m->activityStatusName);
    return r.ok() ? m : nullptr;
}
