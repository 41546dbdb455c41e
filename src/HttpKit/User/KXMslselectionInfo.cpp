/*
 * Builds a region record from one dictionary of the reply.
 */
#include "HttpKit/User/KXMslselectionInfo.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXMslselectionInfo> KXMslselectionInfo::initWithDictionary(const fnd::Value& dict) {
    auto info = KXMslselectionInfo::create();
    // A value that is not an object still gives a record, with its fields unset, so callers get
    // one entry per element.
    if (!dict.is_object()) return info;
    info->region_id = httpkit::textAt(dict, "regionId");
    info->region_name = httpkit::textAt(dict, "regionName");
    info->parent_id = httpkit::textAt(dict, "parentId");
    info->area_id = httpkit::textAt(dict, "id");
    return info;
}
