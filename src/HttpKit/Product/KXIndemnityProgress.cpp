/*
 * Reads one audit step and formats its time lazily.
 */
#include "HttpKit/Product/KXIndemnityProgress.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/DVDateFormatrer.h"
#include "platform/foundation/Date.h"

void KXIndemnityProgress::initWithDataInfo(const fnd::Value& info) {
    desc = httpkit::textAt(info, "audit_desc");
    time = httpkit::textAt(info, "audit_time");
}

const std::optional<std::string>& KXIndemnityProgress::timeDesc() {
    // The text is cached, so set time before the first read; while time is unset nothing is
    // cached.
    if (!timeDesc_ && time) timeDesc_ = timeDescriptionFull(fnd::Date(fnd::doubleValue(*time)));
    return timeDesc_;
}
