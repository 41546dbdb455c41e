/*
 * Copies two texts from one notice dictionary and leaves the other fields untouched.
 */
#include "HttpKit/User/KXMessageInfo.h"

#include "HttpKit/HttpKitSupport.h"

void KXMessageInfo::initWithDataInfo(const fnd::Value& info) {
    content = httpkit::textAt(info, "content");
    add_time = httpkit::textAt(info, "add_time");
}
