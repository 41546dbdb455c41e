/*
 * Copies three texts from one points-log entry; the points stay text and are not parsed here.
 */
#include "HttpKit/User/KXPointLogInfo.h"

#include "HttpKit/HttpKitSupport.h"

void KXPointLogInfo::initWithDataInfo(const fnd::Value& info) {
    created = httpkit::textAt(info, "created");
    points = httpkit::textAt(info, "points");
    logs = httpkit::textAt(info, "logs");
}
